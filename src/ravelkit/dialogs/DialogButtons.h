#pragma once
// Buttons the dialogs share: named push buttons and the OK / Cancel row.
#include <QPushButton>
#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& text, std::function<void()> onClick);
// "确定" (btnOk, default) calls accept(), "取消" (btnCancel) reject(); right-aligned.
QHBoxLayout* OkCancelRow(QDialog* dialog);
