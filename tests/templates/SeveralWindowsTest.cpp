// Several template windows at once, as the host's menu makes a new one at every click: each
// add, edit and delete works on the window it was started from, with an editor of its own,
// also after another window has closed and while another window's editor is still open.
#include "TemplatesFixture.h"
#include "testkit/DeferredDeletes.h"
#include "testkit/ModalDriver.h"

#include "db/TQuery.h"
#include "templates/HtText.h"
#include "templates/HtTextSet.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TEdit.h"
#include "win/Application.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

class SeveralTemplateWindowsTest : public TemplatesTest {
protected:
    void TearDown() override {
        for (const QPointer<TfrmHtText>& w : windows_)
            if (w)
                w->Free();
        TemplatesTest::TearDown();
    }

    // A window as callForm makes it, shown as the host shows it.
    TfrmHtText& Open() {
        TfrmHtText* w = OpenTemplateWindow(Application(), nullptr);
        w->Show();
        windows_ << w;
        return *w;
    }
    // Runs the window's add or edit with step driving the editor, which must be the window's own.
    static void WithEditor(TfrmHtText& w, TAction* action, const std::function<void(TfrmHtTextSet&)>& step) {
        ModalDriver driver;
        driver.Expect("TfrmHtTextSet", [&](QWidget* widget) {
            auto& editor = *qobject_cast<TfrmHtTextSet*>(widget);
            EXPECT_EQ(editor.parent(), &w) << "owned by the window it was opened from";
            EXPECT_EQ(frmHtTextSet.data(), &editor);
            step(editor);
        });
        action->trigger();
        EXPECT_TRUE(driver.Done());
    }
    static void Fill(TfrmHtTextSet& editor, const QString& code, const QString& name) {
        editor.edtTxtCode->SetText(code);
        editor.edtTxtName->SetText(name);
    }
    static void Add(TfrmHtText& w, const QString& code, const QString& name) {
        WithEditor(w, w.actAdd, [&](TfrmHtTextSet& e) {
            Fill(e, code, name);
            e.bbtnOk->click();
        });
    }
    static void Rename(TfrmHtText& w, const QString& code, const QString& name) {
        ASSERT_TRUE(GoTo(w, code)) << code.toStdString();
        WithEditor(w, w.actEdit, [&](TfrmHtTextSet& e) {
            e.edtTxtName->SetText(name);
            e.bbtnOk->click();
        });
    }
    static void Delete(TfrmHtText& w, const QString& code) {
        ASSERT_TRUE(GoTo(w, code)) << code.toStdString();
        w.actDelete->trigger();
    }
    static QString Current(const TfrmHtText& w) {
        return w.qryHtText->FieldByName(QStringLiteral("TxtCode")).AsString();
    }

private:
    static bool GoTo(TfrmHtText& w, const QString& code) {
        return w.qryHtText->Locate(QStringLiteral("TxtCode"), code, {});
    }

    QList<QPointer<TfrmHtText>> windows_;
};

TEST_P(SeveralTemplateWindowsTest, EachWindowWorksOnItsOwnListAlsoAfterTheOtherHasClosed) {
    AddTemplate(QStringLiteral("A1"), QStringLiteral("采购合同"));
    TfrmHtText& first = Open();
    QPointer<TfrmHtText> second = &Open();

    Add(first, QStringLiteral("B1"), QStringLiteral("甲窗口"));
    EXPECT_EQ(Current(first), QStringLiteral("B1"));
    EXPECT_EQ(second->qryHtText->RecordCount(), 1) << "the other window's list is left as it was";
    Add(*second, QStringLiteral("C1"), QStringLiteral("乙窗口"));
    EXPECT_EQ(Current(*second), QStringLiteral("C1"));
    Rename(first, QStringLiteral("A1"), QStringLiteral("甲改"));
    EXPECT_EQ(Current(first), QStringLiteral("A1"));
    Delete(*second, QStringLiteral("B1"));
    EXPECT_EQ(Templates(), (QStringList{QStringLiteral("A1|甲改|"), QStringLiteral("C1|乙窗口|")}));

    // The older window goes; the latest works on.
    first.Close();
    RunDeferredDeletes();
    ASSERT_TRUE(second);
    boxes->Clear();
    Add(*second, QStringLiteral("D1"), QStringLiteral("乙再增"));
    Rename(*second, QStringLiteral("C1"), QStringLiteral("乙改"));
    Delete(*second, QStringLiteral("A1"));
    EXPECT_EQ(Templates(), (QStringList{QStringLiteral("C1|乙改|"), QStringLiteral("D1|乙再增|")}));
    EXPECT_EQ(boxes->Texts(), (QStringList{QStringLiteral("新增成功！"), QStringLiteral("修改成功！"),
                                           QStringLiteral("确定要删除吗？"), QStringLiteral("删除成功！")}));
    EXPECT_EQ(second->qryHtText->RecordCount(), 2);
    second->Close();
    RunDeferredDeletes();
    EXPECT_TRUE(frmHtText.isNull());
}

TEST_P(SeveralTemplateWindowsTest, AnOpenEditorIsNeverTakenOverByAnotherWindowsAdd) {
    TfrmHtText& first = Open();
    TfrmHtText& second = Open();
    ModalDriver driver;
    driver.Expect("TfrmHtTextSet", [&](QWidget* widget) {
        const QPointer<TfrmHtTextSet> mine = qobject_cast<TfrmHtTextSet*>(widget);
        Fill(*mine, QStringLiteral("A2"), QStringLiteral("甲"));
        // A call that reaches the other window meanwhile (a queued call of the host, say)
        // runs that window's add with an editor of its own.
        WithEditor(second, second.actAdd, [&](TfrmHtTextSet& theirs) {
            EXPECT_NE(&theirs, mine.data());
            Fill(theirs, QStringLiteral("B2"), QStringLiteral("乙"));
            theirs.bbtnOk->click();
        });
        ASSERT_TRUE(mine) << "the first window's editor is still there";
        EXPECT_TRUE(mine->isVisible());
        EXPECT_EQ(frmHtTextSet.data(), mine.data()) << "the open editor is named again";
        EXPECT_EQ(mine->edtTxtCode->Text(), QStringLiteral("A2")) << "with what its user typed";
        mine->bbtnOk->click();
    });
    first.actAdd->trigger();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(Templates(), (QStringList{QStringLiteral("A2|甲|"), QStringLiteral("B2|乙|")}));
    EXPECT_EQ(boxes->Texts(), (QStringList{QStringLiteral("新增成功！"), QStringLiteral("新增成功！")}));
    EXPECT_EQ(Current(first), QStringLiteral("A2"));
    EXPECT_EQ(Current(second), QStringLiteral("B2"));
    EXPECT_TRUE(frmHtTextSet.isNull());
}

NV_INSTANTIATE_BACKENDS(SeveralTemplateWindowsTest);

}  // namespace
