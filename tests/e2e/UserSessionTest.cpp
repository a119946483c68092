// A user's session from sign-in to the rows it leaves, in this process: the host's sign-in
// dialog, login block, frame and module loader, the real module and companion libraries
// from build/lib, a demo database on each backend. Windows are driven through their
// widgets and actions by object name, as the user clicks them.
#include "DemoSessionTest.h"

#include "FrameScreenshot.h"
#include "HostSession.h"
#include "LoginDialog.h"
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
#include "vcl/TAction.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TLabel.h"
#include "vcl/TMemo.h"
#include "win/Application.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Finds an action by object name and runs it. When the action opens a modal dialog, trigger()
// returns after that dialog has closed, so the ModalDriver for it must be set up before this call.
// A failed ASSERT leaves just this function.
void Trigger(const QObject* window, const char* action) {
    QAction* entry = Child<QAction>(window, action);
    ASSERT_NE(entry, nullptr);
    // Triggering a disabled action does nothing and reports nothing; without this check the
    // failure would show up later, at a step that is not to blame.
    ASSERT_TRUE(entry->isEnabled()) << action << " is disabled";
    entry->trigger();
}

// Puts text into a data-aware box as if it had been typed and the entry finished.
void Enter(TDBEdit* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    box->setText(text);
    // setText() does not emit textEdited, which Qt keeps for the user's typing, so it is emitted
    // by hand. UpdateRecord() is called directly because the focus does not move here.
    emit box->textEdited(text);
    box->UpdateRecord();
}

// Selects the first item that starts with prefix, so a test can name an item by its leading code,
// such as 3, without its caption. If no item matches, the selection is left alone and the test
// fails.
void Choose(QComboBox* box, const QString& prefix) {
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(prefix)) {
            box->setCurrentIndex(i);
            // setCurrentIndex() does not emit activated, which stands for a choice by the user, so
            // code that listens for that signal would miss the change.
            emit box->activated(i);
            return;
        }
    ADD_FAILURE() << "no item " << prefix.toStdString();
}

