#include "win/QtMessageBox.h"

#include "win/Application.h"

#include <QApplication>
#include <QMainWindow>

namespace QtMessageBox {

QMessageBox::Icon IconFor(int flags) {
    switch (flags & mb::ICONMASK) {
    case mb::ICONSTOP: return QMessageBox::Critical;
    case mb::ICONQUESTION: return QMessageBox::Question;
    case mb::ICONEXCLAMATION: return QMessageBox::Warning;
    case mb::ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsFor(int flags) {
    return (flags & mb::TYPEMASK) == mb::YESNO ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
}

int ResultFor(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok: return mb::IDOK;
    case QMessageBox::Yes: return mb::IDYES;
    case QMessageBox::No: return mb::IDNO;
    default: return 0;
    }
}

int Show(const QString& text, const QString& caption, int flags) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    QWidget* parent = Application() ? Application()->DialogOwner() : QApplication::activeWindow();
    QMessageBox box(IconFor(flags), caption, text, ButtonsFor(flags), parent);
    box.setObjectName(QStringLiteral("NvMessageBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return ResultFor(box.standardButton(box.clickedButton()));
}

}  // namespace QtMessageBox
