/*
 * Reads the scope items of a source contract once and feeds the chosen types of them to the base
 * batch form. readSource fills FSource, and filter copies the rows whose type is ticked into
 * SetInput, so ticking a box works on rows in memory without a new query. Rows the user drops are
 * also removed from FSource, which keeps them from returning with the next filter. FSourceHtCode
 * remembers which contract was read last and decides whether leaving the edit needs a new read.
 */
#include "scope/HtCopyManaItem.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "gridservices/GridDialogs.h"
#include "scope/ScopeBatchCheck.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/MessageBoxes.h"
#include "services/SysLog.h"
#include "text/Exception.h"
#include "vcl/TBitBtn.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSet>

#include <memory>

TfrmHtCopyManaItem::TfrmHtCopyManaItem(QObject* owner, const QString& LogPosition, const QString& SourceHtCode)
    : ScopeBatchForm(owner, QStringLiteral("复制合同经营范围"), LogPosition) {
    SetName(QStringLiteral("frmHtCopyManaItem"));
    lblHtCode->SetCaption(QStringLiteral("复制到合同(&H)："));

    lblSource = new TLabel(this, QStringLiteral("lblSource"), QStringLiteral("源合同(&S)："));
    edtSource = new TEdit(this, QStringLiteral("edtSource"));
    edtSource->setMaxLength(10);
    edtSource->setFixedWidth(120);
    lblSource->setBuddy(edtSource);
    edtSource->OnExit = [this](QObject* Sender) { edtSourceExit(Sender); };
    bbtnSource = new TBitBtn(this, QStringLiteral("bbtnSource"), QStringLiteral("…"));
    bbtnSource->setFixedSize(22, 21);
    bbtnSource->SetTabStop(false);
    bbtnSource->OnClick = [this](QObject* Sender) { bbtnSourceClick(Sender); };
    auto* source = new QHBoxLayout;
    source->setSpacing(2);
    source->addWidget(edtSource);
    source->addWidget(bbtnSource);
    source->addStretch(1);
    // The source comes first, above the target of the base dialog.
    auto* grid = Inputs();
    // The target's item is looked up before its cell is cleared. removeItem takes it out without
    // deleting it, so the same item can be placed again in row 1.
    auto* target = grid->itemAtPosition(0, 1);
    grid->removeWidget(lblHtCode);
    grid->removeItem(target);
    grid->addWidget(lblSource, 0, 0, Qt::AlignRight);
    grid->addLayout(source, 0, 1);
    grid->addWidget(lblHtCode, 1, 0, Qt::AlignRight);
    grid->addItem(target, 1, 1);

    lblTypes = new TLabel(this, QStringLiteral("lblTypes"), QStringLiteral("复制类型："));
    auto* types = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("部门(&0)"), QStringLiteral("品类(&1)"), QStringLiteral("品牌(&2)"),
                                QStringLiteral("商品(&3)")};
    for (int i = 0; i < 4; ++i) {
        chkTypes[i] = new QCheckBox(captions[i], this);
        chkTypes[i]->setObjectName(QStringLiteral("chkType%1").arg(i));
        // Ticked before the signal is connected; the other way round each box would run filter
        // while later boxes do not exist yet.
        chkTypes[i]->setChecked(true);
        connect(chkTypes[i], &QCheckBox::toggled, this, [this] { filter(); });
        types->addWidget(chkTypes[i]);
    }
    types->addStretch(1);
    grid->addWidget(lblTypes, 2, 0, Qt::AlignRight);
    grid->addLayout(types, 2, 1);

    setTabOrder(edtSource, edtHtCode);
    setTabOrder(edtHtCode, chkTypes[0]);
    for (int i = 0; i < 3; ++i)
        setTabOrder(chkTypes[i], chkTypes[i + 1]);
    setTabOrder(chkTypes[3], grdPreview);
    setTabOrder(grdPreview, btnDrop);
    setTabOrder(btnDrop, btnOk);
    setTabOrder(btnOk, btnCancel);

    // Done last, since reading ends in filter, which asks all four boxes. An empty source code
    // skips the read and leaves the dialog without rows.
    edtSource->SetText(SourceHtCode);
    if (!SourceHtCode.isEmpty())
        readSource(SourceHtCode);
}

