#pragma once
// The lines of a condition being composed: per line a join (并且 / 或者, shown from the
// second line on), a field, a comparison and a value. Children of line i are named cboJoin<i>,
// cboField<i>, cboOperator<i> and edtValue<i>; a field with a list of values takes its value
// in cboValue<i> instead, a box that offers the values and still lets the user type part of one.
#include "core/ConditionLine.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLineEdit;

class ConditionLinesWidget final : public QWidget {
    Q_OBJECT
public:
    // fieldValues: per field the values to offer, empty for a free value.
    ConditionLinesWidget(QStringList fieldCaptions, QList<CompareOperator> operators,
                         QList<QStringList> fieldValues = {}, QWidget* parent = nullptr);

    void AddLine();
    void RemoveLastLine();
    void Clear();
    int LineCount() const { return int(rows_.size()); }
    QList<ConditionLine> Lines() const;
    // Lines whose field or comparison this widget does not offer are left out.
    void SetLines(const QList<ConditionLine>& lines);
    // The widgets that Tab reaches after the last line, in order.
    void SetTabFollowers(QList<QWidget*> followers);

private:
    struct Row {
        QComboBox* join;
        QComboBox* field;
        QComboBox* op;
        QLineEdit* value;
        QComboBox* choice;
    };
    bool Listed(const Row& row) const;
    void ShowValueBox(const Row& row);
    QString Value(const Row& row) const;

    QStringList fields_;
    QList<QStringList> values_;
    QList<CompareOperator> operators_;
    QGridLayout* grid_;
    void OrderTabs();

    QList<Row> rows_;
    QList<QWidget*> followers_;
};
