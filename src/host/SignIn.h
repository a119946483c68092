#pragma once
// One sign-in attempt: the alias must be in the alias file, the operator must pass the
// check against the operator table, and every value must fit the login block. Only a
// refused operator's row in the operation log is written here; the caller writes the block
// with the answer.
#include "HostLogin.h"

#include <QString>

struct LoginRequest {
    QString alias;
    QString operatorCode;
    QString operatorPassword;
    // What the user typed; empty means: from NIVORAL_DB_PASSWORD or the client's password file.
    QString dbPassword;
    QString inputMethodName;
};

namespace SignIn {

// Raises Exception with the text the user reads.
HostLogin Check(const LoginRequest& request);
// Logs that the sign-in dialog gave up after that many failures, the last with request.
void LogGaveUp(const LoginRequest& request, int failures);

}  // namespace SignIn
