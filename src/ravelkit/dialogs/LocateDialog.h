#pragma once
// Locate: a field of the grid, a value, "区分大小写" and "部分匹配".
// OK answers "1|field|value|case|partial" with the flags "1" or "0"; Cancel answers "0".
#include "grid/GridField.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TApplication;

class LocateDialog final : public QDialog {
    Q_OBJECT
public:
    LocateDialog(TApplication* app, QList<GridField> fields, QWidget* parent = nullptr);
    QString Answer() const { return answer_; }
    void accept() override;

private:
    TApplication* app_;
    QList<GridField> fields_;
    QComboBox* field_;
    QLineEdit* value_;
    QCheckBox* matchCase_;
    QCheckBox* partial_;
    QString answer_ = QStringLiteral("0");
};
