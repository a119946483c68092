/*
 * Shows the suite's message boxes: ShowMsg makes the call, and the other box functions only choose
 * its flags.
 */
#include "services/MessageBoxes.h"

#include "win/Application.h"

QString SuiteCaption() { return QStringLiteral("Nivoral商业信息管理系统"); }

int ShowMsg(const QString& Text, int Flags) {
    TApplication* app = Application();
    return app ? app->MessageBox(Text, SuiteCaption(), Flags) : 0;
}

// Without an application ShowMsg gives 0, which is not mb::IDYES, so the question then counts as
// not confirmed.
bool AskYesNo(const QString& Text) { return ShowMsg(Text, mb::YESNO | mb::ICONQUESTION) == mb::IDYES; }

int ShowInfo(const QString& Text) { return ShowMsg(Text, mb::ICONINFORMATION); }

int ShowError(const QString& Text) { return ShowMsg(Text, mb::ICONSTOP); }

int ShowWarning(const QString& Text) { return ShowMsg(Text, mb::ICONEXCLAMATION); }

int ShowNotice(const QString& Text) { return ShowMsg(Text, mb::ICONINFORMATION); }
