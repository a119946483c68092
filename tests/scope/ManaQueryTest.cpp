/*
 * Checks the lookup window that tells which contracts cover a code, which codes two suppliers
 * cover at once and which nobody covers. The fixture's rows use a chain of departments, 01, 0101
 * and 010101, so coverage through a parent can be told from a row's own code. The tests fill in a
 * page, click its button and compare the resulting dataset with fixed lists. Some go on to open
 * the scope list from a row or to export the page in view, and some compare StoredKeys before and
 * after to show that nothing was written.
 */
#include "ScopeFixture.h"
#include "testkit/ModalDriver.h"
#include "testkit/UserSettingsDir.h"

#include "ExportReader.h"

#include "db/TQuery.h"
#include "scope/HtManaQuery.h"
#include "scope/ScopeRowsDataSet.h"
#include "vcl/TAction.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"
#include "vcl/TPageControl.h"
#include "vcl/TTabSheet.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Adds to the shared scope data the rows the lookup needs, gives exports a temporary directory and
// closes the lookup window after each test.
class ManaQueryTest : public ScopeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        ASSERT_TRUE(files.isValid());
        ScopeTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // HT0010 is a contract of supplier S002 with department 0101, which lies below 01. The
        // rescinded HT0003 also gets department 01, so the tests can see where a contract's state
        // counts. Department 010101 has no scope row of its own and is covered through its
        // parents.
        const char* statements[] = {
            "insert into tBmDept (DepCode, DepName) values ('010101', '口红')",
            "insert into tHtContract values ('HT0010', '乙的百货', '01', '2', 'S002', '0', '00')",
            "insert into tHtManaItem values ('0', 'HT0010', '0101', '柜台')",
            "insert into tHtManaItem values ('0', 'HT0003', '01', null)",
        };
        for (const char* statement : statements)
            Db().Exec(QString::fromUtf8(statement));
    }

    void TearDown() override {
        // A test may leave the window open or end before opening it, hence the check. Closing
        // comes before the base TearDown, so the window goes while the base fixture is still set
        // up.
        if (frmHtManaQuery)
            frmHtManaQuery->Close();
        ScopeTest::TearDown();
    }

    TfrmHtManaQuery& OpenLookup() {
        TfrmHtManaQuery* window = OpenManaQueryWindow(Host(), nullptr);
        EXPECT_EQ(frmHtManaQuery, window);
        return *window;
    }

    // Fills in the lookup page as an operator would and clicks its button. The type is an index of
    // the combo box: 0 is department, 2 brand and 3 goods.
    static void List(TfrmHtManaQuery& window, int type, const QString& code, bool inForceOnly = false) {
        window.cboManaType->SetItemIndex(type);
        window.edtCode->SetText(code);
        window.chkInForce->setChecked(inForceOnly);
        window.btnList->click();
    }

    // The listed rows as the grid shows them: 合同号/状态/类型/编码/覆盖方式.
    static QStringList Listed(const TfrmHtManaQuery& window) {
        QStringList rows;
        TQuery* list = window.qryCover;
        // A query that is not open gives the same empty list as one without rows.
        if (!list->Active())
            return rows;
        const auto text = [list](const char* name) { return list->FieldByName(QLatin1String(name)).AsString(); };
        for (list->First(); !list->Eof(); list->Next())
            rows << QStringList{text("HtCode"), text("HtStatusD"), text("ManaTypeName"), text("ManaCode"),
                                text("CoverHow")}
                        .join(QLatin1Char('/'));
        // The loop moved the window's own cursor, so it goes back to the first row. A test that
        // needs another row has to call Locate after this helper.
        list->First();
        return rows;
    }

    // Filters on this window's log position, so entries written elsewhere, such as by the scope
    // list, do not show up.
    QStringList Logged() {
        return Db().Column(
            QStringLiteral("select LogContent from tXtSysLog where LogPosition='经营范围查询' order by LogTime"));
    }

    UserSettingsDir settingsDir;
    QTemporaryDir files;
};

