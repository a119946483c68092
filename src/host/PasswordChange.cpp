/*
 * Tells whether an operator must change the password, and changes it. Both calls open their own
 * connection through Connect and let it go on return. Change first settles what needs no database,
 * then has OperatorCheck::Verify test the old password, and only then writes. Failures leave as
 * Exception texts, with EOldPasswordRefused kept apart so that the dialog knows which box to
 * empty.
 */
#include "PasswordChange.h"

#include "OperatorCheck.h"

#include "OperationLogRow.h"
#include "OperatorTable.h"
#include "PasswordHash.h"
#include "SuiteTransaction.h"
#include "SysTypes.h"

#include "db/TDatabase.h"
#include "text/Exception.h"

#include <memory>

namespace {

// Not the alias: the module's connection is found by the alias as its database name.
const QString kPasswordDatabase = QStringLiteral("nivoral-contract password");

std::unique_ptr<TDatabase> Connect(const HostLogin& login) {
    auto database = std::make_unique<TDatabase>();
    database->SetAliasName(login.dbAlias);
    database->SetDatabaseName(kPasswordDatabase);
    database->SetLoginPrompt(false);
    database->SetParamValue(QStringLiteral("Password"), login.dbPassword);
    try {
        database->Open();
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("无法连接数据库“%1”：%2").arg(login.dbAlias, e.Message));
    }
    return database;
}

}  // namespace

bool PasswordChange::Required(const HostLogin& login) {
    // Outside the try: Connect words its own failure, which would otherwise be wrapped again as a
    // table error.
    const std::unique_ptr<TDatabase> database = Connect(login);
    try {
        // An operator without a row gives false, not an error.
        const auto row = OperatorTable(*database).Find(login.operatorCode);
        return row && row->mustChangePassword;
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("无法读取操作员表：%1").arg(e.Message));
    }
}

void PasswordChange::Change(const HostLogin& login, const QString& oldPassword, const QString& newPassword,
                            const QString& confirmation) {
    if (oldPassword.isEmpty())
        throw EOldPasswordRefused(QStringLiteral("请输入原密码。"));
    if (newPassword.size() < PasswordHash::MinimumLength)
        throw Exception(QStringLiteral("新密码至少需要 %1 个字符。").arg(PasswordHash::MinimumLength));
    if (newPassword != confirmation)
        throw Exception(QStringLiteral("两次输入的新密码不一致。"));
    if (newPassword == oldPassword)
        throw Exception(QStringLiteral("新密码不能与原密码相同。"));
    try {
        OperatorCheck::Verify(login.dbAlias, login.dbPassword, login.operatorCode, oldPassword);
    } catch (const Exception& e) {
        // The refusals differ by text alone. Only wrong credentials concern the old password; a
        // disabled operator or an unreachable database passes through unchanged.
        if (e.Message == OperatorCheck::WrongCredentialsText())
            throw EOldPasswordRefused(QStringLiteral("原密码不正确。"));
        throw;
    }

    // Hashed before the connection opens, so no transaction stays open meanwhile.
    const QString hash = PasswordHash::Make(newPassword);
    const std::unique_ptr<TDatabase> database = Connect(login);
    try {
        SuiteTransaction transaction(*database);
        OperatorTable(*database).SetPassword(login.operatorCode, hash, false);
        // A failed log row throws past Commit, so the password is not stored without its record.
        OperationLogRow{login.operatorCode, login.operatorName, SysTypes::Contract(), QStringLiteral("修改密码"),
                        QStringLiteral("修改密码。")}
            .Insert(*database);
        transaction.Commit();
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("密码未能修改：%1").arg(e.Message));
    }
}
