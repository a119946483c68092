// The frame as a user works in it for a day: its menus from the keyboard, the commands of the
// active window in 文件 and 操作, a window chosen again coming to the front, the window order
// with the template window and its boxes, and the grid titles that sort. The real frame,
// module and companion libraries on a demo database of each backend.
#include "DemoSessionTest.h"

#include "CommandMenus.h"
#include "HostSession.h"
#include "MainFrame.h"
#include "ModuleLoader.h"
#include "SignIn.h"

#include "db/TField.h"
#include "db/TQuery.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/MessageRecorder.h"
#include "testkit/ModalDriver.h"
#include "testkit/NamedChild.h"
#include "testkit/UserSettingsDir.h"
#include "text/Exception.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TForm.h"
#include "vcl/TLabel.h"
#include "win/Application.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// What a menu shows: the visible entries' texts, "-" for a separator between two of them, a
// sub-menu as its text with its entries in braces.
QStringList Entries(const QMenu* menu) {
    QStringList shown;
    // A separator is only remembered here and written once another visible entry follows.
    // Separator, A, separator, separator, B, separator therefore gives A, "-", B, which is what a
    // user sees of it.
    bool separator = false;
    for (const QAction* entry : menu->actions()) {
        if (!entry->isVisible())
            continue;
        if (entry->isSeparator()) {
            separator = !shown.isEmpty();
            continue;
        }
        if (separator)
            shown << QStringLiteral("-");
        separator = false;
        // A sub-menu goes through the same function, so its hidden entries and spare separators
        // are left out too. A menu "M" with the entries "a" and "b" gives "M{a,b}".
        shown << (entry->menu() ? entry->text() + u'{' + Entries(entry->menu()).join(u',') + u'}' : entry->text());
    }
    return shown;
}

// A column of the listed rows, in their order; the cursor stays where it is.
QStringList Column(TQuery* list, const char* field) {
    QStringList values;
    // DisplayText takes the row and the field's index, so no record has to be made current. The
    // texts are trimmed because fixed-width columns come padded with blanks.
    const int index = list->FieldByName(QLatin1String(field)).Index();
    for (int row = 0; row < list->RecordCount(); ++row)
        values << list->DisplayText(row, index).trimmed();
    return values;
}

// A click on a grid title, as the mouse gives it.
void ClickTitle(TDBGridEh* grid, const char* field) {
    // An ASSERT in a helper leaves the helper only. The calling test goes on with a failure
    // recorded, so its next checks may fail as a consequence.
    ASSERT_NE(grid, nullptr);
    TColumnEh* column = grid->FindColumn(QLatin1String(field));
    ASSERT_NE(column, nullptr) << field;
    QHeaderView* header = grid->horizontalHeader();
    const int section = column->Index();
    // The middle of the section, since a press near its edge would start resizing the column. The
    // position is relative to the viewport and so allows for a scrolled grid.
    const QPoint inside(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
}

// The sort mark a grid's title row shows: the marked section and its order, or -1.
std::pair<int, Qt::SortOrder> SortMark(TDBGridEh* grid) {
    QHeaderView* header = grid->horizontalHeader();
    // The header has a section and an order to tell even while no mark is drawn, so whether it is
    // shown must be asked first.
    if (!header->isSortIndicatorShown())
        return {-1, Qt::AscendingOrder};
    return {header->sortIndicatorSection(), header->sortIndicatorOrder()};
}

// Signs operator 0001 in to the demo database and leaves the frame open with its module loaded.
// The cases then work through actions, keys and clicks and find widgets by object name.
class FrameWindowsTest : public DemoSessionTest {
protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        if (SetUpStopped())
            return;
        try {
            // A refused login raises Exception. It is caught below so that its message becomes a
            // fatal failure of SetUp, after which the test body does not run.
            const HostLogin login =
                SignIn::Check({Data().AliasName(), QStringLiteral("0001"),
                               DemoDatabase::OperatorPassword(QStringLiteral("0001")), Data().Password(), QString()});
            session = std::make_unique<HostSession>(*app, login);
        } catch (const Exception& e) {
            FAIL() << e.what();
        }
        QCoreApplication::processEvents();
        // If the module did not load, the texts of the boxes shown meanwhile go into the failure
        // message, since they are likely to tell why.
        ASSERT_TRUE(Frame().Module()->Loaded()) << boxes->Texts().join(u'\n').toStdString();
    }

    MainFrame& Frame() { return session->Frame(); }
    QMenu* Menu(const char* name) { return Child<QMenu>(Frame(), name); }

    // Searches all widgets of the application, because the template window is a top-level window
    // and not a child in the MDI area. Hidden windows do not count, so one that is closed but not
    // yet deleted is not found.
    QList<TForm*> Windows(const char* name) {
        QList<TForm*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                if (auto* form = qobject_cast<TForm*>(w))
                    found << form;
        return found;
    }
    // Chooses the entry and expects exactly one visible window of that name afterwards. This holds
    // for a second choice too, so a second copy fails here. The result is null when no window came
    // up, which callers must check.
    TForm* Choose(QAction* entry, const char* window) {
        entry->trigger();
        QCoreApplication::processEvents();
        const QList<TForm*> open = Windows(window);
        EXPECT_EQ(open.size(), 1) << window;
        return open.isEmpty() ? nullptr : open.first();
    }
    TForm* OpenScope() { return Choose(Frame().ScopeAction(), "frmHtManaItem"); }
    TForm* OpenTemplates() { return Choose(Frame().TemplateAction(), "frmHtText"); }

    // Takes the message boxes during a case and keeps their texts. It is optional so that a case
    // which answers the boxes itself through ModalDriver can reset it first.
    std::optional<MessageRecorder> boxes{std::in_place};
};