TEST_P(ManaQueryTest, EveryRowThatCoversTheCodeIsListedWithItsContractAndHow) {
    const QStringList stored = StoredKeys();
    TfrmHtManaQuery& window = OpenLookup();
    EXPECT_EQ(window.Caption(), QStringLiteral("经营范围查询"));
    EXPECT_FALSE(window.actAdd->Visible());
    EXPECT_FALSE(window.actDelete->Visible());
    EXPECT_EQ(Logged(), QStringList{QStringLiteral("进入")});

    // 010101 begins with 01 and with 0101, so rows for either cover it, and the last part of each
    // result names the parent that does. HT0099/0/01 would match as well but has no contract.
    List(window, 0, QStringLiteral("010101"));
    EXPECT_EQ(Listed(window), (QStringList{QStringLiteral("HT0001/在执行/部门/01/上级部门 01"),
                                           QStringLiteral("HT0003/已解除/部门/01/上级部门 01"),
                                           QStringLiteral("HT0010/在执行/部门/0101/上级部门 0101")}))
        << "every contract, as the scope list lists them; a row without a contract never";
    EXPECT_EQ(window.lblRecordCount->Caption(), QStringLiteral("记录数：3"));
    window.qryCover->Locate(QStringLiteral("HtCode"), QStringLiteral("HT0010"), {});
    EXPECT_EQ(window.qryCover->FieldByName(QStringLiteral("SupName")).AsString(), QStringLiteral("供应商乙"));
    EXPECT_EQ(window.qryCover->FieldByName(QStringLiteral("Remark")).AsString().trimmed(), QStringLiteral("柜台"));

    List(window, 0, QStringLiteral("010101"), true);
    EXPECT_EQ(Listed(window), (QStringList{QStringLiteral("HT0001/在执行/部门/01/上级部门 01"),
                                           QStringLiteral("HT0010/在执行/部门/0101/上级部门 0101")}));
    // This code has a row of its own: HT0010 is now marked 本项, while HT0001 still covers it
    // through 01.
    List(window, 0, QStringLiteral("0101"), true);
    EXPECT_EQ(Listed(window), (QStringList{QStringLiteral("HT0001/在执行/部门/01/上级部门 01"),
                                           QStringLiteral("HT0010/在执行/部门/0101/本项")}));
    List(window, 3, QStringLiteral("P002"));
    EXPECT_EQ(Listed(window), QStringList{QStringLiteral("HT0003/已解除/商品/P002/本项")}) << "type 7 is goods";
    List(window, 2, QStringLiteral("B09"));
    EXPECT_TRUE(Listed(window).isEmpty());
    EXPECT_EQ(window.lblRecordCount->Caption(), QStringLiteral("记录数：0"));

    // Nothing so far may have raised a box, so the message checked below can come from the empty
    // code alone.
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
    window.edtCode->SetText(QString());
    window.btnList->click();
    EXPECT_EQ(Boxes().Last().text, QStringLiteral("请输入项目编码"));

    window.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frmHtManaQuery.isNull());
    EXPECT_EQ(Logged(), (QStringList{QStringLiteral("进入"), QStringLiteral("退出")}));
    EXPECT_EQ(StoredKeys(), stored) << "the lookup writes nothing";
}