// A freed MDI child takes its frame window with it one deferred delete later.
void RunDeferredDeletes() {
    // The first round deletes the child, and the second the frame window whose deletion that
    // posted. The event type is named because an ordinary processEvents() call leaves such deletes
    // waiting for the event loop.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class UserSessionTest : public DemoSessionTest {
protected:
    // Gives the first value of a query's column, trimmed because fixed-width columns come back
    // padded. No row gives an empty string, the same as an empty value.
    QString One(const QString& tsql) {
        const QStringList values = Data().Column(tsql);
        return values.isEmpty() ? QString() : values.first().trimmed();
    }
    QString StatusMessage() { return session->Frame().statusBar()->currentMessage(); }

    // The sign-in dialog as the user fills it: a mistyped password first, then the right one.
    HostLogin SignInAsAdministrator() {
        // The dialog calls the real SignIn::Check, so both tries below are decided by the demo
        // database.
        LoginDialog dialog(&SignIn::Check);
        dialog.Preset(Data().AliasName(), {}, {});
        // The handler has to be registered before exec(), which does not return until the dialog
        // is closed.
        ModalDriver driver;
        driver.Expect("LoginDialog", [&](QWidget*) {
            Child<QLineEdit>(&dialog, "edtOperator")->setText(QStringLiteral("0001"));
            // The box is filled just when the dialog enables it, so one handler serves backends
            // with and without a database password.
            if (auto* dbPassword = Child<QLineEdit>(&dialog, "edtDbPassword"); dbPassword->isEnabled())
                dbPassword->setText(Data().Password());
            // The password pattern of another operator, which makes the first click fail. The
            // dialog stays open, so its message can be read and the second try made within the
            // same handler.
            Child<QLineEdit>(&dialog, "edtPassword")->setText(QStringLiteral("Nivoral-0002"));
            Child<QPushButton>(&dialog, "bbtnOk")->click();
            EXPECT_EQ(Child<QLabel>(&dialog, "lblMessage")->text(), QStringLiteral("操作员代码或密码不正确。"));
            EXPECT_FALSE(QFile::exists(block.FilePath())) << "nothing is written before the sign-in succeeds";
            // Just the password is typed again; the operator code and the database password are
            // still in their boxes.
            Child<QLineEdit>(&dialog, "edtPassword")->setText(DemoDatabase::OperatorPassword(QStringLiteral("0001")));
            Child<QPushButton>(&dialog, "bbtnOk")->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        return dialog.Login();
    }

    void WorkInTheScopeWindow();
    void WorkInTheTemplateWindow();

    QTemporaryDir files;
    // Collects the message boxes shown during the session. It is cleared before a step whose boxes
    // are checked, so that earlier ones are not counted.
    MessageRecorder boxes;
    // The contract and the goods that WorkInTheScopeWindow() adds an item for. They are picked by
    // query, so the test relies on no particular demo code.
    QString contract;
    QString goods;
};

// Opens the window, lists, adds, filters, exports and closes, in that order. The added item has to
// be found again under the filter, and the export must hold the filtered rows, so the steps cannot
// be moved freely. An ASSERT ends just this method; the caller looks for the failure.
void UserSessionTest::WorkInTheScopeWindow() {
    MainFrame& frame = session->Frame();
    Trigger(&frame, "actScope");
    ASSERT_EQ(frame.MdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* child = frame.MdiArea()->subWindowList().first();
    auto* window = qobject_cast<TForm*>(child->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), QStringLiteral("合同经营范围"));
    EXPECT_TRUE(child->isMaximized());
    auto* items = Child<TQuery>(window, "qryManaItem");
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(items->Active()) << "nothing is listed before the user asks";

    Trigger(window, "ActRefresh");
    ASSERT_TRUE(items->Active());
    // The join leaves out items whose contract does not exist, and the window is expected to list
    // the same set.
    EXPECT_EQ(QString::number(items->RecordCount()),
              One(QStringLiteral("select count(*) from tHtManaItem i, tHtContract c where i.HtCode = c.HtCode")));

    // A contract the administrator may use, and goods it does not cover yet.
    contract = One(QStringLiteral("select min(HtCode) from tHtContract where HtStatus in ('0', '1', '2')"));
    // The subquery rules out goods the contract already has under type 3, so the item added below
    // is not a duplicate. min() makes the pick independent of row order.
    goods = One(QStringLiteral("select min(PluCode) from tXtPlu where PluCode not in "
                               "(select ManaCode from tHtManaItem where HtCode = '%1' and ManaType = '3')")
                    .arg(contract));
    // Holds when both codes were found. With an empty one the entries and queries below would mean
    // nothing.
    ASSERT_FALSE(contract.isEmpty() || goods.isEmpty());
    const QString goodsName = One(QStringLiteral("select PluName from tXtPlu where PluCode = '%1'").arg(goods));
    ModalDriver editor;
    // Queued before actAdd is triggered, since that call stays inside the modal editor until the
    // handler closes it.
    editor.Expect(
        "TForm",
        [&](QWidget* dialog) {
            Enter(Child<TDBEdit>(dialog, "dedtHtCode"), contract);
            EXPECT_FALSE(Child<TDBEdit>(dialog, "dedtHtName")->text().isEmpty()) << "the contract's name is filled in";
            // The type is chosen before the code is entered. With type 3 the code is one of goods,
            // so the name expected is PluName from tXtPlu.
            Choose(Child<TComboBox>(dialog, "cboManaType"), QStringLiteral("3"));
            Enter(Child<TDBEdit>(dialog, "dedtCode"), goods);
            EXPECT_EQ(Child<TDBEdit>(dialog, "dedtName")->text().trimmed(), goodsName);
            Enter(Child<TDBEdit>(dialog, "dedtRemark"), QStringLiteral("端到端"));
            Child<QPushButton>(dialog, "btnOk")->click();
            // Saving does not close the editor. The handler must press btnClose itself, or the
            // triggered action would not return.
            EXPECT_TRUE(dialog->isVisible()) << "the editor offers the next item";
            Child<QPushButton>(dialog, "btnClose")->click();
        },
        QStringLiteral("frmHtSetManaItem"));
    Trigger(window, "actAdd");
    // Shows that the dialog came up and the handler ran; otherwise its checks would have been
    // skipped in silence.
    EXPECT_TRUE(editor.Done());
    // Read from the database and not from the window, so it proves that the item was stored.
    EXPECT_EQ(One(QStringLiteral("select Remark from tHtManaItem where HtCode = '%1' and ManaType = '3' "
                                 "and ManaCode = '%2'")
                      .arg(contract, goods)),
              QStringLiteral("端到端"));

    ModalDriver filter;
    filter.Expect(
        "QDialog",
        [&](QWidget* dialog) {
            auto* field = Child<QComboBox>(dialog, "cboField0");
            field->setCurrentIndex(field->findText(QStringLiteral("合同号")));
            // The first operator is used as "equals": the checks below want each listed row to
            // have this contract and none of its items to be missing.
            Child<QComboBox>(dialog, "cboOperator0")->setCurrentIndex(0);
            Child<QLineEdit>(dialog, "edtValue0")->setText(contract);
            Child<QPushButton>(dialog, "btnOk")->click();
        },
        QStringLiteral("FilterDialog"));
    Trigger(window, "actFilt");
    EXPECT_TRUE(filter.Done());
    EXPECT_TRUE(items->Filtered());
    QStringList listed;
    // Walks the query under its filter, so it meets just the rows the user sees. Each is noted as
    // contract/goods, which lets one string check both codes.
    for (items->First(); !items->Eof(); items->Next())
        listed << items->FieldByName(QStringLiteral("HtCode")).AsString().trimmed() + QLatin1Char('/')
                      + items->FieldByName(QStringLiteral("ManaCode")).AsString().trimmed();
    // Needs no join with tHtContract, since the contract was picked from that table.
    EXPECT_EQ(QString::number(listed.size()),
              One(QStringLiteral("select count(*) from tHtManaItem where HtCode = '%1'").arg(contract)));
    EXPECT_TRUE(listed.contains(contract + QLatin1Char('/') + goods));
    // Keeps the entries that begin with the contract code; if the number stays the same, no row of
    // another contract got through.
    EXPECT_TRUE(listed.filter(QRegularExpression(QStringLiteral("^%1/").arg(contract))).size() == listed.size());
    // The count says that a filter is on, and the dialog opens with it.
    EXPECT_EQ(Child<TLabel>(window, "lblRecordCount")->Caption(),
              QStringLiteral("记录数：%1（已过滤）").arg(listed.size()));
    // Copied out inside the handler, because the dialog's widgets may be gone once the action
    // returns.
    QString shownField, shownValue;
    ModalDriver again;
    again.Expect(
        "QDialog",
        [&](QWidget* dialog) {
            shownField = Child<QComboBox>(dialog, "cboField0")->currentText();
            shownValue = Child<QLineEdit>(dialog, "edtValue0")->text();
            // Cancel must leave the earlier filter in force, which the last check of this step
            // confirms.
            Child<QPushButton>(dialog, "btnCancel")->click();
        },
        QStringLiteral("FilterDialog"));
    Trigger(window, "actFilt");
    EXPECT_TRUE(again.Done());
    EXPECT_EQ(shownField, QStringLiteral("合同号"));
    EXPECT_EQ(shownValue, contract);
    EXPECT_TRUE(items->Filtered());

    const QString exported = files.filePath(QStringLiteral("合同经营范围.txt"));
    ModalDriver save;
    save.Expect(
        "QFileDialog",
        [&](QWidget* dialog) {
            // Within the handler this name hides the fixture's temporary directory; the target
            // path was built from that directory beforehand.
            auto* files = static_cast<QFileDialog*>(dialog);
            files->selectFile(exported);
            // QFileDialog declares accept() protected while QDialog has it public. The cast makes
            // the call possible, and being virtual it still runs the file dialog's version.
            static_cast<QDialog*>(files)->accept();
        },
        QStringLiteral("ExportFileDialog"));
    boxes.Clear();
    Trigger(window, "actConvertToText");
    EXPECT_TRUE(save.Done());
    // Fatal, because Last() is read next. Exactly one box may come from the export, and it must
    // give the number of filtered rows.
    ASSERT_EQ(boxes.Messages().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("已导出 %1 行").arg(listed.size())))
        << boxes.Last().text.toStdString();
    QFile text(exported);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << exported.toStdString();
    const QByteArray content = text.readAll();
    // Accepts the goods by code or by name, the name in the local encoding.
    EXPECT_TRUE(content.contains(goods.toUtf8()) || content.contains(goodsName.toLocal8Bit()));
    EXPECT_TRUE(content.contains(contract.toUtf8()));

    boxes.Clear();
    Trigger(window, "actClose");
    // Closing leaves deletes pending. Until they have run, the MDI area still lists the window.
    RunDeferredDeletes();
    EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(StatusMessage(), QStringLiteral("“合同经营范围”窗口已关闭。"));
}

// Adds a template, renames it and deletes it, each step working on the row where the one before
// left the list. The caller clears the recorded boxes first, since the first comparison wants
// exactly one.
void UserSessionTest::WorkInTheTemplateWindow() {
    MainFrame& frame = session->Frame();
    Trigger(&frame, "actTemplates");
    // This window is not looked up in the MDI area: it is searched for among the visible top-level
    // widgets by its object name.
    TForm* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmHtText") && w->isVisible())
            window = qobject_cast<TForm*>(w);
    ASSERT_NE(window, nullptr) << "the host shows the template window";
    EXPECT_EQ(window->Caption(), QStringLiteral("合同范本设置"));
    auto* list = Child<TQuery>(window, "qryHtText");
    // The list is open as soon as the window is, whereas the scope window waits for a refresh.
    ASSERT_TRUE(list && list->Active());
    EXPECT_EQ(QString::number(list->RecordCount()), One(QStringLiteral("select count(*) from tHtText")));

    ModalDriver add;
    add.Expect(
        "TForm",
        [&](QWidget* dialog) {
            Child<TEdit>(dialog, "edtTxtCode")->setText(QStringLiteral("0901"));
            Child<TEdit>(dialog, "edtTxtName")->setText(QStringLiteral("端到端范本"));
            Child<TMemo>(dialog, "memTxtContent")->SetText(QStringLiteral("第一条 供货。\n第二条 结算。"));
            Child<QPushButton>(dialog, "bbtnOk")->click();
        },
        QStringLiteral("frmHtTextSet"));
    Trigger(window, "actAdd");
    EXPECT_TRUE(add.Done());
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("新增成功！")});
    EXPECT_EQ(One(QStringLiteral("select TxtName from tHtText where TxtCode = '0901'")), QStringLiteral("端到端范本"));
    // Edit and delete work on the current row, so the list has to stand on the new template for
    // the steps that follow.
    EXPECT_EQ(list->FieldByName(QStringLiteral("TxtCode")).AsString().trimmed(), QStringLiteral("0901"))
        << "the list stands on the new template";

    ModalDriver edit;
    edit.Expect(
        "TForm",
        [&](QWidget* dialog) {
            // The code identifies the template and cannot be changed while editing; the name must
            // come up as it was saved.
            EXPECT_FALSE(Child<TEdit>(dialog, "edtTxtCode")->isEnabled());
            EXPECT_EQ(Child<TEdit>(dialog, "edtTxtName")->text(), QStringLiteral("端到端范本"));
            Child<TEdit>(dialog, "edtTxtName")->setText(QStringLiteral("改过的范本"));
            Child<QPushButton>(dialog, "bbtnOk")->click();
        },
        QStringLiteral("frmHtTextSet"));
    boxes.Clear();
    Trigger(window, "actEdit");
    EXPECT_TRUE(edit.Done());
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("修改成功！")});
    EXPECT_EQ(One(QStringLiteral("select TxtName from tHtText where TxtCode = '0901'")), QStringLiteral("改过的范本"));
    // Just the name was edited, so the content has to survive the update.
    EXPECT_TRUE(One(QStringLiteral("select TxtContent from tHtText where TxtCode = '0901'"))
                    .startsWith(QStringLiteral("第一条 供货。")));

    // Fatal, because the delete below would otherwise hit another template.
    ASSERT_EQ(list->FieldByName(QStringLiteral("TxtCode")).AsString().trimmed(), QStringLiteral("0901"));
    boxes.Clear();
    Trigger(window, "actDelete");
    // The order counts: the question comes first, then the success. The recorder's answer lets the
    // delete go ahead.
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("确定要删除吗？"), QStringLiteral("删除成功！")}));
    EXPECT_EQ(One(QStringLiteral("select count(*) from tHtText where TxtCode = '0901'")), QStringLiteral("0"));

    Trigger(window, "actClose");
    RunDeferredDeletes();
    EXPECT_EQ(StatusMessage(), QStringLiteral("“合同范本设置”窗口已关闭。"));
}