TEST_P(FrameWindowsTest, EveryMenuAndEntryHasItsLetterAndTheKeyboardOpensBothWindows) {
    QStringList letters;
    for (QAction* menu : Frame().menuBar()->actions()) {
        // mnemonic() gives the Alt combination of the letter after "&", and an empty sequence when
        // the text has none. Two entries with the same letter give the same sequence, which is how
        // the duplicate is found.
        const QKeySequence letter = QKeySequence::mnemonic(menu->text());
        EXPECT_FALSE(letter.isEmpty()) << menu->text().toStdString();
        EXPECT_FALSE(letters.contains(letter.toString())) << menu->text().toStdString();
        letters << letter.toString();
    }
    // These menus have their entries without any window. 文件 and 操作 get theirs from the active
    // window and are walked in the test with each window active.
    for (const char* name : {"mnuContract", "mnuWindow", "mnuHelp"}) {
        QStringList inMenu;
        for (QAction* entry : Menu(name)->actions()) {
            if (entry->isSeparator())
                continue;
            const QKeySequence letter = QKeySequence::mnemonic(entry->text());
            EXPECT_FALSE(letter.isEmpty()) << name << " " << entry->text().toStdString();
            EXPECT_FALSE(inMenu.contains(letter.toString())) << name << " " << entry->text().toStdString();
            inMenu << letter.toString();
        }
    }

    // The menu bar's Alt letters act in the active window, so the frame must be that before the
    // keys are sent.
    Frame().activateWindow();
    QCoreApplication::processEvents();
    for (const auto& [key, window] : {std::pair{Qt::Key_S, "frmHtManaItem"}, std::pair{Qt::Key_T, "frmHtText"}}) {
        QTest::keyClick(&Frame(), Qt::Key_C, Qt::AltModifier);
        QMenu* contracts = Menu("mnuContract");
        ASSERT_TRUE(contracts->isVisible()) << "Alt+C opens 合同";
        // The second key goes to the open menu and without Alt, as an open popup receives the
        // keyboard.
        QTest::keyClick(contracts, key);
        QCoreApplication::processEvents();
        EXPECT_EQ(Windows(window).size(), 1) << window;
        // The window just opened may have taken the activation, as the template window does, so
        // the frame gets it back for the next round.
        Frame().activateWindow();
        QCoreApplication::processEvents();
    }
}

// The entries a menu shows, in order.
QList<QAction*> Shown(const QMenu* menu) {
    // Grey entries and sub-menus are included; only hidden entries and separators are left out.
    // The index in this list is what WalkMenu uses to find an entry again.
    QList<QAction*> shown;
    for (QAction* entry : menu->actions())
        if (entry->isVisible() && !entry->isSeparator())
            shown << entry;
    return shown;
}

