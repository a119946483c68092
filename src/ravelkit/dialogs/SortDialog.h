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
    // The order in force ("Field desc,Other"), shown on the right to start from.
    void SetOrder(const QString& order);

protected:
    // Enter in the field list adds the field, as a double click does, and does not close.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddChosen();
    void RemoveChosen();
    void ToggleDirection();
    void MoveChosen(int delta);
    void AddToOrder(int field, bool descending);

    QList<GridField> fields_;
    QListWidget* available_;
    QListWidget* order_;
    QString answer_ = QStringLiteral("0");
};