TEST_P(ManaQueryTest, DoubleClickOrEnterOpensTheScopeListOnThatRow) {
    TfrmHtManaQuery& window = OpenLookup();
    List(window, 0, QStringLiteral("010101"));
    ASSERT_TRUE(window.qryCover->Locate(QStringLiteral("HtCode"), QStringLiteral("HT0010"), {}));
    // Calls the grid's handler directly instead of sending a mouse event, so no cell position is
    // needed.
    window.dgrdHead->OnDblClick(window.dgrdHead);
    ASSERT_FALSE(frmHtManaItem.isNull());
    // This pointer stays usable after the Enter below because the open scope window is used again
    // rather than replaced.
    TQuery* scope = frmHtManaItem->qryManaItem;
    EXPECT_EQ(scope->FieldByName(QStringLiteral("HtCode")).AsString(), QStringLiteral("HT0010"));
    EXPECT_EQ(scope->FieldByName(QStringLiteral("ManaCode")).AsString(), QStringLiteral("0101"));
    TfrmHtManaItem* opened = frmHtManaItem;

    // Enter on the grid: the same scope window, now on the other row.
    ASSERT_TRUE(window.qryCover->Locate(QStringLiteral("HtCode"), QStringLiteral("HT0001"), {}));
    window.dgrdHead->setFocus();
    QTest::keyClick(window.dgrdHead, Qt::Key_Return);
    EXPECT_EQ(frmHtManaItem.data(), opened) << "the open scope window is used";
    EXPECT_EQ(scope->FieldByName(QStringLiteral("HtCode")).AsString(), QStringLiteral("HT0001"));
    EXPECT_EQ(scope->FieldByName(QStringLiteral("ManaType")).AsString(), QStringLiteral("0"));
    EXPECT_EQ(scope->FieldByName(QStringLiteral("ManaCode")).AsString(), QStringLiteral("01"));
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ManaQueryTest, TheExportHoldsTheListedRows) {
    TfrmHtManaQuery& window = OpenLookup();
    List(window, 0, QStringLiteral("0101"));
    const QString path = files.filePath(QStringLiteral("经营范围查询.xlsx"));
    // The driver has to be set up before the trigger: the file dialog is modal, so trigger() does
    // not return until the dialog has been dealt with.
    ModalDriver save;
    save.Expect(
        "QFileDialog",
        [&path](QWidget* dialog) {
            static_cast<QFileDialog*>(dialog)->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // call through the cast still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        },
        QStringLiteral("ExportFileDialog"));
    window.actConvertToExcel->trigger();
    ASSERT_TRUE(save.Done());
    const ReadBack book = ReadExport(QStringLiteral("xlsx"), path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_FALSE(book.sheets.isEmpty());
    const QList<QStringList>& rows = book.sheets.first();
    ASSERT_EQ(rows.size(), 4) << "the titles and three rows";
    EXPECT_EQ(rows[0].mid(0, 2), (QStringList{QStringLiteral("合同号"), QStringLiteral("合同名称")}));
    EXPECT_TRUE(rows[0].contains(QStringLiteral("覆盖方式")));
    // The column is found by its title, so the check does not depend on where 覆盖方式 stands in the
    // grid.
    const int how = int(rows[0].indexOf(QStringLiteral("覆盖方式")));
    QStringList exported;
    for (int row = 1; row < rows.size(); ++row)
        exported << rows[row][0] + QLatin1Char('/') + rows[row][how];
    EXPECT_EQ(exported, (QStringList{QStringLiteral("HT0001/上级部门 01"), QStringLiteral("HT0003/上级部门 01"),
                                     QStringLiteral("HT0010/本项")}));
}

// The rows of a dataset as "a/b/c" of the given fields.
QStringList Rows(TDataSet* rows, std::initializer_list<const char*> fields) {
    QStringList listed;
    // Walks the dataset's own cursor, which is put back on the first row afterwards, as in Listed.
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QStringList cells;
        for (const char* field : fields)
            cells << rows->FieldByName(QLatin1String(field)).AsString();
        listed << cells.join(QLatin1Char('/'));
    }
    rows->First();
    return listed;
}

TEST_P(ManaQueryTest, TheOverlapPageGroupsWhatTwoSuppliersCoverAndTheGapPageWhatNobodyDoes) {
    // Another contract of the same supplier with the same goods item is no overlap.
    Db().Exec(QStringLiteral("insert into tHtManaItem values ('7', 'HT0010', 'P001', null)"));
    // Taken after the extra insert, so the comparison at the end shows just what the window itself
    // changed.
    const QStringList stored = StoredKeys();
    TfrmHtManaQuery& window = OpenLookup();
    window.PageControl1->SetActivePage(window.TabSheet2);
    window.cboOverlapType->SetItemIndex(0);
    window.btnOverlap->click();
    // 0101 has two suppliers: HT0001 covers it through 01 and HT0010 by its own row. 010101 lies
    // below both rows as well but forms no group of its own.
    EXPECT_EQ(Rows(window.mdsOverlap, {"CoverCode", "CoverName", "Suppliers", "HtCode", "SupName", "CoverHow"}),
              (QStringList{QStringLiteral("0101/化妆品柜/2/HT0001/供应商甲/上级部门 01"),
                           QStringLiteral("0101/化妆品柜/2/HT0010/供应商乙/本项")}))
        << "01 alone is one supplier's: the rescinded contract does not count";
    EXPECT_EQ(window.lblRecordCount->Caption(), QStringLiteral("记录数：2"));
    window.edtDepCode->SetText(QStringLiteral("02"));
    window.btnOverlap->click();
    EXPECT_TRUE(Rows(window.mdsOverlap, {"HtCode"}).isEmpty()) << "no contract of department 02 takes part";
    window.edtDepCode->SetText(QStringLiteral("0101"));
    window.btnOverlap->click();
    EXPECT_EQ(Rows(window.mdsOverlap, {"HtCode"}).size(), 2);
    window.cboOverlapType->SetItemIndex(3);
    window.btnOverlap->click();
    EXPECT_TRUE(Rows(window.mdsOverlap, {"HtCode"}).isEmpty()) << "P001: two contracts of one supplier";

    // A row of the overlaps opens the scope list on it.
    window.cboOverlapType->SetItemIndex(0);
    window.edtDepCode->SetText(QString());
    window.btnOverlap->click();
    ASSERT_TRUE(window.mdsOverlap->Locate(QStringLiteral("HtCode"), QStringLiteral("HT0010"), {}));
    window.dgrdOverlap->OnDblClick(window.dgrdOverlap);
    ASSERT_FALSE(frmHtManaItem.isNull());
    EXPECT_EQ(frmHtManaItem->qryManaItem->FieldByName(QStringLiteral("ManaCode")).AsString(), QStringLiteral("0101"));

    window.PageControl1->SetActivePage(window.TabSheet3);
    const auto gaps = [&window](int type) {
        window.cboGapType->SetItemIndex(type);
        window.btnGap->click();
        return Rows(window.mdsGap, {"Code", "Name"});
    };
    EXPECT_EQ(gaps(0), QStringList{QStringLiteral("02/食品部")}) << "010101 is covered through 0101";
    // HT0001 holds K01 as a category, type 1, which does not cover the brand with the same code.
    EXPECT_EQ(gaps(2), QStringList{QStringLiteral("K01/针织品牌")});
    EXPECT_EQ(gaps(3), QStringList{QStringLiteral("P002/牙刷")}) << "only a rescinded contract has P002";
    // Index 4 turns from items to contracts: the codes returned are contract numbers.
    EXPECT_EQ(gaps(4), (QStringList{QStringLiteral("HT0006/无供应商"), QStringLiteral("HT0007/食品部合同")}));
    EXPECT_EQ(window.lblRecordCount->Caption(), QStringLiteral("记录数：2"));
    EXPECT_EQ(window.ActiveGrid(), window.dgrdGap);
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(StoredKeys(), stored) << "the pages write nothing";
}

TEST_P(ManaQueryTest, ThePageInViewIsWhatTheExportWrites) {
    TfrmHtManaQuery& window = OpenLookup();
    window.PageControl1->SetActivePage(window.TabSheet2);
    window.btnOverlap->click();
    const QString path = files.filePath(QStringLiteral("经营范围重叠.xlsx"));
    ModalDriver save;
    save.Expect(
        "QFileDialog",
        [&path](QWidget* dialog) {
            static_cast<QFileDialog*>(dialog)->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        },
        QStringLiteral("ExportFileDialog"));
    window.actConvertToExcel->trigger();
    ASSERT_TRUE(save.Done());
    const ReadBack book = ReadExport(QStringLiteral("xlsx"), path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_FALSE(book.sheets.isEmpty());
    const QList<QStringList>& rows = book.sheets.first();
    ASSERT_EQ(rows.size(), 3);
    // This title tells the pages apart: the export of the lookup page starts with 合同号, so writing
    // the wrong grid would show here.
    EXPECT_EQ(rows[0].first(), QStringLiteral("重叠编码"));
    EXPECT_EQ(rows[1].first(), QStringLiteral("0101"));
    EXPECT_EQ(rows[2].first(), QStringLiteral("0101"));
}

// Runs each test above once per backend; the fixture's SetUp and its extra rows are repeated for
// each run.
NV_INSTANTIATE_BACKENDS(ManaQueryTest);

}  // namespace
