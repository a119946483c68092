// 生成合同 from the template window: the contract picked through the grid-dialog stand-in,
// the department right, the values that are missing, the log row, the preview and what it
// saves; and the editor's placeholders (the insert menu, the warning about unknown ones).
#include "TemplatesFixture.h"
#include "testkit/DeferredDeletes.h"
#include "testkit/ModalDriver.h"

#include "StandinScript.h"

#include "templates/ContractPageView.h"
#include "templates/ContractPlaceholders.h"
#include "templates/HtContractPreview.h"
#include "templates/HtText.h"
#include "templates/HtTextSet.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TEdit.h"
#include "vcl/TMemo.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "win/Application.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The source text the window must hand to the picker, compared character for character: contracts
// of status 0, 1 or 2 are on offer.
const QString Picker = QStringLiteral("tHtContract where (HtStatus='0') or (HtStatus='1') or (HtStatus='2')");

// Drives the template window from the command to the closed preview. Open has to come before
// Generate, which works on the window that Open stored.
class GenerateContractTest : public TemplatesTest {
protected:
    void SetUp() override {
        TemplatesTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so control comes
        // back here. Without this check the inserts would run on a fixture that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each contract serves one outcome. HT0001 is complete and lies in department 0101, while
        // ua holds a right for 01 only, so using it also shows that the right reaches the
        // department below. HT0006 names supplier S999, which has no row. HT0007 lies in 02, where
        // ua has no right. The manager items pair kind 2 with a brand code and kind 3 with a goods
        // code.
        for (const char* statement : {
                 "insert into tHtSupplier (SupCode, SupName) values ('S001', '金源食品有限公司')",
                 "insert into tBmDept (DepCode, DepName) values ('01', '百货部')",
                 "insert into tBmDept (DepCode, DepName) values ('0101', '化妆品柜')",
                 "insert into tBmDept (DepCode, DepName) values ('02', '食品部')",
                 "insert into tXtRightDept (UserCode, DepCode) values ('ua', '01')",
                 "insert into tXtRightDept (UserCode, DepCode) values ('up', '01')",
                 "insert into tBmBrand (BrandCode, BrandName) values ('B01', '金源牌')",
                 "insert into tXtPlu (PluCode, PluName) values ('P001', '牙膏')",
                 // HtCode, HtName, DepCode, HtStatus, SupCode, JyMode, JsCode
                 "insert into tHtContract values ('HT0001', '百货经销合同', '0101', '1', 'S001', '0', '22')",
                 "insert into tHtContract values ('HT0006', '无供应商', '01', '0', 'S999', '0', '00')",
                 "insert into tHtContract values ('HT0007', '食品部合同', '02', '0', 'S001', '0', '01')",
                 "insert into tHtManaItem values ('2', 'HT0001', 'B01', null)",
                 "insert into tHtManaItem values ('3', 'HT0001', 'P001', '主推')",
                 // A user with every right of the templates but printing.
                 "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GP', 'no print', '0')",
                 "insert tXtUserSub (UserCode, UGrpCode) values ('up', 'GP')",
                 "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
                 " IsConvert, IsCheck, IsExtend) values ('GP', 'Ht01', '1', '1', '1', '1', '1', '0', '1', '1', '0')",
             })
            Db().Exec(QString::fromUtf8(statement));
        // The one template the tests generate from; its code A1 turns up in the expected log rows.
        // Changing its placeholders changes which values the saved files and the missing-value
        // message must show.
        AddTemplate(QStringLiteral("A1"), QStringLiteral("经销合同"),
                    QStringLiteral("合同号：{合同号}\r\n供应商：{供应商名称}\r\n{经营范围}\r\n操作员：{操作员}"));
    }
    // The hook is cleared after the base teardown, so whatever that teardown does still sees the
    // value the test left, and the next test starts without one.
    void TearDown() override {
        TemplatesTest::TearDown();
        TemplateCloseProc = nullptr;
    }

