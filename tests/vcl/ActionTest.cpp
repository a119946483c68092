// Actions and what is bound to them: tool buttons, menu items, shortcuts, images.
#include "testkit/MessageRecorder.h"

#include "text/Exception.h"
#include "vcl/StandardImages.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TCoolBar.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TImageList.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

#include <QApplication>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// A window with the standard pieces: actions, a tool bar in a cool bar, a grid with the
// pop-up menu, and an edit beside it.
class ActionWindow final : public TForm {
public:
    // The order matters: action() creates its object in acl, button() in bar and item() in pop, so
    // each of these must exist before its helper is called. The pointers have no initial value
    // until then.
    ActionWindow() {
        images = new TImageList(this, QStringLiteral("imlBase"));
        images->AddStandardImages();
        acl = new TActionList(this, QStringLiteral("aclBase"));
        acl->SetImages(images);
        actAdd = action("actAdd", "增加(&A) ");
        actDelete = action("actDelete", "删除(&D) ");
        actSave = action("actSave", "保存(&S)");
        actPrint = action("actPrint", "打印(&P)");
        // The one action with a shortcut of its own. Ctrl+A and Ctrl+D are set on menu items
        // instead, and the shortcut test relies on that difference.
        actPrint->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_P));

        cool = new TCoolBar(this, QStringLiteral("CoolBar1"));
        bar = new TToolBar(cool, QStringLiteral("ToolBar1"));
        bar->SetImages(images);
        cool->AddBand(bar, 35);
        tbtnAdd = button("tbtnAdd", actAdd, "增加", StandardImages::Add);
        bar->AddSeparator(QStringLiteral("tbtnNone1"));
        tbtnSave = button("tbtnSave", actSave, "保存", StandardImages::Save);
        // Made without the helper so that it gets no caption of its own and shows the action's.
        tbtnPrint = new TToolButton(bar, QStringLiteral("tbtnPrint"));
        tbtnPrint->SetAction(actPrint);

        pop = new TPopupMenu(this, QStringLiteral("popBaseB"));
        pmnAdd = item("pmnAdd", actAdd, "增加(&A) ...", QKeySequence(Qt::CTRL | Qt::Key_A));
        pmnDelete = item("pmnDelete", actDelete, "删除(&D) ...", QKeySequence(Qt::CTRL | Qt::Key_D));
        // The null caption and empty key leave this item to follow its action, as with pmnPrint
        // below.
        pmnSave = item("pmnSave", actSave, QString(), QKeySequence());
        pmnPrint = item("pmnPrint", actPrint, QString(), QKeySequence());

        grid = new TDBGridEh(this, QStringLiteral("dgrdHead"));
        // This is what makes the items' shortcuts work while the grid has the focus; the edit gets
        // no menu.
        grid->SetPopupMenu(pop);
        grid->setGeometry(0, 50, 200, 100);
        edit = new TEdit(this, QStringLiteral("edtOther"));
        edit->setGeometry(0, 160, 200, 24);
        resize(300, 200);
    }

    // Creates an action whose handler notes its name in ran. The handler also checks that the
    // sender is the action itself, even when a button or menu item started it.
    TAction* action(const char* name, const char* caption) {
        auto* a = new TAction(acl, QString::fromLatin1(name));
        // Captions contain Chinese text and must be read as UTF-8, while the names are plain
        // ASCII.
        a->SetCaption(QString::fromUtf8(caption));
        a->OnExecute = [this, a](QObject* sender) {
            EXPECT_EQ(sender, a);
            ran << a->Name();
        };
        return a;
    }
    // The caption and image are set on the button on top of the action's, so later changes to the
    // action's caption do not show here.
    TToolButton* button(const char* name, TAction* a, const char* caption, int image) {
        auto* b = new TToolButton(bar, QString::fromLatin1(name));
        b->SetAction(a);
        b->SetCaption(QString::fromUtf8(caption));
        b->SetImageIndex(image);
        return b;
    }
    TMenuItem* item(const char* name, TAction* a, const QString& caption, const QKeySequence& key) {
        auto* i = new TMenuItem(pop, QString::fromLatin1(name));
        i->SetAction(a);
        // Tests for null and not for empty: a null string means that the item takes the action's
        // caption, while an empty one would be set as its own.
        if (!caption.isNull())
            i->SetCaption(caption);
        if (!key.isEmpty())
            i->SetShortCut(key);
        return i;
    }

    TImageList* images;
    TActionList* acl;
    TAction *actAdd, *actDelete, *actSave, *actPrint;
    TCoolBar* cool;
    TToolBar* bar;
    TToolButton *tbtnAdd, *tbtnSave, *tbtnPrint;
    TPopupMenu* pop;
    TMenuItem *pmnAdd, *pmnDelete, *pmnSave, *pmnPrint;
    TDBGridEh* grid;
    TEdit* edit;
    // Names of the actions whose handlers ran, in order. Tests compare the whole list, so an extra
    // or repeated run fails too, and clear it between steps.
    QStringList ran;
};
}  // namespace

