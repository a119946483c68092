#pragma once
// The query-condition dialog for one query definition. OK answers "1|condition|hint"
// (an empty condition selects every row), Cancel answers "0". The lines accepted last
// come back at the next opening.
#include "core/QueryDefinition.h"

#include <QDialog>

class ConditionLinesWidget;
class TApplication;

class QueryDialog final : public QDialog {
    Q_OBJECT
public:
    QueryDialog(TApplication* app, const QueryDefinition& definition, QWidget* parent = nullptr);

    QString Answer() const { return answer_; }
    void accept() override;

private:
    TApplication* app_;
    const QueryDefinition& definition_;
    ConditionLinesWidget* lines_;
    QString answer_ = QStringLiteral("0");
};
