#pragma once
// Column choice: a check per column for showing it, its place (上移 / 下移) and its width.
// Every change shows in the grid at once; "恢复默认" applies the default layout saved for
// the key; Cancel puts back the layout the grid had when the dialog opened.
#include "core/ColumnState.h"

#include <QDialog>

class QListWidget;
class QSpinBox;
class TDBGridEh;

class ColumnDialog final : public QDialog {
    Q_OBJECT
public:
    ColumnDialog(TDBGridEh& grid, QString key, QWidget* parent = nullptr);
    void reject() override;

private:
    void Fill();
    void ApplyList();
    void Move(int delta);
    void RestoreDefault();

    TDBGridEh& grid_;
    QString key_;
    ColumnLayout original_;
    QListWidget* list_;
    QSpinBox* width_;
    bool filling_ = false;
};
