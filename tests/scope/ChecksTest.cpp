/*
 * Drives the contract and code checks of the item editor and pins the message, icon and leftover
 * state of each outcome. Every test opens the list window, scripts the editor through WithEditor,
 * and reads the results back from the recorded boxes, the query's current row or the database.
 * Boxes pile up from step to step, so the loops clear them before each case. Each script ends with
 * the editor closing, either through the check itself or through a click on Close.
 */
#include "StandinScopeTest.h"

#include "db/TQuery.h"
#include "vcl/TAction.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"

#include <gtest/gtest.h>

namespace {

using ChecksTest = StandinScopeTest;

// Reads the current row through the global window pointer, so a window must be open. While the
// editor is up this is the row being added or edited, which may differ from what the database
// holds.
QString Field(const char* name) { return frmHtManaItem->qryManaItem->FieldByName(QLatin1String(name)).AsString(); }

TEST_P(ChecksTest, AContractThatMayNotBeUsedIsReportedAndTheEditorClosesWithoutSaving) {
    struct Case {
        const char* htCode;
        const char* text;
        int icon;
    };
    const Case cases[] = {
        {"HT0003", "您录入的合同号已被解除，不能修改。", mb::ICONEXCLAMATION},
        {"HT0004", "您录入的合同号已被终止，不能修改。", mb::ICONEXCLAMATION},
        {"HT0005", "您录入的合同号已被注销，不能修改。", mb::ICONEXCLAMATION},
        {"HT0007", "您对此合同没有部门权限，请重新录入或选择。", mb::ICONINFORMATION},
        {"HT0008", "您对此合同没有部门权限，请重新录入或选择。", mb::ICONINFORMATION},  // rescinded as well
    };
    TfrmHtManaItem& window = OpenWindow();
    // Taken once before the loop and compared once after it, so a write by any of the five cases
    // would show.
    const QStringList stored = StoredKeys();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.htCode);
        Boxes().Clear();
        WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
            // Type and code go in first, which leaves the contract as the only thing to object to;
            // the single box asserted below confirms that they raised none.
            Choose(dialog.cboManaType, 0);
            Enter(dialog.dedtCode, QStringLiteral("01"));
            Enter(dialog.dedtHtCode, QLatin1String(c.htCode));
            EXPECT_TRUE(dialog.CloseAsked());
            EXPECT_TRUE(dialog.isVisible()) << "the editor closes only after the check has returned";
        });
        ASSERT_EQ(Boxes().Messages().size(), 1);
        EXPECT_EQ(Boxes().Last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(Boxes().Last().flags, c.icon);
        // Still the five rows from before: the row begun by the add action is dropped, not kept as
        // a pending update.
        EXPECT_EQ(ListedKeys().size(), 5);
        EXPECT_FALSE(window.qryManaItem->UpdatesPending());
    }
    EXPECT_EQ(StoredKeys(), stored);
}

TEST_P(ChecksTest, AMissingContractOrSupplierKeepsTheEditorOpen) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        // One editor serves both numbers, so the second is typed over the first, which the failed
        // check left in the box.
        for (const char* htCode : {"HT9999", "HT0006"}) {
            SCOPED_TRACE(htCode);
            Boxes().Clear();
            Enter(dialog.dedtHtCode, QLatin1String(htCode));
            EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("此合同号不存在，请重新录入或选择")});
            EXPECT_EQ(Boxes().Last().flags, mb::ICONINFORMATION);
            EXPECT_EQ(Field("HtCode"), QLatin1String(htCode)) << "the number stays";
            EXPECT_FALSE(dialog.CloseAsked());
        }
        // Clearing the number empties the contract name without a word.
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        EXPECT_EQ(Field("HtName"), QStringLiteral("百货合同"));
        Boxes().Clear();
        Enter(dialog.dedtHtCode, QString());
        EXPECT_TRUE(Field("HtName").isEmpty());
        EXPECT_TRUE(Boxes().Messages().isEmpty());
        dialog.btnClose->click();
    });
}

TEST_P(ChecksTest, AMissingOrDuplicateCodeIsEmptiedWithItsMessage) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Choose(dialog.cboManaType, 1);
        struct Case {
            const char* code;
            const char* text;
        };
        // Both codes are checked as type 1 of HT0001, so contract and type have to be entered
        // before them. Either failure empties the box and the bound field alike.
        const Case cases[] = {
            {"B01", "编码不存在!"},        // a brand, not a category
            {"K01", "类型编码录入重复!"},  // HT0001 has it as a category already
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.code);
            Boxes().Clear();
            Enter(dialog.dedtCode, QLatin1String(c.code));
            EXPECT_EQ(Boxes().Texts(), QStringList{QString::fromUtf8(c.text)});
            EXPECT_EQ(Boxes().Last().flags, mb::ICONSTOP);
            EXPECT_TRUE(dialog.dedtCode->Text().isEmpty());
            EXPECT_TRUE(Field("ManaCode").isEmpty());
        }
        dialog.btnClose->click();
    });
}

TEST_P(ChecksTest, InEditModeAnotherStoredCodeIsStillADuplicate) {
    TfrmHtManaItem& window = OpenWindow();
    // Gives HT0001 a second code under type 0. Typing 02 into the row that holds 01 then collides
    // with another row and not with the edited row itself.
    Db().Exec(QStringLiteral("insert into tHtManaItem values ('0', 'HT0001', '02', null)"));
    window.ActRefresh->trigger();
    // HT0099 stores code 01 too, but that item is not listed, so the search lands on HT0001/0/01.
    ASSERT_TRUE(window.qryManaItem->Locate(QStringLiteral("ManaCode"), QStringLiteral("01"), {}));
    WithEditor(window.actEdit, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtCode, QStringLiteral("02"));
        EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("类型编码录入重复!")});
        EXPECT_TRUE(dialog.dedtCode->Text().isEmpty());
        dialog.btnClose->click();
    });
    EXPECT_EQ(window.qryManaItem->FieldByName(QStringLiteral("ManaCode")).AsString(), QStringLiteral("01"));
}

TEST_P(ChecksTest, ADatabaseErrorInTheContractCheckIsLoggedAndReported) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        // Dropped only once the editor is up, so that it is the contract check that runs into the
        // missing table.
        Db().Exec(QStringLiteral("drop table tHtSupplier"));
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("查询合同信息失败，请查看错误日志")});
        EXPECT_EQ(Field("HtCode"), QStringLiteral("HT0001"));
        EXPECT_FALSE(dialog.CloseAsked());
        dialog.btnClose->click();
    });
    // Joining both columns into one string lets a single comparison cover them and also proves
    // that there is exactly one error entry.
    EXPECT_EQ(Db().Column(QStringLiteral("select SysType + '|' + LogPosition from tXtSysLog where LogType='E'")),
              QStringList{QStringLiteral("HT|合同经营范围")});
}

// A TEST_P body runs only if its suite is instantiated; without this line none of the tests above
// would run.
NV_INSTANTIATE_BACKENDS(ChecksTest);

}  // namespace
