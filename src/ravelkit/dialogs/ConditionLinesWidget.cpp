/*
 * Builds lines of input widgets and converts them to and from ConditionLine values. Fields and
 * comparisons travel as positions: a combo box index points into fields_, values_ or operators_,
 * so those lists must keep the order in which the boxes were filled. AddLine puts both value boxes
 * into one grid cell, and ShowValueBox shows the one that suits the chosen field, from which Lines
 * then reads. Lines are added and removed only at the end, so a line's number, grid row and object
 * names stay in step.
 */
#include "dialogs/ConditionLinesWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

ConditionLinesWidget::ConditionLinesWidget(QStringList fieldCaptions, QList<CompareOperator> operators,
                                           QList<QStringList> fieldValues, QWidget* parent)
    : QWidget(parent),
      fields_(std::move(fieldCaptions)),
      values_(std::move(fieldValues)),
      operators_(std::move(operators)),
      grid_(new QGridLayout(this)) {
    grid_->setColumnStretch(3, 1);
    // An empty row far below takes the spare height and keeps the lines at the top, as long as
    // they stay above row 100.
    grid_->setRowStretch(100, 1);
}

void ConditionLinesWidget::AddLine() {
    const int i = int(rows_.size());
    auto* join = new QComboBox(this);
    join->setObjectName(QStringLiteral("cboJoin%1").arg(i));
    join->addItems({QStringLiteral("并且"), QStringLiteral("或者")});
    // The first line joins nothing: its join stays out of sight but keeps the columns aligned.
    QSizePolicy keepPlace = join->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    join->setSizePolicy(keepPlace);
    join->setVisible(i > 0);
    auto* field = new QComboBox(this);
    field->setObjectName(QStringLiteral("cboField%1").arg(i));
    field->addItems(fields_);
    auto* op = new QComboBox(this);
    op->setObjectName(QStringLiteral("cboOperator%1").arg(i));
    for (CompareOperator o : operators_)
        op->addItem(CompareOperatorCaption(o));
    auto* value = new QLineEdit(this);
    value->setObjectName(QStringLiteral("edtValue%1").arg(i));
    auto* choice = new QComboBox(this);
    choice->setObjectName(QStringLiteral("cboValue%1").arg(i));
    choice->setEditable(true);
    choice->setInsertPolicy(QComboBox::NoInsert);
    const Row row{join, field, op, value, choice};
    connect(op, &QComboBox::currentIndexChanged, value, [this, op, value, choice] {
        const bool takesValue = CompareOperatorTakesValue(operators_.value(op->currentIndex()));
        value->setEnabled(takesValue);
        choice->setEnabled(takesValue);
    });
    // The row is captured by copy: its pointers stay good when rows_ grows and moves its elements.
    connect(field, &QComboBox::currentIndexChanged, this, [this, row] { ShowValueBox(row); });
    grid_->addWidget(join, i, 0);
    grid_->addWidget(field, i, 1);
    grid_->addWidget(op, i, 2);
    grid_->addWidget(value, i, 3);
    grid_->addWidget(choice, i, 3);
    // OrderTabs walks rows_, so the row must be in it first.
    rows_.append(row);
    ShowValueBox(row);
    OrderTabs();
    (Listed(row) ? static_cast<QWidget*>(choice) : value)->setFocus();
}

// value() gives an empty list for an index out of range, so without fieldValues every field takes
// free text.
bool ConditionLinesWidget::Listed(const Row& row) const { return !values_.value(row.field->currentIndex()).isEmpty(); }

void ConditionLinesWidget::ShowValueBox(const Row& row) {
    const QStringList offered = values_.value(row.field->currentIndex());
    const bool list = Listed(row);
    if (list) {
        const QString typed = row.choice->currentText();
        row.choice->clear();
        row.choice->addItems(offered);
        // addItems selects the first entry of an emptied box, so the index is set again. With "A"
        // typed, a field offering B and A selects index 1, while one offering only C gives -1 and
        // an empty text.
        row.choice->setCurrentIndex(offered.indexOf(typed));
        row.choice->setEditText(offered.contains(typed) ? typed : QString());
    }
    row.value->setVisible(!list);
    row.choice->setVisible(list);
}

QString ConditionLinesWidget::Value(const Row& row) const {
    return Listed(row) ? row.choice->currentText() : row.value->text();
}

void ConditionLinesWidget::SetTabFollowers(QList<QWidget*> followers) {
    followers_ = std::move(followers);
    OrderTabs();
}

void ConditionLinesWidget::OrderTabs() {
    // Lines added later would otherwise come after the dialog's buttons.
    QList<QWidget*> chain;
    for (const Row& row : rows_)
        chain << row.join << row.field << row.op << row.value << row.choice;
    chain << followers_;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void ConditionLinesWidget::RemoveLastLine() {
    if (rows_.isEmpty())
        return;
    // Deleted at once, since the next AddLine reuses the same object names and grid row.
    const Row row = rows_.takeLast();
    for (QWidget* w : std::initializer_list<QWidget*>{row.join, row.field, row.op, row.value, row.choice})
        delete w;
}

void ConditionLinesWidget::Clear() {
    while (!rows_.isEmpty())
        RemoveLastLine();
}

QList<ConditionLine> ConditionLinesWidget::Lines() const {
    QList<ConditionLine> lines;
    for (const Row& row : rows_) {
        ConditionLine line;
        line.Join = row.join->currentIndex() == 1 ? ConditionJoin::Or : ConditionJoin::And;
        line.Field = row.field->currentIndex();
        line.Operator = operators_.value(row.op->currentIndex());
        line.Value = Value(row);
        lines.append(line);
    }
    return lines;
}

void ConditionLinesWidget::SetLines(const QList<ConditionLine>& lines) {
    Clear();
    for (const ConditionLine& line : lines) {
        const int op = int(operators_.indexOf(line.Operator));
        if (line.Field < 0 || line.Field >= fields_.size() || op < 0)
            continue;
        AddLine();
        const Row& row = rows_.last();
        row.join->setCurrentIndex(line.Join == ConditionJoin::Or ? 1 : 0);
        // The field goes before the value: its change makes ShowValueBox refill the choice box and
        // drop text the field does not offer.
        row.field->setCurrentIndex(line.Field);
        row.op->setCurrentIndex(op);
        row.value->setText(line.Value);
        // A value not in the list gives -1 and stays as typed text; both boxes get it, whichever
        // is shown.
        row.choice->setCurrentIndex(row.choice->findText(line.Value));
        row.choice->setEditText(line.Value);
    }
}
