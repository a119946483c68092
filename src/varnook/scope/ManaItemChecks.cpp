// The rules of the business-scope rows: the captions of the coded columns, the scope types'
// lookup tables, and the checks that run whenever a row's contract number or scope code is
// given a value. The checks act on the editor that their own window has open.
#include "scope/HtManaItem.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/HtSetManaItem.h"
#include "scope/ScopeCaptions.h"
#include "scope/ScopeContractCheck.h"
#include "scope/ScopeCoverage.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/LoginBlock.h"
#include "services/MessageBoxes.h"
#include "services/NvClass.h"
#include "services/SysLog.h"
#include "text/Exception.h"
#include "vcl/TDBEdit.h"

#include <memory>
#include <utility>

namespace {

// The box is given as a pointer to member, so callers need no null test of their own: without an
// open editor nothing happens.
void FocusBox(TfrmHtSetManaItem* dialog, TDBEdit* TfrmHtSetManaItem::*box) {
    if (dialog)
        (dialog->*box)->setFocus();
}

void AskDialogToClose(TfrmHtSetManaItem* dialog) {
    if (dialog)
        dialog->AskToClose();
}

// Each check gets a query of its own on the main database, so that the list's query keeps its
// place and cached changes. It is freed on every way out, exceptions included.
std::unique_ptr<TQuery> CheckQuery() {
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(dbMain()->DatabaseName());
    return query;
}

}  // namespace

// This function, GetManaNameField and GetManaTable must agree for each type, as their results go
// into one statement or picker. Type "1" gives ClsCode, ClsName and tBmClass. Whatever is not "0",
// "1" or "2" is treated as goods, an empty type included.
QString TfrmHtManaItem::GetManaCodeField(const QString& Type) {
    if (Type == QLatin1String("0"))
        return QStringLiteral("DepCode");
    if (Type == QLatin1String("1"))
        return QStringLiteral("ClsCode");
    if (Type == QLatin1String("2"))
        return QStringLiteral("BrandCode");
    return QStringLiteral("PluCode");
}

QString TfrmHtManaItem::GetManaNameField(const QString& Type) {
    if (Type == QLatin1String("0"))
        return QStringLiteral("DepName");
    if (Type == QLatin1String("1"))
        return QStringLiteral("ClsName");
    if (Type == QLatin1String("2"))
        return QStringLiteral("BrandName");
    return QStringLiteral("PluName");
}

QString TfrmHtManaItem::GetManaTable(const QString& Type) {
    if (Type == QLatin1String("0"))
        return QStringLiteral("tBmDept");
    if (Type == QLatin1String("1"))
        return QStringLiteral("tBmClass");
    if (Type == QLatin1String("2"))
        return QStringLiteral("tBmBrand");
    return QStringLiteral("tXtPlu");
}

// Only the caption fields are set; the coded fields they are worked out from stay as stored.
void TfrmHtManaItem::qryManaItemCalcFields(TDataSet* DataSet) {
    // Runs for every row a list shows or reads: the names are literals, not converted per call.
    const auto text = [DataSet](const QString& name) { return DataSet->FieldByName(name).AsString(); };
    DataSet->FieldByName(QStringLiteral("ManaTypeName"))
        .SetAsString(ScopeCaptions::ManaType(text(QStringLiteral("ManaType"))));
    DataSet->FieldByName(QStringLiteral("JyModeD")).SetAsString(ScopeCaptions::JyMode(text(QStringLiteral("JyMode"))));
    DataSet->FieldByName(QStringLiteral("JsCodeD")).SetAsString(ScopeCaptions::JsCode(text(QStringLiteral("JsCode"))));
}

// The contract must exist, the user must have the right to its department, and its status must not
// be closed. The first test that fails tells the user and ends the check, so name, supplier and
// modes are copied into the row only after all three have passed.
void TfrmHtManaItem::qryManaItemHtCodeChange(TField* Sender) {
    const QString htCode = Sender->AsString();
    if (htCode.isEmpty()) {
        FocusBox(FEditor, &TfrmHtSetManaItem::dedtHtCode);
        qryManaItem->FieldByName(QStringLiteral("HtName")).SetAsString(QString());
        return;
    }
    try {
        const auto query = CheckQuery();
        query->SQL() = ScopeStatements::Contract();
        query->ParamByName(QStringLiteral("p_HtCode")).SetAsString(htCode);
        query->Open();
        const auto contract = [&query](const char* name) { return query->FieldByName(QLatin1String(name)).AsString(); };
        if (query->IsEmpty()) {
            ShowNotice(QStringLiteral("此合同号不存在，请重新录入或选择"));
            FocusBox(FEditor, &TfrmHtSetManaItem::dedtHtCode);
            return;
        }
        // The dialog closes only after this handler has returned, so the box comes first either way.
        if (!HasDeptRight(RightsUserCode(), contract("DepCode"))) {
            FocusBox(FEditor, &TfrmHtSetManaItem::dedtHtCode);
            ShowNotice(QStringLiteral("您对此合同没有部门权限，请重新录入或选择。"));
            AskDialogToClose(FEditor);
            return;
        }
        // An empty message means that the status does not rule the contract out.
        if (const QString closed = ScopeContractCheck::ClosedContractMessage(contract("HtStatus")); !closed.isEmpty()) {
            FocusBox(FEditor, &TfrmHtSetManaItem::dedtHtCode);
            ShowWarning(closed);
            AskDialogToClose(FEditor);
            return;
        }
        qryManaItem->FieldByName(QStringLiteral("HtName")).SetAsString(contract("HtName"));
        // showOthers reads this supplier from the row later, when a scope code has been entered.
        qryManaItem->FieldByName(QStringLiteral("SupCode")).SetAsString(contract("SupCode"));
        if (FEditor)
            FEditor->edtSupCode->SetText(contract("SupCode") + QLatin1Char('-') + contract("SupName"));
        // The codes are stored, not their captions; qryManaItemCalcFields turns them into the
        // texts that the editor shows.
        qryManaItem->FieldByName(QStringLiteral("JyMode")).SetAsString(contract("JyMode"));
        qryManaItem->FieldByName(QStringLiteral("JsCode")).SetAsString(contract("JsCode"));
    } catch (const Exception& e) {
        // The log gets the actual error text, while the user sees only a general message.
        LogFailure(QStringLiteral("HT"), Caption(), e.Message);
        ShowError(QStringLiteral("查询合同信息失败，请查看错误日志"));
    }
}