    // Waits until the window is really active, because later steps depend on focus and modal
    // windows. A window that never becomes active is reported but does not stop the test.
    TfrmHtText& Open() {
        window = OpenTemplateWindow(Application(), nullptr);
        window->Show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return *window;
    }
    // 生成合同 with the picker answering Answer; Preview runs while the preview is up, which
    // it must be exactly when Previewed.
    void Generate(const QString& answer, bool previewed,
                  const std::function<void(TfrmHtContractPreview&)>& preview = {}) {
        // Script and expected preview must both be in place before the trigger, which does not
        // come back until the modal preview is closed. A preview function passed in therefore has
        // to close the preview itself, at once or through a timer; without one the step closes it
        // here.
        StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), answer);
        ModalDriver driver;
        if (previewed)
            driver.Expect("TfrmHtContractPreview", [&](QWidget* w) {
                auto& shown = *qobject_cast<TfrmHtContractPreview*>(w);
                if (preview)
                    preview(shown);
                else
                    shown.Close();
            });
        window->actGenerate->trigger();
        EXPECT_TRUE(driver.Done());
    }
    // From the preview, one of its save buttons, with the save dialog given FileName.
    static void SaveFromPreview(ModalDriver& driver, TfrmHtContractPreview& preview, TBitBtn* button,
                                const QString& fileName) {
        // The file name is captured by value, since this step runs after the helper has returned.
        // The driver belongs to the caller for the same reason: it must live until the save dialog
        // has come and gone.
        driver.Expect("QFileDialog", [fileName](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            dialog->selectFile(fileName);
            // QFileDialog makes accept protected; through the QDialog base it is public, and the
            // virtual call still reaches the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
        // The save dialog is modal in its turn: it comes up once this step has returned.
        QTimer::singleShot(0, &preview, [button, p = QPointer<TfrmHtContractPreview>(&preview)] {
            // The click returns only after the save dialog is finished, so the close follows the
            // save. The guarded pointer covers a preview that went away during the click.
            button->click();
            if (p)
                p->Close();
        });
    }
    // The final "-" sends the text to standard output instead of a file. If the tool cannot be
    // started, waitForFinished returns false, the expectation fails and the result is empty.
    static QString PdfText(const QString& file) {
        QProcess run;
        run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        EXPECT_TRUE(run.waitForFinished(-1));
        return QString::fromUtf8(run.readAllStandardOutput());
    }
    // Reads the count from the line that starts with "Pages:", six characters: "Pages:   4" leaves
    // "   4", trimmed to 4. Without such a line the answer is -1, which matches no real page
    // count.
    static int PdfPages(const QString& file) {
        QProcess run;
        run.start(QStringLiteral("pdfinfo"), {file});
        EXPECT_TRUE(run.waitForFinished(-1));
        for (const QString& line : QString::fromUtf8(run.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QStringLiteral("Pages:")))
                return line.mid(6).trimmed().toInt();
        return -1;
    }
    // An ODT file is a zip archive whose text is in content.xml. The result is the raw XML, so a
    // search finds a value only where markup does not split it.
    static QString OdtContent(const QString& file) {
        QProcess run;
        run.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('content.xml').decode())"),
             file});
        EXPECT_TRUE(run.waitForFinished(-1));
        return QString::fromUtf8(run.readAllStandardOutput());
    }
    // Takes source, fields and titles, entries 1 to 3, and leaves out the application address and
    // the trailing number. If the picker was not called exactly once, the list has a single entry
    // and this returns an empty one, so a comparison fails.
    QStringList PickerArgs() { return StandinScript::ArgsOfOnly(QStringLiteral("xtShowSelectGrid")).mid(1, 3); }
};

TEST_P(GenerateContractTest, TheCommandFollowsThePopUpMenuBehindASeparatorAndNeedsThePrintRight) {
    TfrmHtText& w = Open();
    const QList<QAction*> items = w.popBaseB->actions();
    // The size is asserted first because the next line indexes the last but one entry.
    ASSERT_GE(items.size(), 2);
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    EXPECT_EQ(items.last(), w.pmnGenerate);
    EXPECT_EQ(w.pmnGenerate->text(), QStringLiteral("生成合同(&T) ..."));
    EXPECT_EQ(w.actGenerate->Category(), QStringLiteral("Operate"));
    // Freed before the loop, where each case signs in as another user and opens a window of its
    // own.
    w.Free();

    // The command needs both the print right and a template row: up has every right but printing
    // and gets it disabled, and so does ua once the table is empty. The case without rows must
    // stay last, since the deleted templates are not put back.
    const struct {
        const char* user;
        bool rows;
        bool enabled;
    } cases[] = {
        {"ua", true, true}, {"ui", true, true}, {"up", true, false}, {"un", true, false}, {"ua", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.rows ? " with rows" : " without rows"));
        if (!c.rows)
            Db().Exec(QStringLiteral("delete from tHtText"));
        SignInAs(QString::fromLatin1(c.user));
        TfrmHtText& shown = Open();
        EXPECT_EQ(shown.actGenerate->Enabled(), c.enabled);
        EXPECT_EQ(shown.pmnGenerate->isEnabled(), c.enabled);
        shown.Free();
    }
}