// Takes one session through the real sign-in and both windows, then reads the log it left. The
// helpers depend on session, which is set here before they are called.
TEST_P(UserSessionTest, SignInWorkInBothWindowsAndFindTheRowsAndTheLog) {
    const HostLogin login = SignInAsAdministrator();
    ASSERT_EQ(login.operatorName, QStringLiteral("管理员"));
    session = std::make_unique<HostSession>(*app, login);
    // Lets work that was queued while the session was built run before the module is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(session->Frame().Module()->Loaded()) << boxes.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(session->Frame().SessionText().startsWith(QStringLiteral("操作员：0001 管理员  数据库：")));

    WorkInTheScopeWindow();
    // An ASSERT in a helper returns from the helper alone, so the test has to stop itself here.
    if (HasFatalFailure())
        return;
    boxes.Clear();
    WorkInTheTemplateWindow();
    if (HasFatalFailure())
        return;

    // Joins the columns of each row into one string, with the padding cut off, so a whole log
    // entry can be compared at once.
    const QStringList log = Data().Column(QStringLiteral(
        "select rtrim(UserCode) + '|' + rtrim(UserName) + '|' + rtrim(SysType) + '|' + LogPosition + '|' + LogContent "
        "from tXtSysLog order by LogDate, LogTime"));
    // Each entry must be present, but further rows are allowed and the order is not checked.
    for (const char* row : {"0001|管理员|HT|系统登录|登录。", "0001|管理员|HT|合同经营范围|进入",
                            "0001|管理员|HT|合同经营范围|退出", "0001|管理员|HT|合同范本设置|进入。",
                            "0001|管理员|HT|新增合同范例|0901添加成功", "0001|管理员|HT|修改合同范例|0901修改成功",
                            "0001|管理员|HT|删除合同范例|0901删除成功", "0001|管理员|HT|合同范本设置|退出。"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(row))) << row << "\n" << log.join(u'\n').toStdString();
    // The one failure is the refused first try at the sign-in, named by the code typed.
    EXPECT_EQ(Data().Column(QStringLiteral("select LogPosition + '|' + LogContent from tXtSysLog where LogType = 'E'")),
              QStringList{QStringLiteral("系统登录|操作员代码“0001”登录失败：代码或密码不正确，或操作员已停用。")});
}