void ClosePopups() {
    // Closes the innermost popup first and asks again, so a sub-menu goes before the menu it hangs
    // on and the loop ends when none is left.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// Every shown entry of the menu that open() brings up has a letter that no other entry of it
// has, and the letter reaches it: the entry is chosen (its command held back), a sub-menu opens
// and is walked in turn. The menu is opened anew for each entry,
// since the 窗口 menu makes its window entries each time it opens.
void WalkMenu(QMenuBar* bar, QMenu* menu, const std::function<void()>& open, const QString& where) {
    // The first opening only collects and compares the letters; the loop further down opens the
    // menu again for each entry and tries its key. open must bring the menu up from any state,
    // with or without popups.
    open();
    ASSERT_TRUE(menu->isVisible()) << where.toStdString();
    QStringList letters;
    for (const QAction* entry : Shown(menu)) {
        const QKeySequence letter = QKeySequence::mnemonic(entry->text());
        EXPECT_FALSE(letter.isEmpty()) << where.toStdString() << ": " << entry->text().toStdString();
        EXPECT_FALSE(letters.contains(letter.toString()))
            << where.toStdString() << ": " << entry->text().toStdString() << " shares its letter";
        letters << letter.toString();
    }
    // Only the number of entries is carried over. The actions themselves may be replaced when the
    // menu opens again, so a pointer kept from this pass could be a dead one.
    const qsizetype count = letters.size();
    ClosePopups();
    for (qsizetype i = 0; i < count; ++i) {
        open();
        ASSERT_TRUE(menu->isVisible()) << where.toStdString();
        // value() gives null when the menu has become shorter since the count, and the ASSERT
        // below reports that.
        QAction* entry = Shown(menu).value(i);
        ASSERT_NE(entry, nullptr) << where.toStdString();
        const QString what = where + QStringLiteral(" > ") + entry->text();
        // The mnemonic is one combination, Alt and the letter; key() takes the letter alone, since
        // Alt is not pressed inside an open menu.
        const Qt::Key key = QKeySequence::mnemonic(entry->text())[0].key();
        if (QMenu* sub = entry->menu()) {
            QTest::keyClick(menu, key);
            EXPECT_TRUE(sub->isVisible()) << what.toStdString();
            ClosePopups();
            // The sub-menu's own way of opening is the parent's followed by one more key, so each
            // level adds a key. For the conversion formats that is Alt+F and then Z.
            WalkMenu(
                bar, sub,
                [&] {
                    open();
                    QTest::keyClick(menu, key);
                },
                what);
            continue;
        }
        // The bar tells which entry was chosen even while the entry's own signal is held back;
        // a grey entry is lit for the key, since the menu passes over grey entries.
        QSignalSpy chosen(bar, &QMenuBar::triggered);
        {
            // With the entry's signals blocked its command does not run, and nobody hears that it
            // is enabled and disabled again. The state is put back inside the same block, before
            // the signals return.
            const QSignalBlocker held(entry);
            const bool enabled = entry->isEnabled();
            entry->setEnabled(true);
            QTest::keyClick(menu, key);
            entry->setEnabled(enabled);
        }
        // Exactly one: a letter shared by two entries would only move the highlight between them
        // and trigger neither.
        EXPECT_EQ(chosen.size(), 1) << what.toStdString();
        // value() gives an invalid QVariant when nothing was triggered, which converts to a null
        // action, so a miss is a failed comparison and not a crash.
        EXPECT_EQ(chosen.value(0).value(0).value<QAction*>(), entry) << what.toStdString();
        ClosePopups();
    }
}

// Every menu of the frame, with no window, the business-scope window and the template window
// (through its own bar) active, walked by its letters; entries other engineers add are walked too.
TEST_P(FrameWindowsTest, EveryMenuEntryHasALetterOfItsOwnThatReachesItWithEachWindowActive) {
    const auto walkBar = [&](QWidget* window, const QString& where) {
        // The template window is a window of its own with its own copy of the bar, so the keys and
        // the signal spy must go to that bar and not to the frame's.
        QMenuBar* bar = window == &Frame() ? Frame().menuBar() : Child<QMenuBar>(window, "mnuShared");
        ASSERT_NE(bar, nullptr) << where.toStdString();
        QStringList letters;
        for (QAction* item : bar->actions()) {
            const QKeySequence letter = QKeySequence::mnemonic(item->text());
            // Fatal, unlike the duplicate check, because the letter's key is used below to open
            // the menu.
            ASSERT_FALSE(letter.isEmpty()) << item->text().toStdString();
            EXPECT_FALSE(letters.contains(letter.toString())) << item->text().toStdString();
            letters << letter.toString();
            // A disabled menu, such as 操作 without a window, cannot be opened by its letter; that
            // it has one of its own has been checked by now.
            if (!item->isEnabled())
                continue;
            WalkMenu(
                bar, item->menu(),
                [&] {
                    // Popups of the previous entry would take the Alt key instead of the window,
                    // so they are closed first.
                    ClosePopups();
                    QTest::keyClick(window, letter[0].key(), Qt::AltModifier);
                },
                where + QStringLiteral(": ") + item->text());
        }
    };
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    walkBar(&Frame(), QStringLiteral("no window"));

    TForm* scope = OpenScope();
    ASSERT_NE(scope, nullptr);
    // The list is empty until it is refreshed, and commands such as actEdit stay disabled until
    // then.
    Child<QAction>(scope, "ActRefresh")->trigger();
    ASSERT_EQ(Frame().Commands()->Window(), scope);
    walkBar(&Frame(), QStringLiteral("合同经营范围"));

    TForm* templates = OpenTemplates();
    ASSERT_NE(templates, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(templates));
    ASSERT_EQ(Frame().Commands()->Window(), templates);
    walkBar(templates, QStringLiteral("合同范本设置"));
    // The walk chose 合同's entries and both 关闭 entries with their signals held back. One window of
    // each kind is left, so none was opened or closed by it.
    EXPECT_EQ(Windows("frmHtText").size(), 1) << "nothing was run";
    EXPECT_EQ(Windows("frmHtManaItem").size(), 1);
}

TEST_P(FrameWindowsTest, TheFileAndOperateMenusOfferTheActiveWindowsCommands) {
    QMenu* file = Menu("mnuFile");
    QMenu* operate = Menu("mnuOperate");
    EXPECT_TRUE(Entries(operate).isEmpty());
    EXPECT_FALSE(operate->menuAction()->isEnabled()) << "nothing to offer without a window";

    TForm* scope = OpenScope();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(Frame().Commands()->Window(), scope);
    // The texts are compared whole, with the blanks that some captions end in and the shortcut
    // after the tab. The conversion sub-menu appears with its entries in braces.
    EXPECT_EQ(Entries(file),
              (QStringList{QStringLiteral("数据格式转化(&Z){Excel文件格式(&E),文本格式(&T),HTML格式(&P)}"),
                           QStringLiteral("打印预览(&V)"), QStringLiteral("打印(&P)\tCtrl+P"), QStringLiteral("-"),
                           QStringLiteral("关闭(&X)")}));
    EXPECT_EQ(Entries(operate),
              (QStringList{QStringLiteral("增加(&A) "), QStringLiteral("修改(&E) "), QStringLiteral("删除(&D) "),
                           QStringLiteral("-"), QStringLiteral("首条(&F)"), QStringLiteral("上条(&P) "),
                           QStringLiteral("下条(&N) "), QStringLiteral("末条(&L) "), QStringLiteral("-"),
                           QStringLiteral("选择列(&C) "), QStringLiteral("排序(&O) "), QStringLiteral("查询条件(&Q) "),
                           QStringLiteral("过滤(&I) "), QStringLiteral("定位(&G)"), QStringLiteral("刷新(&R)\tF5"),
                           QStringLiteral("批量增加(&B)..."), QStringLiteral("复制经营范围(&Y)..."),
                           QStringLiteral("对比经营范围(&M)..."), QStringLiteral("经营范围历史(&H)...")}));
    // The entries follow the window's own commands; the commands keep the Part's captions.
    QStringList offered;
    // The entries bear the object names of the window's actions. The conversion sub-menu is listed
    // separately, since a menu's actions() does not go down into its sub-menus.
    for (const QMenu* menu : {file, Child<QMenu>(file, "mnuConvert"), operate})
        for (const QAction* entry : menu->actions())
            if (!entry->isSeparator())
                offered << entry->objectName();
    for (const char* name : {"actConvert",  "actConvertToExcel", "actConvertToText", "actConvertToHtml", "actPreview",
                             "actPrint",    "actClose",          "actAdd",           "actEdit",          "actDelete",
                             "actFirst",    "actPrior",          "actNext",          "actLast",          "actColumn",
                             "actSort",     "actQuery",          "actFilt",          "actFind",          "ActRefresh",
                             "actBatchAdd", "actCopyScope",      "actCompareScope",  "actScopeHistory"})
        EXPECT_TRUE(offered.contains(QLatin1String(name))) << name;
    for (const char* name : {"actConvertToOther", "actCheck", "actApply", "actAssess", "actAccount", "ActOther",
                             "ActAssistant", "actPrnDesign"})
        EXPECT_FALSE(offered.contains(QLatin1String(name))) << name << " does nothing here";
    EXPECT_EQ(Child<QAction>(scope, "actPrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // The window's own action keeps F for 过滤 while the menu shows I, because 首条 already has F in
    // 操作. The letters are changed on the menu's entries and not on the commands.
    EXPECT_EQ(Child<QAction>(scope, "actFilt")->text(), QStringLiteral("过滤(&F) "));
    EXPECT_EQ(Child<QAction>(scope, "ActRefresh")->text(), QStringLiteral("刷新"));

    // These are the entries of the frame's menu, not the window's actions of the same names, so
    // what follows shows that state and clicks pass between the two.
    QAction* last = Child<QAction>(operate, "actLast");
    QAction* edit = Child<QAction>(operate, "actEdit");
    EXPECT_FALSE(edit->isEnabled());
    QTest::keyClick(Child<TDBGridEh>(scope, "dgrdHead"), Qt::Key_F5);
    auto* items = Child<TQuery>(scope, "qryManaItem");
    ASSERT_TRUE(items->Active()) << "F5 refreshes";
    // With a single record the first would be the last as well, and choosing 末条 would show
    // nothing.
    ASSERT_GT(items->RecordCount(), 1);
    EXPECT_TRUE(edit->isEnabled() && last->isEnabled()) << "the entries follow their commands";
    last->trigger();
    // RecNo counts from 1, so at the last record it equals RecordCount.
    EXPECT_EQ(items->RecNo(), items->RecordCount()) << "末条 from the menu moves the list";

    // The template window, a window of its own, takes the menus when it becomes active, with
    // 生成合同 among its commands; a click into the child gives them back to the child, and
    // they stay there when the template window goes. Closing the child empties them.
    TForm* templates = OpenTemplates();
    ASSERT_NE(templates, nullptr);
    QApplication::setActiveWindow(templates);
    ASSERT_TRUE(QTest::qWaitForWindowActive(templates));
    EXPECT_EQ(Frame().Commands()->Window(), templates);
    EXPECT_TRUE(Entries(operate).contains(QStringLiteral("生成合同(&T)"))) << Entries(operate).join(u' ').toStdString();
    EXPECT_NE(Child<QAction>(operate, "actGenerate"), nullptr);
    QApplication::setActiveWindow(&Frame());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    EXPECT_EQ(Frame().Commands()->Window(), scope) << "the frame's activation gives them to its child";
    Child<QAction>(templates, "actClose")->trigger();
    // A closed window is deleted later, and processing events does not reliably carry that out
    // here. The second round takes the deletions that the first one has posted.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame().Commands()->Window(), scope);
    Child<QAction>(scope, "actClose")->trigger();
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame().Commands()->Window(), nullptr);
    EXPECT_TRUE(Entries(file).isEmpty());
    EXPECT_TRUE(Entries(operate).isEmpty());
    EXPECT_FALSE(operate->menuAction()->isEnabled());
}

// Whichever way the user goes from one window to the other, 文件 and 操作 offer the commands of
// the window they are in, the frame's title names it, and a command chosen by its letters runs
// there: 增加 opens that window's own editor, and while it is up and after it closes the menus
// stay with that window.
TEST_P(FrameWindowsTest, TheMenusAndTheTitleFollowTheWindowTheUserIsInByEveryRoute) {
    TForm* scope = OpenScope();
    ASSERT_NE(scope, nullptr);
    Child<QAction>(scope, "ActRefresh")->trigger();
    QMenu* operate = Menu("mnuOperate");
    const QString scopeTitle = QStringLiteral("Nivoral商业信息管理系统 - [合同经营范围]");
    // Opens a menu by Alt and its letter in the given window, then chooses an entry in the popup
    // by the letter alone. The ASSERT leaves only this lambda when no menu opened, so the caller
    // still runs on.
    const auto keys = [](QWidget* window, Qt::Key menu, Qt::Key entry) {
        QTest::keyClick(window, menu, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "Alt opens the menu in " << window->objectName().toStdString();
        QTest::keyClick(popup, entry);
        QCoreApplication::processEvents();
    };
    // 增加 from 操作 by its letters, in the window the user is in; the editor must be that window's.
    const auto addThere = [&](TForm* window, QWidget* keysTo, const char* editor, const QString& caption) {
        ModalDriver driver;
        // The expectation must be in place before the keys are sent: the editor is modal, and the
        // call that opens it returns only once the driver has closed it.
        driver.Expect(editor, [&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), caption);
            EXPECT_EQ(Frame().Commands()->Window(), window) << "a box over the window keeps its menus";
            // The editor is closed without pressing its save, so going through many routes is not
            // meant to add records.
            static_cast<TForm*>(dialog)->Close();
        });
        // Alt+O opens 操作 and A chooses 增加, which both windows offer. Which editor appears
        // therefore tells whose command was run.
        keys(keysTo, Qt::Key_O, Qt::Key_A);
        EXPECT_TRUE(driver.Done()) << editor;
        EXPECT_TRUE(QTest::qWaitForWindowActive(keysTo)) << "the editor gives the activation back";
        EXPECT_EQ(Frame().Commands()->Window(), window) << "and so does the box closing";
    };
    const auto inScope = [&](const char* route) {
        // Adds the route to each failure below, since the same checks run once for each of them.
        SCOPED_TRACE(route);
        EXPECT_EQ(Frame().Commands()->Window(), scope);
        EXPECT_EQ(Frame().windowTitle(), scopeTitle);
        const QStringList offered = Entries(operate);
        // 批量增加 belongs to the scope window and 生成合同 to the template window. One must be there and
        // the other not, so a menu mixing both windows' commands fails as well.
        EXPECT_TRUE(offered.contains(QStringLiteral("批量增加(&B)..."))) << offered.join(u' ').toStdString();
        EXPECT_FALSE(offered.contains(QStringLiteral("生成合同(&T)")));
        addThere(scope, &Frame(), "TfrmHtSetManaItem", QStringLiteral("增加合同经营范围"));
    };
    const auto inTemplates = [&](TForm* templates, const char* route) {
        SCOPED_TRACE(route);
        EXPECT_EQ(Frame().Commands()->Window(), templates);
        const QStringList offered = Entries(operate);
        EXPECT_TRUE(offered.contains(QStringLiteral("生成合同(&T)"))) << offered.join(u' ').toStdString();
        EXPECT_FALSE(offered.contains(QStringLiteral("批量增加(&B)...")));
        addThere(templates, templates, "TfrmHtTextSet", QStringLiteral("新增合同范例"));
    };
    const auto activate = [](QWidget* window) {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    };

    // Each route starts in the template window and must end in the scope window. The loop below
    // checks both ends, so a route cannot pass because the menus never left the scope window.
    const struct {
        const char* route;
        std::function<void(TForm* templates)> go;
    } toScope[] = {
        {"窗口 > 1 from the template window", [&](TForm* templates) { keys(templates, Qt::Key_W, Qt::Key_1); }},
        {"Alt+Tab to the frame, then 窗口 > 1",
         [&](TForm*) {
             // Alt+Tab belongs to the window manager and cannot be typed in the test; activating
             // the window is what the application sees of it.
             activate(&Frame());
             keys(&Frame(), Qt::Key_W, Qt::Key_1);
         }},
        {"Ctrl+F6 in the template window",
         [&](TForm* templates) {
             QTest::keyClick(templates, Qt::Key_F6, Qt::ControlModifier);
             QCoreApplication::processEvents();
         }},
        {"a click into the list",
         [&](TForm*) {
             // The synthetic click reaches the grid but does not make its window active as a real
             // one would, so the activation follows separately.
             QTest::mouseClick(Child<TDBGridEh>(scope, "dgrdHead")->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
             activate(&Frame());
         }},
        {"closing the template window",
         [&](TForm* templates) {
             Child<QAction>(templates, "actClose")->trigger();
             for (int round = 0; round < 2; ++round)
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             // Tested before the frame is activated, so that the activation cannot be what moves
             // the menus: the end of the template window alone must do it.
             EXPECT_EQ(Frame().Commands()->Window(), scope) << "before the frame is active again";
             // The window manager activates the frame, the closed window's owner.
             activate(&Frame());
         }},
    };
    for (const auto& c : toScope) {
        // Opens the window when the last route closed it and otherwise brings the open one to the
        // front, so each round starts alike.
        TForm* templates = OpenTemplates();
        ASSERT_NE(templates, nullptr) << c.route;
        activate(templates);
        inTemplates(templates, "the template window shown");
        c.go(templates);
        inScope(c.route);
    }

    TForm* templates = OpenTemplates();
    ASSERT_NE(templates, nullptr);
    const struct {
        const char* route;
        std::function<void()> go;
    } toTemplates[] = {
        {"窗口 > 2 in the frame", [&] { keys(&Frame(), Qt::Key_W, Qt::Key_2); }},
        {"Ctrl+F6 in the frame",
         [&] {
             QTest::keyClick(&Frame(), Qt::Key_F6, Qt::ControlModifier);
             QCoreApplication::processEvents();
         }},
        {"Alt+Tab to the template window", [&] { activate(templates); }},
    };
    for (const auto& c : toTemplates) {
        // Each route starts from the scope window inside the frame, and the menus are checked
        // there first, so that the change to the template window is a real one.
        activate(&Frame());
        inScope("the frame active");
        c.go();
        inTemplates(templates, c.route);
    }

    // Without a maximised child the title names the template window while the menus offer it.
    scope->MdiSubWindow()->showNormal();
    activate(templates);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Nivoral商业信息管理系统 - [合同范本设置]"));
    Child<QAction>(scope, "actClose")->trigger();
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing a window that is not the active one must not empty the menus or take them from the
    // window in use.
    EXPECT_EQ(Frame().Commands()->Window(), templates) << "the other window is left";
}

TEST_P(FrameWindowsTest, ChoosingAnOpenWindowAgainBringsItToTheFrontAndTheWindowMenuListsThem) {
    TForm* scope = OpenScope();
    ASSERT_NE(scope, nullptr);
    // Loads the rows and so enables actEdit. That it is still enabled after minimising and coming
    // back is how the test sees that the window was not set up anew.
    Child<QAction>(scope, "ActRefresh")->trigger();
    ASSERT_TRUE(Child<QAction>(scope, "actEdit")->isEnabled());
    scope->MdiSubWindow()->showMinimized();
    EXPECT_EQ(OpenScope(), scope) << "no second copy";
    EXPECT_TRUE(scope->MdiSubWindow()->isMaximized()) << "back as it opened";
    EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
    // Coming back from minimised is no new showing: the listed rows can still be edited.
    EXPECT_TRUE(Child<QAction>(scope, "actEdit")->isEnabled());
    // The window logs 进入 when it is shown for the first time. One row after two choices means that
    // bringing it back did not count as entering it again.
    EXPECT_EQ(Data().Column(QStringLiteral("select count(*) from tXtSysLog where LogPosition = '合同经营范围' "
                                           "and LogContent = '进入'")),
              QStringList{QStringLiteral("1")});

    TForm* templates = OpenTemplates();
    ASSERT_NE(templates, nullptr);
    // The template window stays above the frame that owns it.
    EXPECT_EQ(templates->parentWidget(), &Frame());
    // A parent alone would make it a widget inside the frame. As a window with a transient parent
    // it has its own title bar and still stays above the frame.
    EXPECT_TRUE(templates->isWindow());
    ASSERT_NE(templates->windowHandle(), nullptr);
    EXPECT_EQ(templates->windowHandle()->transientParent(), Frame().windowHandle());

    QMenu* windows = Menu("mnuWindow");
    // The menu makes its window entries when it is about to show, so the signal is sent by hand to
    // have them without opening a popup.
    emit windows->aboutToShow();
    QStringList listed;
    for (QAction* entry : windows->actions())
        if (entry->objectName().startsWith(QLatin1String("actWindow")))
            listed << entry->text();
    // The numbers follow the order in which the windows were opened and serve as the letters, so
    // 窗口 followed by 1 reaches the scope window.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("&1 合同经营范围"), QStringLiteral("&2 合同范本设置")}));
    Child<QAction>(windows, "actWindow1")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &Frame());
    EXPECT_EQ(Frame().MdiArea()->currentSubWindow(), scope->MdiSubWindow());

    EXPECT_EQ(OpenTemplates(), templates) << "no second copy";
    EXPECT_EQ(QApplication::activeWindow(), templates);
    // The entries are made again, so they are looked up by name after the signal; an action
    // fetched earlier might no longer exist.
    emit windows->aboutToShow();
    EXPECT_TRUE(Child<QAction>(windows, "actWindow2")->isChecked());
    EXPECT_FALSE(Child<QAction>(windows, "actWindow1")->isChecked());
}

// The list has the keys again when its window is back: after the sort dialog, and after the
// user went to the template window and came back by the window manager and 窗口 > 1.
TEST_P(FrameWindowsTest, TheListHasTheKeysAgainAfterADialogAndAfterComingBack) {
    TForm* scope = OpenScope();
    ASSERT_NE(scope, nullptr);
    auto* grid = Child<TDBGridEh>(scope, "dgrdHead");
    auto* items = Child<TQuery>(scope, "qryManaItem");
    QApplication::setActiveWindow(&Frame());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    // Sent to the frame and not to the grid, since the shortcut must work wherever the focus is
    // inside the active window.
    QTest::keyClick(&Frame(), Qt::Key_F5);
    ASSERT_GT(items->RecordCount(), 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    const auto downMoves = [&](const char* after) {
        // keyClick delivers to the grid even when it has no focus, so the movement alone would
        // prove nothing. The focus is therefore checked first.
        ASSERT_EQ(QApplication::focusWidget(), grid) << after;
        const int row = items->RecNo();
        QTest::keyClick(grid, Qt::Key_Down);
        // Needs a row below the current one; the count checked above and the click on the first
        // row leave room for the first move.
        EXPECT_EQ(items->RecNo(), row + 1) << after;
    };
    downMoves("a click");

    ModalDriver sort;
    sort.Expect(
        "QDialog",
        [&](QWidget* dialog) {
            auto* fields = Child<QListWidget>(dialog, "lstFields");
            // value(0) is null when no field has that caption. Then no field is selected on
            // purpose, and the dialog's answer would differ.
            fields->setCurrentItem(fields->findItems(QStringLiteral("合同号"), Qt::MatchExactly).value(0));
            Child<QPushButton>(dialog, "btnAdd")->click();
            Child<QPushButton>(dialog, "btnOk")->click();
        },
        QStringLiteral("SortDialog"));
    // Opens the dialog by the keyboard, Alt+O for 操作 and O for 排序, so the menu's popup has had the
    // focus as well before the list must get it back.
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O);
    ASSERT_TRUE(sort.Done());
    // The window manager gives the activation back to the frame the dialog was over.
    QApplication::setActiveWindow(&Frame());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    downMoves("the sort dialog");

    TForm* templates = OpenTemplates();
    ASSERT_NE(templates, nullptr);
    QApplication::setActiveWindow(templates);
    ASSERT_TRUE(QTest::qWaitForWindowActive(templates));
    QApplication::setActiveWindow(&Frame());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    QTest::keyClick(&Frame(), Qt::Key_W, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_1);
    // Lets the activation and the focus change that the menu entry asked for arrive before the
    // focus is checked.
    QCoreApplication::processEvents();
    downMoves("Alt+Tab and 窗口 > 1");
}

// 全部关闭 and leaving the program close every module window as its own 关闭 does: each logs
// its exit and none is left on screen.
TEST_P(FrameWindowsTest, CloseAllAndExitCloseEveryModuleWindowAsItsOwnCloseDoes) {
    const struct {
        const char* how;
        std::function<void(MainFrame&)> close;
    } cases[] = {
        {"全部关闭", [](MainFrame& frame) { Child<QAction>(frame, "actCloseAll")->trigger(); }},
        {"退出", [](MainFrame& frame) { Child<QAction>(frame, "actExit")->trigger(); }},
    };
    // The log is not cleared between the two cases. Each adds one exit per window, so 1 row is
    // expected after the first case and 2 after the second.
    int round = 0;
    for (const auto& c : cases) {
        ++round;
        TForm* scope = OpenScope();
        ASSERT_NE(scope, nullptr) << c.how;
        Child<QAction>(scope, "ActRefresh")->trigger();
        ASSERT_NE(OpenTemplates(), nullptr) << c.how;
        c.close(Frame());
        QCoreApplication::processEvents();
        EXPECT_TRUE(Windows("frmHtManaItem").isEmpty()) << c.how;
        EXPECT_TRUE(Windows("frmHtText").isEmpty()) << c.how;
        // The module's own list of windows must be empty too, not just the screen, or it would
        // still hold windows that are gone.
        EXPECT_TRUE(Frame().Module()->Windows().isEmpty()) << c.how;
        EXPECT_EQ(Data().Column(QStringLiteral("select count(*) from tXtSysLog where LogPosition = '合同经营范围' "
                                               "and LogContent = '退出'")),
                  QStringList{QString::number(round)})
            << c.how;
        // This window logs its exit with a full stop, 退出。, while the scope window logs 退出 without
        // one; the condition must match the text exactly.
        EXPECT_EQ(Data().Column(QStringLiteral("select count(*) from tXtSysLog where LogPosition = '合同范本设置' "
                                               "and LogContent = '退出。'")),
                  QStringList{QString::number(round)})
            << c.how;
        // Leaving the program takes the frame off the screen, and the windows of a next round need
        // it visible.
        Frame().show();
    }
}

TEST_P(FrameWindowsTest, TheTemplateWindowsBoxesBelongToItWhicheverWindowIsActive) {
    TForm* templates = OpenTemplates();
    ASSERT_NE(templates, nullptr);
    auto* list = Child<TQuery>(templates, "qryHtText");
    ASSERT_TRUE(list && list->RecordCount() > 0);
    const QString code = list->FieldByName(QStringLiteral("TxtCode")).AsString().trimmed();
    // The recorder would take the message boxes before the driver sees them, and this test needs
    // the real boxes to ask for their parents.
    boxes.reset();
    QList<QWidget*> owners;
    QStringList texts;
    const auto answer = [&](QMessageBox::StandardButton button) {
        // The button is captured by value, because answer has returned when the driver calls this
        // function. The lists belong to the test and outlive it, so references to them will do.
        return [&, button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            owners << box->parentWidget();
            texts << box->text();
            // The system hands the focus elsewhere meanwhile, as a window manager may.
            Frame().activateWindow();
            QCoreApplication::processEvents();
            box->button(button)->click();
        };
    };
    ModalDriver driver;
    // The expectations are met in this order: Yes to the question, then OK to the message of
    // success.
    driver.Expect("QMessageBox", answer(QMessageBox::Yes)).Expect("QMessageBox", answer(QMessageBox::Ok));
    Child<QAction>(templates, "actDelete")->trigger();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("确定要删除吗？"), QStringLiteral("删除成功！")}));
    // The first answer made the frame active before the second box came up, so the second entry
    // shows that the owner is not taken from the active window.
    EXPECT_EQ(owners, (QList<QWidget*>{templates, templates}));
    EXPECT_EQ(Data().Column(QStringLiteral("select count(*) from tHtText where TxtCode = '%1'").arg(code)),
              QStringList{QStringLiteral("0")});
}