TEST_P(GenerateContractTest, APickedContractIsPreviewedAndLoggedOnce) {
    TfrmHtText& w = Open();
    int pages = 0;
    // The code after the bar is the contract picked. The page count is copied out because the
    // preview is closed by the time Generate returns.
    Generate(QStringLiteral("1|HT0001"), true, [&](TfrmHtContractPreview& preview) {
        EXPECT_EQ(preview.Caption(), QStringLiteral("合同预览"));
        pages = preview.pgvContract->PageCount();
        EXPECT_EQ(preview.lblPage->text(), QStringLiteral("第 1 页，共 %1 页").arg(pages));
        preview.Close();
    });
    EXPECT_GE(pages, 1);
    EXPECT_EQ(PickerArgs(),
              (QStringList{Picker, QStringLiteral("HtCode|HtName"), QStringLiteral("合同编码|合同名称")}));
    EXPECT_EQ(boxes->Texts(), QStringList());
    EXPECT_EQ(LogRows().last(), QStringLiteral("合同范本设置|生成合同 HT0001 A1|P"));
    // Looking at the last row alone would miss a second, identical row written before it.
    EXPECT_EQ(LogRows().count(QStringLiteral("合同范本设置|生成合同 HT0001 A1|P")), 1);
    EXPECT_TRUE(w.isVisible());
}

// HT0007 exists but lies in a department ua has no right for, HT9999 does not exist, and an answer
// without a contract code ends silently. No case registers a preview step.
TEST_P(GenerateContractTest, AContractThatMayNotBeUsedIsToldAndNothingIsGenerated) {
    const struct {
        const char* answer;
        QString told;
    } cases[] = {
        {"1|HT0007", QStringLiteral("您对此合同没有部门权限，请重新录入或选择。")},
        {"1|HT9999", QStringLiteral("此合同号不存在，请重新录入或选择")},
        {"1", QString()},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Drops the previous case's answer and recorded calls; Generate then sets the new answer,
        // so the order matters.
        StandinScript::Reset();
        boxes->Clear();
        Generate(QString::fromLatin1(c.answer), false);
        EXPECT_EQ(boxes->Texts(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
    }
    // Checked once after the loop, as the log gathers the rows of all three cases.
    for (const QString& row : LogRows())
        EXPECT_FALSE(row.contains(QStringLiteral("生成合同"))) << row.toStdString();
}

TEST_P(GenerateContractTest, MissingValuesAreToldInOneMessageBeforeThePreview) {
    Open();
    // The supplier code S999 finds no name, so {供应商名称} stays without a value. That is a warning
    // and not a stop: the preview is still expected and the log row still written.
    Generate(QStringLiteral("1|HT0006"), true);
    // Asserted, not expected, because the lines below read the last message.
    ASSERT_EQ(boxes->Messages().size(), 1);
    EXPECT_TRUE(boxes->Last().text.startsWith(QStringLiteral("以下占位符没有取到值，已在合同中标出：")));
    EXPECT_TRUE(boxes->Last().text.contains(QStringLiteral("{供应商名称}"))) << boxes->Last().text.toStdString();
    EXPECT_EQ(boxes->Last().flags, mb::ICONEXCLAMATION);
    EXPECT_EQ(LogRows().last(), QStringLiteral("合同范本设置|生成合同 HT0006 A1|P"));
}

TEST_P(GenerateContractTest, ThePreviewSavesThePdfAndTheOdtWithTheContractsValues) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("合同.pdf"));
    const QString odt = dir.filePath(QStringLiteral("合同.odt"));
    // Enough goods for several pages, which the preview shows as the file has them.
    for (int i = 0; i < 150; ++i) {
        // Pads to three digits, so 7 becomes G007 and the codes run from G000 to G149.
        const QString code = QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
        Db().Exec(QStringLiteral("insert into tXtPlu (PluCode, PluName) values ('%1', '货品%1')").arg(code));
        Db().Exec(QStringLiteral("insert into tHtManaItem values ('3', 'HT0001', '%1', null)").arg(code));
    }
    Open();
    // A second driver, apart from the one inside Generate: the save dialog opens while the preview
    // step is that driver's business. It is reused for both saves and asked after each whether its
    // step was done.
    ModalDriver files;
    int shown = 0;
    Generate(QStringLiteral("1|HT0001"), true, [&](TfrmHtContractPreview& preview) {
        shown = preview.pgvContract->PageCount();
        SaveFromPreview(files, preview, preview.bbtnSavePdf, pdf);
    });
    EXPECT_TRUE(files.Done());
    // More than two pages proves the goods really spilled over, so the comparison with the file
    // below is not one page against one page.
    EXPECT_GT(shown, 2);
    EXPECT_EQ(PdfPages(pdf), shown);
    // The first preview was closed after its save, so the contract is generated afresh for the
    // ODT.
    Generate(QStringLiteral("1|HT0001"), true,
             [&](TfrmHtContractPreview& preview) { SaveFromPreview(files, preview, preview.bbtnSaveOdt, odt); });
    EXPECT_TRUE(files.Done());
    // Exactly these two boxes, in this order; a message about missing values for HT0001 would fail
    // here too.
    EXPECT_EQ(boxes->Texts(), (QStringList{QStringLiteral("合同已保存到 ") + QDir::toNativeSeparators(pdf),
                                           QStringLiteral("合同已保存到 ") + QDir::toNativeSeparators(odt)}));
    for (const QString& text : {PdfText(pdf), OdtContent(odt)}) {
        for (const QString& value :
             {QStringLiteral("HT0001"), QStringLiteral("金源食品有限公司"), QStringLiteral("金源牌"),
              QStringLiteral("牙膏"), QStringLiteral("主推"), QStringLiteral("张三")})
            EXPECT_TRUE(text.contains(value)) << value.toStdString() << " in " << text.toStdString();
        // The filled-in number alone would not show that the placeholder itself is gone.
        EXPECT_FALSE(text.contains(QStringLiteral("{合同号}")));
    }
}

