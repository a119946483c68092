#pragma once
// Sort: the grid's data fields on the left, the chosen order on the right, each
// ascending or descending. OK answers "1|order by text" ("1|" for no order), "标准顺序"
// answers "1|" (the list's standard order), Cancel answers "0".
#include "grid/GridField.h"

#include <QDialog>

class QListWidget;

class SortDialog final : public QDialog {
    Q_OBJECT
public:
    SortDialog(QList<GridField> fields, QWidget* parent = nullptr);
    QString Answer() const { return answer_; }
    void accept() override;

private:
    void AddChosen();
    void RemoveChosen();
    void ToggleDirection();
    void MoveChosen(int delta);

    QList<GridField> fields_;
    QListWidget* available_;
    QListWidget* order_;
    QString answer_ = QStringLiteral("0");
};