// Execute tells by its result whether a handler ran. The one entry in ran comes from the first
// call; the calls made while the action is disabled add nothing.
TEST(ActionTest, ExecuteRunsTheHandlerOnlyWhileEnabled) {
    ActionWindow w;
    EXPECT_TRUE(w.actAdd->Execute());
    w.actAdd->SetEnabled(false);
    EXPECT_FALSE(w.actAdd->Execute());
    w.actAdd->trigger();
    // Declared after w, so it is destroyed before the window and the action list it was created
    // in.
    TAction plain(w.acl, QStringLiteral("actNothing"));
    EXPECT_FALSE(plain.Execute()) << "a plain action without a handler does nothing";
    EXPECT_EQ(w.ran, QStringList{"actAdd"});
    // Names are found regardless of case: the action is called actSave.
    EXPECT_EQ(w.acl->FindAction(QStringLiteral("ACTSAVE")), w.actSave);
}

TEST(ActionTest, ButtonsAndItemsFollowTheirActionsState) {
    ActionWindow w;
    w.actSave->SetEnabled(false);
    EXPECT_FALSE(w.tbtnSave->isEnabled());
    EXPECT_FALSE(w.pmnSave->isEnabled());
    EXPECT_TRUE(w.tbtnAdd->isEnabled());
    w.actSave->SetEnabled(true);
    EXPECT_TRUE(w.tbtnSave->isEnabled());
    EXPECT_TRUE(w.pmnSave->isEnabled());

    // Hiding an action hides its button and its menu item.
    w.actSave->SetVisible(false);
    // The window is never shown, so isVisible would be false for its buttons in any case.
    // isHidden, and isVisibleTo with the bar below, look at the button's own state instead.
    EXPECT_TRUE(w.tbtnSave->isHidden());
    EXPECT_FALSE(w.pmnSave->isVisible());
    EXPECT_TRUE(w.tbtnAdd->isVisibleTo(w.bar));
    w.actSave->SetVisible(true);
    EXPECT_FALSE(w.tbtnSave->isHidden());
    EXPECT_TRUE(w.pmnSave->isVisible());

    // A button hidden by its window stays hidden whatever its action does.
    w.tbtnPrint->SetVisible(false);
    w.actPrint->SetVisible(true);
    // Showing the action must not undo the window's own choice, so a button appears when neither
    // side hides it.
    EXPECT_TRUE(w.tbtnPrint->isHidden());

    w.tbtnAdd->click();
    w.pmnDelete->trigger();
    w.actSave->SetEnabled(false);
    // Clicking a disabled button and triggering a disabled item are both ignored, so actSave is
    // missing from the list below.
    w.tbtnSave->click();
    w.pmnSave->trigger();
    EXPECT_EQ(w.ran, (QStringList{"actAdd", "actDelete"}));
}