TEST_P(GenerateContractTest, ASaveThatFailsIsToldAndThePreviewStaysForAnotherTry) {
    QTemporaryDir dir;
    // The temporary folder exists but the folder inside it does not, so the save fails whatever
    // rights the test runs with.
    const QString unwritable = dir.filePath(QStringLiteral("没有的目录/合同.pdf"));
    Open();
    ModalDriver files;
    bool stillUp = false;
    Generate(QStringLiteral("1|HT0001"), true, [&](TfrmHtContractPreview& preview) {
        files.Expect("QFileDialog", [unwritable](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            dialog->selectFile(unwritable);
            static_cast<QDialog*>(dialog)->accept();
        });
        // Written out instead of using SaveFromPreview, because the state must be read between the
        // click and the close.
        QTimer::singleShot(0, &preview, [&stillUp, p = QPointer<TfrmHtContractPreview>(&preview)] {
            p->bbtnSavePdf->click();
            stillUp = p && p->isVisible();
            p->Close();
        });
    });
    EXPECT_TRUE(files.Done());
    EXPECT_TRUE(stillUp);
    ASSERT_EQ(boxes->Messages().size(), 1);
    EXPECT_TRUE(boxes->Last().text.startsWith(QStringLiteral("保存合同文件失败：")))
        << boxes->Last().text.toStdString();
    EXPECT_EQ(boxes->Last().flags, mb::ICONSTOP);
    EXPECT_FALSE(QFile::exists(unwritable));
    // The failure has to be the newest log row, marked E where a generated contract is marked P.
    EXPECT_TRUE(LogRows().last().endsWith(QStringLiteral("|E")));
}

// Opens the template editor directly, without the template window. The guarded pointer turns null
// when the editor is deleted, which is how the tests tell a closed editor from an open one.
class PlaceholderEditorTest : public TemplatesTest {
protected:
    void TearDown() override {
        // Only an editor that is still there is freed, and before the base teardown runs.
        if (editor)
            editor->Free();
        TemplatesTest::TearDown();
    }
    TfrmHtTextSet& Open(const QString& mode) {
        editor = TForm::Create<TfrmHtTextSet>(nullptr);
        frmHtTextSet = editor;
        editor->FOpenMode = mode;
        editor->edtTxtCode->SetText(QStringLiteral("A1"));
        editor->edtTxtName->SetText(QStringLiteral("经销合同"));
        editor->Show();
        QApplication::setActiveWindow(editor);
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        // When adding, code and name are set again after Show, so the test has A1 in place
        // whatever opening in that mode does to the fields.
        if (mode == TfrmHtTextSet::AddOpen) {
            editor->edtTxtCode->SetText(QStringLiteral("A1"));
            editor->edtTxtName->SetText(QStringLiteral("经销合同"));
        }
        return *editor;
    }
    QPointer<TfrmHtTextSet> editor;
};