// The box index equals the type digit. A type other than "0", "1" or "2" follows the goods box, so
// no row of the source is out of reach of the boxes.
bool TfrmHtCopyManaItem::typeChosen(const QString& ManaType) const {
    const int index = ManaType == QLatin1String("0")   ? 0
                      : ManaType == QLatin1String("1") ? 1
                      : ManaType == QLatin1String("2") ? 2
                                                       : 3;
    return chkTypes[index]->isChecked();
}

void TfrmHtCopyManaItem::edtSourceExit(QObject*) {
    const QString htCode = edtSource->Text().trimmed();
    // Leaving the edit without a change reads nothing, so rows dropped from the current source
    // stay dropped and the server is not asked again.
    if (htCode != FSourceHtCode)
        readSource(htCode);
}

void TfrmHtCopyManaItem::bbtnSourceClick(QObject*) {
    QString picked;
    RunSelectGrid(QStringLiteral("tHtContract"), QStringLiteral("HtCode|HtName"), QStringLiteral("合同编码|合同名称"),
                  picked);
    if (!picked.isEmpty()) {
        edtSource->SetText(picked);
        // A pick is read even when it names the contract already shown, which brings back its
        // dropped rows. readSource also records the code, so the edit's exit then finds nothing
        // new.
        readSource(picked);
    }
    edtSource->setFocus();
}

void TfrmHtCopyManaItem::readSource(const QString& HtCode) {
    FSourceHtCode = HtCode;
    // The old rows go first: with an empty code the query is skipped, and the final filter then
    // empties the input.
    FSource.clear();
    if (!HtCode.isEmpty()) {
        try {
            const auto query = std::make_unique<TQuery>();
            query->SetDatabaseName(dbMain()->DatabaseName());
            query->SQL() = ScopeStatements::ContractItems();
            query->ParamByName(QStringLiteral("HtCode")).SetAsString(HtCode);
            query->Open();
            int line = 0;
            // The columns are taken by position, so fields 0, 1 and 2 must keep the order of the
            // select list in ContractItems. Lines count from 1 in the order the query returns
            // them.
            for (query->First(); !query->Eof(); query->Next())
                FSource.push_back({query->Fields(0).AsString(),
                                   ++line,
                                   query->Fields(1).AsString(),
                                   query->Fields(2).AsString(),
                                   ScopeBatchOutcome::Add,
                                   {}});
        } catch (const Exception& e) {
            LogFailure(QStringLiteral("HT"), FLogPosition, e.Message);
            ShowError(QStringLiteral("查询出错，请查看错误日志"));
        }
        if (FSource.empty())
            ShowNotice(QStringLiteral("合同 %1 没有经营范围可以复制。").arg(HtCode));
    }
    filter();
}

// Starts from the full source each time. With ten rows, four of them goods items, clearing the
// goods box passes on six; FSource still has ten, so ticking it again restores the four.
void TfrmHtCopyManaItem::filter() {
    std::vector<ScopeBatchRow> rows;
    for (const ScopeBatchRow& row : FSource)
        if (typeChosen(row.ManaType))
            rows.push_back(row);
    SetInput(std::move(rows));
}

// A dropped row stays out when the types are chosen again.
void TfrmHtCopyManaItem::InputDropped(const std::vector<ScopeBatchRow>& Kept) {
    QSet<QString> kept;
    for (const ScopeBatchRow& row : Kept)
        kept.insert(ScopeBatchCheck::KeyOf(row.ManaType, row.Code));
    // A row missing from Kept counts as dropped only when its type is ticked. Rows of cleared
    // types never reached the input, so their absence says nothing and they must stay in the
    // source.
    std::erase_if(FSource, [&](const ScopeBatchRow& row) {
        return typeChosen(row.ManaType) && !kept.contains(ScopeBatchCheck::KeyOf(row.ManaType, row.Code));
    });
    ScopeBatchForm::InputDropped(Kept);
}

// Needs a target contract. Both codes go in through one arg call, so text in the source code
// cannot be mistaken for the target's placeholder.
QString TfrmHtCopyManaItem::LogContent(int Added) const {
    return QStringLiteral("复制经营范围 %1 条：合同 %2 到合同 %3").arg(Added).arg(FSourceHtCode, Target()->HtCode);
}