TEST_P(FrameWindowsTest, AScopeTitleSortsTheListThroughItsStatementAndASecondClickReverses) {
    TForm* scope = OpenScope();
    ASSERT_NE(scope, nullptr);
    auto* items = Child<TQuery>(scope, "qryManaItem");
    auto* grid = Child<TDBGridEh>(scope, "dgrdHead");
    auto* count = Child<TLabel>(scope, "lblRecordCount");
    // A contract that certainly has scope items, as it is read from them. Excluding it must make
    // the list shorter than the full one.
    const QString contract = Data().Column(QStringLiteral("select min(HtCode) from tHtManaItem")).value(0).trimmed();
    // A condition from the query dialog, which the sorted lists keep.
    ModalDriver query;
    // Fills the dialog's first condition with 合同号 不等于 that contract. The driver is prepared before
    // the action is triggered, since the dialog blocks until it is closed.
    query.Expect(
        "QDialog",
        [&](QWidget* dialog) {
            auto* field = Child<QComboBox>(dialog, "cboField0");
            field->setCurrentIndex(field->findText(QStringLiteral("合同号")));
            auto* op = Child<QComboBox>(dialog, "cboOperator0");
            op->setCurrentIndex(op->findText(QStringLiteral("不等于")));
            Child<QLineEdit>(dialog, "edtValue0")->setText(contract);
            Child<QPushButton>(dialog, "btnOk")->click();
        },
        QStringLiteral("QueryDialog"));
    Child<QAction>(scope, "actQuery")->trigger();
    ASSERT_TRUE(query.Done());
    ASSERT_TRUE(items->Active());
    // The condition stands on a line of its own that starts with "and ". It is kept to check that
    // sorting replaces only the order line.
    const QString condition = items->SQL().filter(QRegularExpression(QStringLiteral("^and "))).value(0);
    ASSERT_FALSE(condition.isEmpty());
    const struct {
        const char* order;
        Qt::SortOrder mark;
    } clicks[] = {{"", Qt::AscendingOrder}, {"desc", Qt::DescendingOrder}};
    for (const auto& click : clicks) {
        ClickTitle(grid, "SupCode");
        ASSERT_TRUE(items->Active());
        // The order is the statement's last line. The first click gives "order by SupCode" and the
        // second "order by SupCode desc".
        EXPECT_EQ(items->SQL().last(), QStringLiteral("order by SupCode") + QLatin1String(*click.order ? " desc" : ""));
        EXPECT_TRUE(items->SQL().contains(condition)) << items->SQL().join(u'\n').toStdString();
        const QStringList suppliers = Column(items, "SupCode");
        // The expected order comes from the same database, so its own collation decides in both
        // lists and the test needs no sorting rules of its own.
        const QStringList expected =
            Data().Column(QStringLiteral("select N.SupCode from tHtManaItem H, tHtContract N "
                                         "where H.HtCode = N.HtCode and H.HtCode <> '%1' order by N.SupCode %2")
                              .arg(contract, QLatin1String(click.order)));
        ASSERT_GT(expected.size(), 1);
        EXPECT_EQ(suppliers.size(), expected.size());
        // Runs to the shorter of the two lists: a difference in size is reported above without
        // ending the test, and must not lead to reading past an end.
        for (qsizetype i = 0; i < std::min(suppliers.size(), expected.size()); ++i)
            EXPECT_EQ(suppliers[i], expected[i].trimmed()) << i;
        EXPECT_FALSE(Column(items, "HtCode").contains(contract));
        EXPECT_EQ(count->Caption(), QStringLiteral("记录数：%1").arg(expected.size()));
        EXPECT_EQ(SortMark(grid), std::make_pair(grid->FindColumn(QStringLiteral("SupCode"))->Index(), click.mark));
    }

    // The sort dialog's order shows on its first column's title, and a click there turns it round.
    ModalDriver sort;
    int clickedOrder = 0;
    sort.Expect(
        "QDialog",
        [&](QWidget* dialog) {
            auto* order = Child<QListWidget>(dialog, "lstOrder");
            clickedOrder = order->count();
            // Takes the click's order out by removing the first term until none is left, so that
            // the order set below consists of 合同号 alone.
            while (order->count() > 0) {
                order->setCurrentRow(0);
                Child<QPushButton>(dialog, "btnRemove")->click();
            }
            auto* fields = Child<QListWidget>(dialog, "lstFields");
            fields->setCurrentItem(fields->findItems(QStringLiteral("合同号"), Qt::MatchExactly).value(0));
            Child<QPushButton>(dialog, "btnAdd")->click();
            // Turns the term just added from ascending to descending.
            Child<QPushButton>(dialog, "btnDirection")->click();
            Child<QPushButton>(dialog, "btnOk")->click();
        },
        QStringLiteral("SortDialog"));
    Child<QAction>(scope, "actSort")->trigger();
    ASSERT_TRUE(sort.Done());
    EXPECT_EQ(clickedOrder, 1) << "the dialog opens with the title click's order";
    const int contracts = grid->FindColumn(QStringLiteral("HtCode"))->Index();
    EXPECT_EQ(items->SQL().last(), QStringLiteral("order by HtCode desc"));
    EXPECT_EQ(SortMark(grid), std::make_pair(contracts, Qt::DescendingOrder));
    // The title was marked descending by the dialog, so this single click gives ascending, as a
    // second click on a title does.
    ClickTitle(grid, "HtCode");
    EXPECT_EQ(items->SQL().last(), QStringLiteral("order by HtCode"));
    EXPECT_EQ(SortMark(grid), std::make_pair(contracts, Qt::AscendingOrder));

    // A calculated column has no stored values to sort by: its title changes nothing.
    const QString statement = items->SQL().join(u'\n');
    ClickTitle(grid, "ManaTypeName");
    EXPECT_EQ(items->SQL().join(u'\n'), statement);
    EXPECT_EQ(SortMark(grid), std::make_pair(contracts, Qt::AscendingOrder));

    // The sort dialog opens with the order in force, a title click's as well as its own; Enter
    // in its field list adds the field and leaves the dialog open.
    const auto orderShown = [](QWidget* dialog) {
        QStringList shown;
        auto* order = Child<QListWidget>(dialog, "lstOrder");
        for (int i = 0; i < order->count(); ++i)
            shown << order->item(i)->text();
        return shown;
    };
    // Filled while the dialogs are open and checked after they have closed, because the widgets
    // are out of reach by then.
    QStringList shown, afterEnter, reopened;
    bool stillOpen = false;
    ModalDriver twoTerms;
    twoTerms.Expect(
        "QDialog",
        [&](QWidget* dialog) {
            shown = orderShown(dialog);
            auto* fields = Child<QListWidget>(dialog, "lstFields");
            // Looks for the first field other than 合同号, which is already in the order; another one
            // is needed to see a second term appear.
            for (int i = 0; i < fields->count(); ++i)
                if (fields->item(i)->text() != QStringLiteral("合同号")) {
                    fields->setCurrentRow(i);
                    break;
                }
            // In a dialog Enter usually presses the default button. Here it must add the field
            // instead, which the two values taken next show.
            QTest::keyClick(fields, Qt::Key_Return);
            stillOpen = dialog->isVisible();
            afterEnter = orderShown(dialog);
            Child<QPushButton>(dialog, "btnOk")->click();
        },
        QStringLiteral("SortDialog"));
    Child<QAction>(scope, "actSort")->trigger();
    ASSERT_TRUE(twoTerms.Done());
    EXPECT_EQ(shown, QStringList{QStringLiteral("合同号（升序）")});
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(afterEnter.size(), 2);
    // The comma shows that the new term was put behind the existing one and did not replace it.
    EXPECT_TRUE(items->SQL().last().startsWith(QStringLiteral("order by HtCode,")))
        << items->SQL().last().toStdString();
    ModalDriver again;
    again.Expect(
        "QDialog",
        [&](QWidget* dialog) {
            reopened = orderShown(dialog);
            // Cancelled, since this opening only reads the order and must leave the list as it is.
            Child<QPushButton>(dialog, "btnCancel")->click();
        },
        QStringLiteral("SortDialog"));
    Child<QAction>(scope, "actSort")->trigger();
    ASSERT_TRUE(again.Done());
    EXPECT_EQ(reopened, afterEnter);
}