TEST(ActionTest, OwnCaptionsAndShortcutsOverrideTheActionsThereOnly) {
    ActionWindow w;
    EXPECT_EQ(w.tbtnAdd->text(), QStringLiteral("增加"));
    EXPECT_EQ(w.tbtnPrint->text(), QStringLiteral("打印(&P)")) << "no caption of its own: the action's";
    EXPECT_EQ(w.pmnAdd->text(), QStringLiteral("增加(&A) ..."));
    EXPECT_EQ(w.pmnSave->text(), QStringLiteral("保存(&S)"));
    EXPECT_EQ(w.pmnAdd->ShortCut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(w.pmnPrint->ShortCut(), QKeySequence(Qt::CTRL | Qt::Key_P)) << "from the action";
    EXPECT_TRUE(w.actAdd->ShortCut().isEmpty()) << "the item's shortcut is not the action's";

    // Changes the captions after everything is connected. The two print controls have no text of
    // their own and follow, while tbtnAdd and pmnAdd keep theirs.
    w.actAdd->SetCaption(QStringLiteral("新增"));
    w.actPrint->SetCaption(QStringLiteral("打印"));
    EXPECT_EQ(w.tbtnAdd->text(), QStringLiteral("增加"));
    EXPECT_EQ(w.pmnAdd->text(), QStringLiteral("增加(&A) ..."));
    EXPECT_EQ(w.tbtnPrint->text(), QStringLiteral("打印"));
    EXPECT_EQ(w.pmnPrint->text(), QStringLiteral("打印"));
    EXPECT_FALSE(w.tbtnAdd->icon().isNull()) << "the button's own image";
}

TEST(ActionTest, ItemShortcutsWorkThroughTheGridActionShortcutsAnywhere) {
    ActionWindow w;
    w.Show();
    QApplication::setActiveWindow(&w);
    // Qt delivers shortcuts to the active window, so without this wait the key presses could be
    // lost. It is fatal because the rest would fail for the same reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    w.grid->setFocus();
    // The keys are pressed in the order D, A, P, and ran must list the actions in that order, so
    // each key is matched with its own command.
    QTest::keyClick(w.grid, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.grid, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w.ran, (QStringList{"actDelete", "actAdd", "actPrint"}));

    w.ran.clear();
    w.edit->setFocus();
    // Ctrl+D and Ctrl+A belong to items of the grid's menu and do nothing from the edit. Ctrl+P
    // belongs to the action and works here as well.
    QTest::keyClick(w.edit, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(w.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.edit, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w.ran, QStringList{"actPrint"});

    // A disabled command does not run from its shortcut either.
    w.ran.clear();
    w.actDelete->SetEnabled(false);
    w.actPrint->SetEnabled(false);
    w.grid->setFocus();
    QTest::keyClick(w.grid, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(w.grid, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(w.ran.isEmpty());
    // Enabling the action again shows that the silence above came from its state and not from a
    // lost focus.
    w.actDelete->SetEnabled(true);
    QTest::keyClick(w.grid, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.ran, QStringList{"actDelete"});
}

TEST(ActionTest, SubMenuItemsFollowTheirActions) {
    ActionWindow w;
    auto* actConvert = w.action("actConvert", "数据格式转化");
    auto* actExcel = w.action("actConvertToExcel", "Excel文件格式(&E)");
    auto* convert = new TMenuItem(w.pop, QStringLiteral("pmnConvert"));
    convert->SetAction(actConvert);
    // Created with another item as its parent, not the pop-up menu, which gives that parent a
    // sub-menu.
    auto* excel = new TMenuItem(convert, QStringLiteral("pmnConvertToExcel"));
    excel->SetAction(actExcel);
    excel->SetCaption(QStringLiteral("Excel文件格式(&E)..."));
    ASSERT_NE(convert->SubMenu(), nullptr);
    EXPECT_TRUE(convert->SubMenu()->actions().contains(excel));
    // AllItems includes nested items, each sub-menu item here directly after the one that opens
    // it.
    EXPECT_EQ(w.pop->AllItems().indexOf(excel), w.pop->AllItems().indexOf(convert) + 1);
    actExcel->SetEnabled(false);
    EXPECT_FALSE(excel->isEnabled());
    // actConvert has a handler and is enabled, so an entry in ran would mean that the item had run
    // it.
    convert->trigger();
    EXPECT_TRUE(w.ran.isEmpty()) << "an item with a sub-menu only opens it";
}

TEST(ActionTest, TheImageListHoldsTwentyEightDistinctImages) {
    TImageList images(nullptr);
    images.AddStandardImages();
    ASSERT_EQ(images.Count(), 28);
    QSet<QByteArray> seen;
    for (int i = 0; i < images.Count(); ++i) {
        // One fixed format makes the bytes comparable. At four bytes a pixel a row of 16 takes 64
        // bytes with no padding, so each image is 1024 bytes.
        const QImage image = images.Pixmap(i).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(16, 16)) << i;
        int painted = 0;
        // Counts the pixels with an alpha above 64 of 255; each comparison adds 0 or 1. At least
        // 20 of the 256 must be clearly painted.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                painted += qAlpha(image.pixel(x, y)) > 64;
        EXPECT_GE(painted, 20) << "image " << i << " is all but blank";
        // QByteArray copies the bytes, so the entry stays valid after image is gone at the end of
        // the pass.
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
    }
    EXPECT_EQ(seen.size(), 28) << "every image differs from the others";
    // Valid indexes run from 0 to 27; the first one past the end gives a null pixmap.
    EXPECT_TRUE(images.Pixmap(28).isNull());
}

TEST(ActionTest, AnErrorAHandlerLetsThroughIsReportedInAStopBox) {
    ActionWindow w;
    // Must exist before the click, so that the message is recorded and can be examined.
    MessageRecorder recorder;
    w.actAdd->OnExecute = [](QObject*) { throw Exception(QStringLiteral("表 tHtText 不存在")); };
    // The click comes from the user's side, where no caller could catch the exception, so it ends
    // in a message. The direct Execute at the end has a caller and passes the exception on.
    w.tbtnAdd->click();
    // Fatal, because Last needs a recorded message. Exactly one also means that the error is not
    // reported twice.
    ASSERT_EQ(recorder.Messages().size(), 1);
    EXPECT_EQ(recorder.Last().text, QStringLiteral("表 tHtText 不存在"));
    EXPECT_EQ(recorder.Last().flags, mb::ICONSTOP);
    EXPECT_THROW(w.actAdd->Execute(), Exception) << "called by code, the error goes to the caller";
}
