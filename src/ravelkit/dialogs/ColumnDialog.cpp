/*
 * Edits a grid's columns live. Fill copies the grid's columns into the list, where an item's row
 * is its position, its check the visibility and its data the field name and width; ApplyList turns
 * the list back into a layout for the grid. An edit reaches ApplyList through itemChanged, or from
 * Move directly. filling_ must be true while code changes the list or the width box, or half-made
 * states would be applied to the grid.
 */
#include "dialogs/ColumnDialog.h"

#include "core/LayoutStore.h"
#include "dialogs/DialogButtons.h"
#include "grid/GridLayout.h"
#include "vcl/TDBGridEh.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kFieldRole = Qt::UserRole;
constexpr int kWidthRole = Qt::UserRole + 1;
}  // namespace

ColumnDialog::ColumnDialog(TDBGridEh& grid, QString key, QWidget* parent)
    : QDialog(parent), grid_(grid), key_(std::move(key)), original_(GridLayoutOf(grid)) {
    setObjectName(QStringLiteral("ColumnDialog"));
    setWindowTitle(QStringLiteral("选择列"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstColumns"));
    width_ = new QSpinBox(this);
    width_->setObjectName(QStringLiteral("spnWidth"));
    // A narrower column shows as 8 here, but its item keeps the real width: a column of 5 stays 5
    // until the box is edited.
    width_->setRange(8, 2000);
    connect(list_, &QListWidget::itemChanged, this, [this] { ApplyList(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        // Fill and Move select rows with filling_ already true, so the former value is put back; a
        // plain false would end their guard early.
        const bool filling = std::exchange(filling_, true);
        width_->setValue(list_->item(row)->data(kWidthRole).toInt());
        filling_ = filling;
    });
    connect(width_, &QSpinBox::valueChanged, this, [this](int width) {
        if (filling_ || !list_->currentItem())
            return;
        // Changing the item's data emits itemChanged, which is how the new width reaches the grid.
        list_->currentItem()->setData(kWidthRole, width);
    });

    auto* side = new QVBoxLayout;
    side->addWidget(MakeButton(this, "btnUp", QStringLiteral("上移"), [this] { Move(-1); }));
    side->addWidget(MakeButton(this, "btnDown", QStringLiteral("下移"), [this] { Move(1); }));
    side->addWidget(MakeButton(this, "btnDefault", QStringLiteral("恢复默认"), [this] { RestoreDefault(); }));
    side->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("列宽："), width_);
    auto* body = new QHBoxLayout;
    body->addWidget(list_, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this));
    // Tab reads the dialog as it is laid out: the list, its buttons, the width, OK / Cancel.
    QList<QWidget*> chain{list_};
    for (const char* name : {"btnUp", "btnDown", "btnDefault"})
        chain.append(findChild<QPushButton*>(QString::fromLatin1(name)));
    chain << width_ << findChild<QPushButton*>(QStringLiteral("btnOk"))
          << findChild<QPushButton*>(QStringLiteral("btnCancel"));
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    Fill();
}

void ColumnDialog::Fill() {
    filling_ = true;
    const int current = list_->currentRow();
    list_->clear();
    for (int i = 0; i < grid_.ColumnCount(); ++i) {
        const TColumnEh* column = grid_.Columns(i);
        QString title = column->Title();
        title.replace(QLatin1Char('|'), QLatin1Char(' '));
        auto* item = new QListWidgetItem(title, list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(column->Visible() ? Qt::Checked : Qt::Unchecked);
        item->setData(kFieldRole, column->FieldName());
        item->setData(kWidthRole, column->Width());
    }
    // The first fill finds current at -1 and selects row 0; later ones keep the row.
    list_->setCurrentRow(qBound(0, current, list_->count() - 1));
    if (list_->currentItem())
        width_->setValue(list_->currentItem()->data(kWidthRole).toInt());
    filling_ = false;
}

void ColumnDialog::ApplyList() {
    if (filling_)
        return;
    ColumnLayout layout;
    for (int i = 0; i < list_->count(); ++i) {
        const QListWidgetItem* item = list_->item(i);
        layout.append(
            {item->data(kFieldRole).toString(), item->checkState() == Qt::Checked, item->data(kWidthRole).toInt()});
    }
    ApplyGridLayout(grid_, layout);
}

void ColumnDialog::Move(int delta) {
    const int row = list_->currentRow();
    const int target = row + delta;
    // With no row selected, row is -1 and Move(1) would give target 0, so row is tested on its
    // own.
    if (row < 0 || target < 0 || target >= list_->count())
        return;
    filling_ = true;
    QListWidgetItem* item = list_->takeItem(row);
    list_->insertItem(target, item);
    list_->setCurrentRow(target);
    filling_ = false;
    ApplyList();
}

void ColumnDialog::RestoreDefault() {
    if (const auto layout = DefaultGridLayout(grid_, key_))
        ApplyGridLayout(grid_, *layout);
    // The layout went to the grid, not to the list, so the list is read back from there.
    Fill();
}

// Escape and the window's close button also arrive here, so they undo the changes as Cancel does.
void ColumnDialog::reject() {
    ApplyGridLayout(grid_, original_);
    QDialog::reject();
}