TEST_P(FrameWindowsTest, ATemplateTitleSortsTheListAndKeepsTheCurrentRowAcrossReloads) {
    TForm* templates = OpenTemplates();
    ASSERT_NE(templates, nullptr);
    auto* list = Child<TQuery>(templates, "qryHtText");
    auto* grid = Child<TDBGridEh>(templates, "DBGridEh1");
    ASSERT_TRUE(list->Active());
    // Moves to the last row but one; with six rows that is the fifth. A reload that simply goes to
    // the first or the last row would then be noticed.
    list->Last();
    list->Prior();
    const QString current = list->FieldByName(QStringLiteral("TxtCode")).AsString().trimmed();
    const struct {
        const char* order;
        Qt::SortOrder mark;
    } clicks[] = {{"", Qt::AscendingOrder}, {"desc", Qt::DescendingOrder}};
    for (const auto& click : clicks) {
        ClickTitle(grid, "TxtName");
        ASSERT_TRUE(list->Active());
        // The click loads the list again in another order, so the same code at the cursor means
        // that the record was found again, wherever it now stands.
        EXPECT_EQ(list->FieldByName(QStringLiteral("TxtCode")).AsString().trimmed(), current)
            << "the row stays current";
        EXPECT_EQ(SortMark(grid), std::make_pair(grid->FindColumn(QStringLiteral("TxtName"))->Index(), click.mark));
        const QStringList expected = Data().Column(
            QStringLiteral("select TxtName from tHtText order by TxtName %1").arg(QLatin1String(click.order)));
        QStringList names = Column(list, "TxtName");
        EXPECT_EQ(names.size(), expected.size());
        for (qsizetype i = 0; i < std::min(names.size(), expected.size()); ++i)
            EXPECT_EQ(names[i], expected[i].trimmed()) << i;
    }
    // A delete reloads with the same statement: the order stays.
    list->First();
    // Deletes the first row. The recorder is still in place here and takes both boxes, whose texts
    // are checked next.
    Child<QAction>(templates, "actDelete")->trigger();
    ASSERT_EQ(boxes->Texts(), (QStringList{QStringLiteral("确定要删除吗？"), QStringLiteral("删除成功！")}));
    // Descending, as the second click left it. The deleted template is missing from this result as
    // well, so the two lists must agree in size.
    const QStringList expected = Data().Column(QStringLiteral("select TxtName from tHtText order by TxtName desc"));
    const QStringList names = Column(list, "TxtName");
    // Fatal here, because the loop below indexes both lists by the size of one.
    ASSERT_EQ(names.size(), expected.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], expected[i].trimmed()) << i;
}

// Gives the cases their backends; each one then runs with a demo database, sign-in and frame of
// its own.
NV_INSTANTIATE_BACKENDS(FrameWindowsTest);

}  // namespace