// The README's picture of the business-scope window, made as the program makes it for
// --open scope --refresh --screenshot: taken once the window is open and its rows listed.
TEST_P(UserSessionTest, TheScopePictureShowsTheListedRowsAndTheirCount) {
    // Signs in without the dialog by calling the same check directly, as the picture is all this
    // test is about.
    session = std::make_unique<HostSession>(*app, SignIn::Check({Data().AliasName(),
                                                                 QStringLiteral("0001"),
                                                                 DemoDatabase::OperatorPassword(QStringLiteral("0001")),
                                                                 Data().Password(),
                                                                 {}}));
    HostOptions options;
    options.open = HostOptions::Window::Scope;
    options.refresh = true;
    options.screenshot = files.filePath(QStringLiteral("scope.png"));
    struct Pictured {
        QString failure;
        QString count;
        // The defaults are values that fail: if the grid is not found, rows stays -1 and cannot
        // equal the count from the database.
        int rows = -1;
        bool waiting = true;
        QImage frame;
    };
    // Empty until the callback has run, which is what the wait below looks for. It is declared
    // before QueueStart() because the callback writes to it by reference.
    std::optional<Pictured> pictured;
    // The start is only queued here; the callback runs later, from the event loop, when the window
    // is open. The state is recorded at that moment, because it may have changed by the time the
    // test goes on.
    session->QueueStart(options, [&](const QString& failure) {
        Pictured seen;
        seen.failure = failure;
        QMdiSubWindow* child = session->Frame().MdiArea()->currentSubWindow();
        if (auto* count = Child<QLabel>(child, "lblRecordCount"))
            seen.count = count->text();
        if (auto* grid = Child<QTableView>(child, "dgrdHead"))
            seen.rows = grid->model()->rowCount();
        seen.waiting = std::ranges::any_of(QApplication::topLevelWidgets(), [](QWidget* w) {
            return w->objectName() == QLatin1String("FrmWaiting") && w->isVisible();
        });
        // Rendered inside the callback to have a frame of the same moment to hold against the
        // saved file.
        seen.frame = FrameScreenshot::Render(session->Frame());
        pictured = seen;
    });
    // Runs the event loop while it waits; without that the queued start would never be carried
    // out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pictured.has_value(); }));
    ASSERT_TRUE(pictured);
    EXPECT_EQ(pictured->failure.toStdString(), "");
    const QString rows =
        One(QStringLiteral("select count(*) from tHtManaItem i, tHtContract c where i.HtCode = c.HtCode"));
    // With no rows the count and the grid could agree on zero and the picture would show nothing.
    ASSERT_NE(rows.toInt(), 0);
    EXPECT_EQ(pictured->count.toStdString(), (QStringLiteral("记录数：") + rows).toStdString());
    EXPECT_EQ(pictured->rows, rows.toInt());
    EXPECT_FALSE(pictured->waiting) << "the waiting window has gone before the picture";
    // Comparing QImages also compares their pixel formats, and a loaded PNG may have another one
    // than the rendered frame. Both are brought to RGB32 so that the pixels decide.
    EXPECT_EQ(QImage(options.screenshot).convertToFormat(QImage::Format_RGB32),
              pictured->frame.convertToFormat(QImage::Format_RGB32))
        << "the saved picture is the frame as it was then";
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// Runs both tests once for each backend that the macro provides.
NV_INSTANTIATE_BACKENDS(UserSessionTest);

}  // namespace