// A code is accepted when it exists in the table of the row's type and the contract does not hold
// it already. Type and contract are read from the row, so they should be set before the code, or
// the code is looked up under the wrong ones.
void TfrmHtManaItem::qryManaItemManaCodeChange(TField*) {
    const QString manaType = qryManaItem->FieldByName(QStringLiteral("ManaType")).AsString();
    const QString manaCode = qryManaItem->FieldByName(QStringLiteral("ManaCode")).AsString();
    // The hint belongs to the previous code and is cleared first, so that it cannot stand beside a
    // code that is empty or refused.
    if (FEditor)
        FEditor->ShowOthers(QString());
    if (manaCode.isEmpty())
        return;
    try {
        const auto query = CheckQuery();
        query->SQL() =
            ScopeStatements::ItemName(GetManaNameField(manaType), GetManaTable(manaType), GetManaCodeField(manaType));
        query->ParamByName(QStringLiteral("p_ManaCode")).SetAsString(manaCode);
        query->Open();
        if (query->IsEmpty()) {
            ShowError(QStringLiteral("编码不存在!"));
            // Emptying the field runs this handler a second time; that inner run ends at the test
            // for an empty code, so it neither queries nor reports again.
            qryManaItem->FieldByName(QStringLiteral("ManaCode")).SetAsString(QString());
            FocusBox(FEditor, &TfrmHtSetManaItem::dedtCode);
            return;
        }
        // Kept in a variable because the same query is closed and reused for the next test.
        const QString manaName = query->FieldByName(QStringLiteral("ManaName")).AsString();

        query->Close();
        query->SQL() = ScopeStatements::Exists();
        query->ParamByName(QStringLiteral("HtCode"))
            .SetAsString(qryManaItem->FieldByName(QStringLiteral("HtCode")).AsString());
        query->ParamByName(QStringLiteral("ManaType")).SetAsString(manaType);
        query->ParamByName(QStringLiteral("ManaCode")).SetAsString(manaCode);
        query->Open();
        // A stored row is no obstacle when it is the one being edited. The test for an empty
        // result comes first, since isRowBeingEdited reads the fields of a found row.
        if (query->IsEmpty() || isRowBeingEdited(*query)) {
            qryManaItem->FieldByName(QStringLiteral("ManaName")).SetAsString(manaName);
            showOthers(manaType, manaCode);
            return;
        }
        ShowError(QStringLiteral("类型编码录入重复!"));
        qryManaItem->FieldByName(QStringLiteral("ManaCode")).SetAsString(QString());
        FocusBox(FEditor, &TfrmHtSetManaItem::dedtCode);
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Caption(), e.Message);
        ShowError(QStringLiteral("查询出错，请查看错误日志"));
    }
}

// A hint only: the item is kept whoever else covers it, and a failure to look it up is
// logged and shows no line.
void TfrmHtManaItem::showOthers(const QString& ManaType, const QString& ManaCode) {
    if (!FEditor)
        return;
    try {
        // The trimmed code serves both as the search value and as the key into the result; the two
        // must be the same text for the entry to be found.
        const QString code = ManaCode.trimmed();
        // The row's own contract and supplier are passed along, so that the hint can be worked out
        // relative to them.
        const ScopeOthers others =
            ScopeCoverage::Others(ScopeCoverage::Find(ManaType, {code}).value(code),
                                  qryManaItem->FieldByName(QStringLiteral("HtCode")).AsString(),
                                  qryManaItem->FieldByName(QStringLiteral("SupCode")).AsString());
        FEditor->ShowOthers(others.Text);
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Caption(), e.Message);
    }
}

// The stored row with the same key is the row this window's editor changes: entering its own
// code again is no duplicate, as OK's test agrees.
bool TfrmHtManaItem::isRowBeingEdited(const TQuery& Found) const {
    const TfrmHtSetManaItem* dialog = FEditor;
    // An empty old contract number marks a row being added, which has no stored counterpart, so
    // whatever was found is a real duplicate.
    if (!dialog || dialog->FOldHtCode.isEmpty())
        return false;
    const auto stored = [&Found](const char* name) { return Found.FieldByName(QLatin1String(name)).AsString(); };
    // All three parts must match. If the editor opened on code 0101, finding 0101 under the same
    // contract and type is the row itself, but finding 0102 is another row.
    return stored("HtCode") == dialog->FOldHtCode && stored("ManaType") == dialog->FOldManaType
           && stored("ManaCode") == dialog->FOldManaCode;
}
