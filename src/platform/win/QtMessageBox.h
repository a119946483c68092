#pragma once
// The application's default message-box presenter: a real QMessageBox chosen from the
// Windows MB_ flags, answering the Windows ID_ code of the button pressed.
#include <QMessageBox>
#include <QString>

namespace QtMessageBox {
// MB_ICONSTOP 16 critical, MB_ICONQUESTION 32 question, MB_ICONEXCLAMATION 48 warning,
// MB_ICONINFORMATION 64 information, anything else no icon.
QMessageBox::Icon IconFor(int flags);
// The button group in the low four bits: MB_OK 0, MB_OKCANCEL 1, MB_ABORTRETRYIGNORE 2,
// MB_YESNOCANCEL 3, MB_YESNO 4, MB_RETRYCANCEL 5; any other group OK.
QMessageBox::StandardButtons ButtonsFor(int flags);
// IDOK 1, IDCANCEL 2, IDABORT 3, IDRETRY 4, IDIGNORE 5, IDYES 6, IDNO 7; 0 for anything else.
int ResultFor(QMessageBox::StandardButton button);
// Shows the box modal over the application's dialog owner (the window whose command raised
// it, see TApplication::DialogOwner) and waits for the answer; 0 when no
// QApplication exists to show it. The box is wide enough for its caption in a title bar.
int Show(const QString& text, const QString& caption, int flags);
}  // namespace QtMessageBox
