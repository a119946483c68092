/*
 * Creates buttons as children of the given parent, so that findChild can reach them by name, and
 * ties their click handlers to that parent, which must therefore exist.
 */
#include "dialogs/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& text, std::function<void()> onClick) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // Qt makes a dialog's push buttons auto-default; without this, Enter could press one of them
    // instead of OK.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, parent, std::move(onClick));
    return button;
}

QHBoxLayout* OkCancelRow(QDialog* dialog) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* ok = MakeButton(dialog, "btnOk", QStringLiteral("确定"), [dialog] { dialog->accept(); });
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(MakeButton(dialog, "btnCancel", QStringLiteral("取消"), [dialog] { dialog->reject(); }));
    return row;
}
