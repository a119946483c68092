#pragma once
// The suite's message boxes. Each goes through the current application's MessageBox
// with the suite's caption; without a current application nothing is shown and the
// answer is 0.
#include <QString>

// "Nivoral商业信息管理系统"
QString SuiteCaption();

// The button code pressed: 1 OK, 6 Yes, 7 No; 0 when no box could be shown.
int ShowMsg(const QString& Text, int Flags);
// Yes and No with a question mark; true only for Yes.
bool AskYesNo(const QString& Text);
// OK with the information icon; mostly prompts to fill in a field.
int ShowInfo(const QString& Text);
// OK with the stop sign.
int ShowError(const QString& Text);
// OK with the exclamation mark.
int ShowWarning(const QString& Text);
// OK with the information icon; mostly results and refusals.
int ShowNotice(const QString& Text);
