#include "SignInLog.h"

#include "OperationLogRow.h"
#include "SysTypes.h"

#include "db/TDatabase.h"
#include "text/Exception.h"

namespace {

// Not the alias: the module's connection is found by the alias as its database name.
const QString kLogDatabase = QStringLiteral("nivoral-contract sign-in log");
const QString kPosition = QStringLiteral("系统登录");
// The log's UserCode holds six characters; the content carries the whole code typed.
constexpr int UserCodeWidth = 6;

void Write(const QString& alias, const QString& dbPassword, OperationLogRow row) {
    row.sysType = SysTypes::Contract();
    row.position = kPosition;
    try {
        TDatabase database;
        database.SetAliasName(alias);
        database.SetDatabaseName(kLogDatabase);
        database.SetLoginPrompt(false);
        database.SetParamValue(QStringLiteral("Password"), dbPassword);
        database.Open();
        row.Insert(database);
    } catch (const Exception&) {
        // See the header: nothing of the sign-in waits on its log row.
    }
}

OperationLogRow Failure(const QString& typedCode, const QString& content) {
    OperationLogRow row;
    row.userCode = typedCode.left(UserCodeWidth);
    row.content = content;
    row.logType = QStringLiteral("E");
    return row;
}

}  // namespace

void SignInLog::SignedIn(const HostLogin& login) {
    Write(login.dbAlias, login.dbPassword, {login.operatorCode, login.operatorName, {}, {}, QStringLiteral("登录。")});
}

void SignInLog::SignedOut(const HostLogin& login) {
    Write(login.dbAlias, login.dbPassword,
          {login.operatorCode, login.operatorName, {}, {}, QStringLiteral("退出登录。")});
}

void SignInLog::Refused(const QString& alias, const QString& dbPassword, const QString& typedCode) {
    Write(alias, dbPassword,
          Failure(typedCode,
                  QStringLiteral("操作员代码“%1”登录失败：代码或密码不正确，或操作员已停用。").arg(typedCode)));
}

void SignInLog::GaveUp(const QString& alias, const QString& dbPassword, const QString& typedCode, int failures) {
    Write(alias, dbPassword,
          Failure(
              typedCode,
              QStringLiteral("连续 %1 次登录失败，程序退出；最后输入的操作员代码“%2”。").arg(failures).arg(typedCode)));
}
