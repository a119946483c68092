#include "scope/HtBatchManaItem.h"

#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace {

QString TypeCaption(const QString& type) {
    const QStringList captions {QStringLiteral("部门"), QStringLiteral("品类"), QStringLiteral("品牌"),
                                QStringLiteral("商品")};
    const int index = type.toInt();
    return index >= 0 && index < captions.size() ? captions.at(index) : QString();
}

}  // namespace

TfrmHtBatchManaItem::TfrmHtBatchManaItem(QObject* owner, const QString& LogPosition)
    : ScopeBatchForm(owner, QStringLiteral("批量增加合同经营范围"), LogPosition) {
    SetName(QStringLiteral("frmHtBatchManaItem"));

    lblManaType = new TLabel(this, QStringLiteral("lblManaType"), QStringLiteral("控制类型(&T)："));
    cboManaType = new TComboBox(this, QStringLiteral("cboManaType"));
    cboManaType->SetItems({QStringLiteral("0-部门"), QStringLiteral("1-品类"), QStringLiteral("2-品牌"),
                           QStringLiteral("3-商品")});
    // Supplier lists are mostly goods items.
    cboManaType->SetItemIndex(3);
    cboManaType->setFixedWidth(120);
    cboManaType->OnChange = [this](QObject* Sender) { cboManaTypeChange(Sender); };
    lblManaType->setBuddy(cboManaType);
    auto* type = new QHBoxLayout;
    type->addWidget(cboManaType);
    type->addStretch(1);
    Inputs()->addWidget(lblManaType, 1, 0, Qt::AlignRight);
    Inputs()->addLayout(type, 1, 1);

    lblInput = new TLabel(this, QStringLiteral("lblInput"), QStringLiteral("输入编码："));
    auto* input = new QHBoxLayout;
    input->setSpacing(6);
    input->addStretch(1);
    Inputs()->addWidget(lblInput, 2, 0, Qt::AlignRight);
    Inputs()->addLayout(input, 2, 1);

    setTabOrder(edtHtCode, cboManaType);
    setTabOrder(cboManaType, grdPreview);
    setTabOrder(grdPreview, btnDrop);
    setTabOrder(btnDrop, btnOk);
    setTabOrder(btnOk, btnCancel);
}

QString TfrmHtBatchManaItem::ManaType() const { return cboManaType->Text().section(QLatin1Char('-'), 0, 0); }

bool TfrmHtBatchManaItem::AddInput(const std::vector<ScopeInputRow>& Rows) {
    std::vector<ScopeBatchRow> rows = InputRows();
    for (ScopeBatchRow& row : ScopeBatchRowsOfType(ManaType(), Rows))
        rows.push_back(std::move(row));
    return SetInput(std::move(rows));
}

QString TfrmHtBatchManaItem::LogContent(int Added) const {
    return QStringLiteral("批量增加 %1 条：合同 %2，%3").arg(Added).arg(Target()->HtCode, TypeCaption(ManaType()));
}

// Every row takes the new type and is checked again under it.
void TfrmHtBatchManaItem::cboManaTypeChange(QObject*) {
    std::vector<ScopeBatchRow> rows = InputRows();
    for (ScopeBatchRow& row : rows)
        row.ManaType = ManaType();
    SetInput(std::move(rows));
}
