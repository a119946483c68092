#pragma once
// Filter: lines of field, comparison and value over the grid's fields. OK answers
// "1|filter" in the data set's filter grammar, "取消过滤" answers "1|" (no filter),
// Cancel answers "0".
#include "core/ConditionLine.h"
#include "grid/GridField.h"

#include <QDialog>

class ConditionLinesWidget;
class TApplication;

class FilterDialog final : public QDialog {
    Q_OBJECT
public:
    FilterDialog(TApplication* app, QList<GridField> fields, QWidget* parent = nullptr);
    QString Answer() const { return answer_; }
    void accept() override;
    // The lines of the filter in force, to start from instead of one empty line.
    void SetLines(const QList<ConditionLine>& lines);
    QList<ConditionLine> Lines() const;

private:
    TApplication* app_;
    QList<GridField> fields_;
    ConditionLinesWidget* lines_;
    QString answer_ = QStringLiteral("0");
};
