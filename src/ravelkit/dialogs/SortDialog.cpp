/*
 * Lets the user build a sort order by moving fields from the left list to the right one, each with
 * a direction. The items of both lists carry an index into fields_, so that list must keep its
 * order while the dialog lives. SetOrder fills the right list from an order text, and accept
 * writes the list back in the same form, "name desc" or "name" joined by commas.
 */
#include "dialogs/SortDialog.h"

#include "dialogs/DialogButtons.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Index into fields_; titles need not be unique, so the item text could not identify the field.
constexpr int kFieldRole = Qt::UserRole;
// Set on the items of the order list only; true means descending.
constexpr int kDescendingRole = Qt::UserRole + 1;

// The direction is part of the shown text, so whoever changes the role must renew the text too.
QString ItemText(const QString& title, bool descending) {
    return title + (descending ? QStringLiteral("（降序）") : QStringLiteral("（升序）"));
}
}  // namespace

SortDialog::SortDialog(QList<GridField> fields, QWidget* parent) : QDialog(parent), fields_(std::move(fields)) {
    setObjectName(QStringLiteral("SortDialog"));
    setWindowTitle(QStringLiteral("排序"));
    available_ = new QListWidget(this);
    available_->setObjectName(QStringLiteral("lstFields"));
    for (int i = 0; i < fields_.size(); ++i) {
        auto* item = new QListWidgetItem(fields_[i].Title, available_);
        item->setData(kFieldRole, i);
    }
    order_ = new QListWidget(this);
    order_->setObjectName(QStringLiteral("lstOrder"));
    connect(available_, &QListWidget::itemDoubleClicked, this, [this] { AddChosen(); });
    // Lets eventFilter see Enter before the list and the dialog's default button do.
    available_->installEventFilter(this);
    connect(order_, &QListWidget::itemDoubleClicked, this, [this] { ToggleDirection(); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(MakeButton(this, "btnAdd", QStringLiteral("加入 >"), [this] { AddChosen(); }));
    buttons->addWidget(MakeButton(this, "btnRemove", QStringLiteral("< 移出"), [this] { RemoveChosen(); }));
    buttons->addWidget(MakeButton(this, "btnDirection", QStringLiteral("升序/降序"), [this] { ToggleDirection(); }));
    buttons->addWidget(MakeButton(this, "btnUp", QStringLiteral("上移"), [this] { MoveChosen(-1); }));
    buttons->addWidget(MakeButton(this, "btnDown", QStringLiteral("下移"), [this] { MoveChosen(1); }));
    buttons->addWidget(MakeButton(this, "btnStandard", QStringLiteral("标准顺序"), [this] {
        // The same answer as OK with an empty order list. The base accept is called so that terms
        // still in the list are not written over it.
        answer_ = QStringLiteral("1|");
        QDialog::accept();
    }));
    buttons->addStretch();
    auto* fieldsCaption = new QLabel(QStringLiteral("可选字段(&F)："), this);
    fieldsCaption->setBuddy(available_);
    auto* orderCaption = new QLabel(QStringLiteral("排序顺序(&O)："), this);
    orderCaption->setBuddy(order_);
    auto* lists = new QGridLayout;
    lists->addWidget(fieldsCaption, 0, 0);
    lists->addWidget(orderCaption, 0, 2);
    lists->addWidget(available_, 1, 0);
    lists->addLayout(buttons, 1, 1);
    lists->addWidget(order_, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(OkCancelRow(this));
    // Tab reads the dialog from left to right.
    QList<QWidget*> chain{available_};
    // The lookups by name need OkCancelRow to have run already.
    for (const char* name : {"btnAdd", "btnRemove", "btnDirection", "btnUp", "btnDown", "btnStandard"})
        chain.append(findChild<QPushButton*>(QString::fromLatin1(name)));
    chain << order_ << findChild<QPushButton*>(QStringLiteral("btnOk"))
          << findChild<QPushButton*>(QStringLiteral("btnCancel"));
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    available_->setFocus();
}

void SortDialog::AddChosen() {
    QListWidgetItem* chosen = available_->currentItem();
    if (!chosen)
        return;
    AddToOrder(chosen->data(kFieldRole).toInt(), false);
}

// A field already in the order is left as it is, direction and place included, so each field
// occurs at most once. The new item becomes current, ready for the direction and move buttons.
void SortDialog::AddToOrder(int field, bool descending) {
    for (int i = 0; i < order_->count(); ++i) {
        if (order_->item(i)->data(kFieldRole).toInt() == field)
            return;
    }
    auto* item = new QListWidgetItem(ItemText(fields_[field].Title, descending), order_);
    item->setData(kFieldRole, field);
    item->setData(kDescendingRole, descending);
    order_->setCurrentItem(item);
}

// Replaces the order. Names match without regard to case, unknown ones are skipped, and the first
// mention of a field wins: "a desc,b,a" gives a descending, then b.
void SortDialog::SetOrder(const QString& order) {
    order_->clear();
    for (const QString& term : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = term.simplified().section(QLatin1Char(' '), 0, 0);
        // Everything after the first word must be exactly "desc" in any case; otherwise the term
        // counts as ascending.
        const bool descending =
            term.simplified().section(QLatin1Char(' '), 1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_[i].FieldName.compare(name, Qt::CaseInsensitive) == 0) {
                AddToOrder(i, descending);
                break;
            }
    }
}

// Enter in the field list adds the field. Returning true stops the key there; passed on, it would
// press the default button and close the dialog.
bool SortDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == available_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddChosen();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Deleting an item takes it out of its list, and with no current item the delete of a null pointer
// does nothing.
void SortDialog::RemoveChosen() { delete order_->currentItem(); }

void SortDialog::ToggleDirection() {
    QListWidgetItem* item = order_->currentItem();
    if (!item)
        return;
    const bool descending = !item->data(kDescendingRole).toBool();
    item->setData(kDescendingRole, descending);
    item->setText(ItemText(fields_[item->data(kFieldRole).toInt()].Title, descending));
}

void SortDialog::MoveChosen(int delta) {
    const int row = order_->currentRow();
    const int target = row + delta;
    // The test of row is needed besides that of target: without a current item row is -1, and
    // moving down would give the valid-looking target 0.
    if (row < 0 || target < 0 || target >= order_->count())
        return;
    // takeItem hands the item over, so it must be inserted again. The target still fits the
    // shortened list: moving a down in a, b, c leaves b, c, and inserting at 1 gives b, a, c.
    QListWidgetItem* item = order_->takeItem(row);
    order_->insertItem(target, item);
    // Keeps the moved item current, so repeated clicks carry the same field further.
    order_->setCurrentItem(item);
}

// Terms follow the list from top to bottom, the first being the main sort key: a descending above
// b gives "1|a desc,b".
void SortDialog::accept() {
    QStringList terms;
    for (int i = 0; i < order_->count(); ++i) {
        const QListWidgetItem* item = order_->item(i);
        const QString& name = fields_[item->data(kFieldRole).toInt()].FieldName;
        terms.append(item->data(kDescendingRole).toBool() ? name + QLatin1String(" desc") : name);
    }
    answer_ = QStringLiteral("1|") + terms.join(QLatin1Char(','));
    QDialog::accept();
}
