#pragma once
// The contract program's rows about signing in and out in the suite's operation log
// (tXtSysLog, system "HT", position "系统登录"), each written on a short connection of its
// own. A refused sign-in names the operator code typed, never the password. A row that
// cannot be written stops nothing: the sign-in's own answer is what the user needs then.
#include "HostLogin.h"

#include <QString>

namespace SignInLog {

void SignedIn(const HostLogin& login);
void SignedOut(const HostLogin& login);
// A code or password the operator table refused (type "E").
void Refused(const QString& alias, const QString& dbPassword, const QString& typedCode);
// The sign-in dialog closed itself after that many refusals in a row (type "E").
void GaveUp(const QString& alias, const QString& dbPassword, const QString& typedCode, int failures);

}  // namespace SignInLog
