#pragma once
// The application's default message-box presenter: a real QMessageBox chosen from the
// Windows MB_ flags, answering the Windows ID_ code of the button pressed.
#include <QMessageBox>
#include <QString>

namespace QtMessageBox {
// MB_ICONSTOP 16 critical, MB_ICONQUESTION 32 question, MB_ICONEXCLAMATION 48 warning,
// MB_ICONINFORMATION 64 information, anything else no icon.
QMessageBox::Icon IconFor(int flags);
// MB_YESNO (4) gives Yes and No, every other button group OK.
QMessageBox::StandardButtons ButtonsFor(int flags);
// IDOK 1, IDYES 6, IDNO 7; 0 for anything else.
int ResultFor(QMessageBox::StandardButton button);
// Shows the box modal over the application's dialog owner (the window whose command raised
// it, see TApplication::DialogOwner) and waits for the answer; 0 when no
// QApplication exists to show it.
int Show(const QString& text, const QString& caption, int flags);
}