TEST_P(PlaceholderEditorTest, AltIOpensTheKnownPlaceholdersAndEnterPutsOneAtTheCursor) {
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    ASSERT_FALSE(KnownPlaceholders().empty());
    e.memTxtContent->SetText(QStringLiteral("甲方：\r\n乙方"));
    QTextCursor cursor = e.memTxtContent->textCursor();
    // 甲方： is three characters, so the cursor stands at the end of the first line, before the line
    // break, and not at the end of the text.
    cursor.setPosition(3);
    e.memTxtContent->setTextCursor(cursor);
    e.memTxtContent->setFocus();
    EXPECT_EQ(e.mnuPlaceholders->actions().size(), qsizetype(KnownPlaceholders().size()));

    // The menu is a pop-up of its own; its keys go to it once it is up.
    QStringList offered;
    QTimer::singleShot(0, &e, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "Alt+I opened no menu";
            return;
        }
        // An entry's text starts with the placeholder; the part before the first space is kept.
        for (const QAction* entry : menu->actions())
            offered << entry->text().section(u' ', 0, 0);
        // Down moves to the first entry and Return picks it, hence the comparison with the first
        // offered placeholder.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(&e, Qt::Key_I, Qt::AltModifier);
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.first(), PlaceholderText(KnownPlaceholders().front().Name));
    EXPECT_EQ(e.memTxtContent->Text(), QStringLiteral("甲方：") + offered.first() + QStringLiteral("\r\n乙方"));
    EXPECT_EQ(e.focusWidget(), e.memTxtContent) << "the user types on after it";
    EXPECT_FALSE(e.bbtnPlaceholder->TabStop()) << "the tab order stays code, name, remark, OK, Cancel";
}

// Answering no must leave the table and the editor as they were; yes saves in spite of unknown
// names, for a new template and a changed one alike. The 0 in the last case is never used, as no
// question comes.
TEST_P(PlaceholderEditorTest, UnknownPlaceholdersAreAWarningThatTheUserMayPassOrGoBackFrom) {
    const QString known = PlaceholderText(KnownPlaceholders().front().Name);
    const struct {
        QString mode;
        QString text;
        bool warned;
        int answer;
        bool saved;
    } cases[] = {
        {TfrmHtTextSet::AddOpen, QStringLiteral("甲方：{甲方名称}，") + known, true, mb::IDNO, false},
        {TfrmHtTextSet::AddOpen, QStringLiteral("甲方：{甲方名称}，") + known, true, mb::IDYES, true},
        {TfrmHtTextSet::ModifyOpen, QStringLiteral("{乙方}{丙方}"), true, mb::IDYES, true},
        {TfrmHtTextSet::AddOpen, QStringLiteral("只有") + known, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each case starts without templates, so A1 is free to be added; the modify case then gets
        // an old text to replace.
        Db().Exec(QStringLiteral("delete from tHtText"));
        if (c.mode == TfrmHtTextSet::ModifyOpen)
            AddTemplate(QStringLiteral("A1"), QStringLiteral("经销合同"), QStringLiteral("旧文本"));
        boxes->Clear();
        // Queued before the click, because the question comes up during it.
        if (c.warned)
            boxes->Answer(c.answer);
        TfrmHtTextSet& e = Open(c.mode);
        e.memTxtContent->SetText(c.text);
        QTest::mouseClick(e.bbtnOk, Qt::LeftButton);
        const QStringList texts = boxes->Texts();
        if (c.warned) {
            ASSERT_FALSE(texts.isEmpty());
            // The first message is the warning; after a yes, others may follow it.
            const RecordedMessage warning = boxes->Messages().first();
            EXPECT_EQ(warning.flags, mb::YESNO | mb::ICONEXCLAMATION);
            for (const QString& name : UnknownPlaceholders(c.text))
                EXPECT_TRUE(warning.text.contains(PlaceholderText(name))) << name.toStdString();
            for (const PlaceholderInfo& p : KnownPlaceholders())
                EXPECT_TRUE(warning.text.contains(PlaceholderText(p.Name))) << p.Name.toStdString();
        } else {
            EXPECT_EQ(texts.size(), 1) << "only the success box";
        }
        // Compares two truths: the stored text equals the typed one exactly when the case is meant
        // to save.
        EXPECT_EQ(ContentOf(QStringLiteral("A1")) == c.text, c.saved);
        // A closed editor is deleted later through the event loop; running those deletes now lets
        // the pointer turn null before it is tested.
        RunDeferredDeletes();
        EXPECT_EQ(editor.isNull(), c.saved) << "going back keeps the editor open";
        if (editor) {
            EXPECT_EQ(QApplication::focusWidget(), editor->memTxtContent);
            // An editor left open by a no is freed here, since the next Open overwrites the
            // pointer.
            editor->Free();
        }
    }
}

// TEST_P bodies run only for fixtures that are instantiated, so a further fixture class needs a
// line of its own here.
NV_INSTANTIATE_BACKENDS(GenerateContractTest);
NV_INSTANTIATE_BACKENDS(PlaceholderEditorTest);

}  // namespace
