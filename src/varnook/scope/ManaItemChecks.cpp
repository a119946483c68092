// The rules of the business-scope rows: the captions of the coded columns, the scope types'
// lookup tables, and the checks that run whenever a row's contract number or scope code is
// given a value. The checks act on the editor that their own window has open.
#include "scope/HtManaItem.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/HtSetManaItem.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/LoginBlock.h"
#include "services/MessageBoxes.h"
#include "services/NvClass.h"
#include "services/SysLog.h"
#include "text/Exception.h"
#include "vcl/TDBEdit.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

namespace {

struct Caption {
    QLatin1StringView code;
    QString caption;
};

// Runs for every row a list reads: the tables are made once and a code is compared by its
// few characters, without decoding or allocating.
QString CaptionOf(const QString& code, std::span<const Caption> table) {
    for (const Caption& entry : table)
        if (code.size() == entry.code.size()
            && std::equal(entry.code.begin(), entry.code.end(), code.begin(),
                          [](char key, QChar c) { return c.unicode() == char16_t(static_cast<unsigned char>(key)); }))
            return entry.caption;
    return {};
}

QString ManaTypeCaption(const QString& type) {
    static const Caption table[] = {{QLatin1StringView("0"), QStringLiteral("部门")},
                                    {QLatin1StringView("1"), QStringLiteral("品类")},
                                    {QLatin1StringView("2"), QStringLiteral("品牌")},
                                    {QLatin1StringView("3"), QStringLiteral("商品")}};
    return CaptionOf(type, table);
}

QString JyModeCaption(const QString& mode) {
    static const Caption table[] = {{QLatin1StringView("0"), QStringLiteral("经销")},
                                    {QLatin1StringView("1"), QStringLiteral("代销")},
                                    {QLatin1StringView("2"), QStringLiteral("联销")}};
    return CaptionOf(mode, table);
}

QString JsCodeCaption(const QString& terms) {
    static const Caption table[] = {{QLatin1StringView("00"), QStringLiteral("先款后货")},
                                    {QLatin1StringView("01"), QStringLiteral("货到付款")},
                                    {QLatin1StringView("02"), QStringLiteral("延期付款")},
                                    {QLatin1StringView("04"), QStringLiteral("滚动付款")},
                                    {QLatin1StringView("06"), QStringLiteral("以销定付")},
                                    {QLatin1StringView("20"), QStringLiteral("保底")},
                                    {QLatin1StringView("21"), QStringLiteral("提成")},
                                    {QLatin1StringView("22"), QStringLiteral("保底提成")}};
    return CaptionOf(terms, table);
}

// The warning for a contract that may take no more scope items; empty when it may.
QString ClosedContractMessage(const QString& status) {
    static const Caption table[] = {{QLatin1StringView("3"), QStringLiteral("您录入的合同号已被解除，不能修改。")},
                                    {QLatin1StringView("4"), QStringLiteral("您录入的合同号已被终止，不能修改。")},
                                    {QLatin1StringView("5"), QStringLiteral("您录入的合同号已被注销，不能修改。")}};
    return CaptionOf(status, table);
}

void FocusBox(TfrmHtSetManaItem* dialog, TDBEdit* TfrmHtSetManaItem::*box) {
    if (dialog)
        (dialog->*box)->setFocus();
}

void AskDialogToClose(TfrmHtSetManaItem* dialog) {
    if (dialog)
        dialog->AskToClose();
}

std::unique_ptr<TQuery> CheckQuery() {
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(dbMain()->DatabaseName());
    return query;
}

}  // namespace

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

void TfrmHtManaItem::qryManaItemCalcFields(TDataSet* DataSet) {
    // Runs for every row a list shows or reads: the names are literals, not converted per call.
    const auto text = [DataSet](const QString& name) { return DataSet->FieldByName(name).AsString(); };
    DataSet->FieldByName(QStringLiteral("ManaTypeName")).SetAsString(ManaTypeCaption(text(QStringLiteral("ManaType"))));
    DataSet->FieldByName(QStringLiteral("JyModeD")).SetAsString(JyModeCaption(text(QStringLiteral("JyMode"))));
    DataSet->FieldByName(QStringLiteral("JsCodeD")).SetAsString(JsCodeCaption(text(QStringLiteral("JsCode"))));
}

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
        if (const QString closed = ClosedContractMessage(contract("HtStatus")); !closed.isEmpty()) {
            FocusBox(FEditor, &TfrmHtSetManaItem::dedtHtCode);
            ShowWarning(closed);
            AskDialogToClose(FEditor);
            return;
        }
        qryManaItem->FieldByName(QStringLiteral("HtName")).SetAsString(contract("HtName"));
        qryManaItem->FieldByName(QStringLiteral("SupCode")).SetAsString(contract("SupCode"));
        if (FEditor)
            FEditor->edtSupCode->SetText(contract("SupCode") + QLatin1Char('-') + contract("SupName"));
        qryManaItem->FieldByName(QStringLiteral("JyMode")).SetAsString(contract("JyMode"));
        qryManaItem->FieldByName(QStringLiteral("JsCode")).SetAsString(contract("JsCode"));
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Caption(), e.Message);
        ShowError(QStringLiteral("查询合同信息失败，请查看错误日志"));
    }
}

void TfrmHtManaItem::qryManaItemManaCodeChange(TField*) {
    const QString manaType = qryManaItem->FieldByName(QStringLiteral("ManaType")).AsString();
    const QString manaCode = qryManaItem->FieldByName(QStringLiteral("ManaCode")).AsString();
    if (manaCode.isEmpty())
        return;
    try {
        const auto query = CheckQuery();
        query->SQL() = ScopeStatements::ItemName(GetManaNameField(manaType), GetManaTable(manaType), GetManaCodeField(manaType));
        query->ParamByName(QStringLiteral("p_ManaCode")).SetAsString(manaCode);
        query->Open();
        if (query->IsEmpty()) {
            ShowError(QStringLiteral("编码不存在!"));
            qryManaItem->FieldByName(QStringLiteral("ManaCode")).SetAsString(QString());
            FocusBox(FEditor, &TfrmHtSetManaItem::dedtCode);
            return;
        }
        const QString manaName = query->FieldByName(QStringLiteral("ManaName")).AsString();

        query->Close();
        query->SQL() = ScopeStatements::Exists();
        query->ParamByName(QStringLiteral("HtCode"))
            .SetAsString(qryManaItem->FieldByName(QStringLiteral("HtCode")).AsString());
        query->ParamByName(QStringLiteral("ManaType")).SetAsString(manaType);
        query->ParamByName(QStringLiteral("ManaCode")).SetAsString(manaCode);
        query->Open();
        if (query->IsEmpty() || isRowBeingEdited(*query)) {
            qryManaItem->FieldByName(QStringLiteral("ManaName")).SetAsString(manaName);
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

// The stored row with the same key is the row this window's editor changes: entering its own
// code again is no duplicate, as OK's test agrees.
bool TfrmHtManaItem::isRowBeingEdited(const TQuery& Found) const {
    const TfrmHtSetManaItem* dialog = FEditor;
    if (!dialog || dialog->FOldHtCode.isEmpty())
        return false;
    const auto stored = [&Found](const char* name) { return Found.FieldByName(QLatin1String(name)).AsString(); };
    return stored("HtCode") == dialog->FOldHtCode && stored("ManaType") == dialog->FOldManaType &&
           stored("ManaCode") == dialog->FOldManaCode;
}
