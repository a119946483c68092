#include "OperatorCheck.h"

#include "PasswordHash.h"

#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParam.h"
#include "db/TQuery.h"
#include "text/Exception.h"

#include <sodium.h>

namespace {

// Not the alias: the module's connection is found by the alias as its database name.
const QString kCheckDatabase = QStringLiteral("nivoral-contract sign-in");

// Checked in place of a stored hash when there is none to check (an unknown code, a row whose
// hash is no hash), so that the answer takes as long as for a wrong password and its timing
// tells no one which codes exist: a hash of a secret no one knows, with the cost the demo
// tool gives the operators' hashes.
constexpr char kNoOperatorHash[] =
    "$argon2id$v=19$m=65536,t=2,p=1$WCtZYLzk+pZo/pZ52F5aaQ$QUKyykFinbE6ZgVTIfCBjofqFrAe3AXx+B2hhpyyIpg";

bool PasswordMatches(const QString& hash, const QString& password) {
    if (!PasswordHash::IsExact(password))
        throw Exception(OperatorCheck::InvalidPasswordText());
    if (sodium_init() < 0)
        throw Exception(QStringLiteral("密码校验库无法启动"));
    const QByteArray stored = hash.trimmed().toLatin1();
    const QByteArray secret = password.toUtf8();
    const bool usable = !stored.isEmpty() && stored.size() < crypto_pwhash_STRBYTES;
    const bool verified = crypto_pwhash_str_verify(usable ? stored.constData() : kNoOperatorHash, secret.constData(),
                                                   static_cast<unsigned long long>(secret.size()))
                          == 0;
    return usable && verified;
}

// Told as a wrong password, after the hash was checked, so a disabled code cannot be told apart.
bool Disabled(const TQuery& query) {
    const TField* forbid = query.FindField(QStringLiteral("IsForbid"));
    return forbid && !forbid->IsNull() && forbid->AsString().trimmed() != QLatin1String("0");
}

}  // namespace

QString OperatorCheck::UnknownOperatorHash() { return QString::fromLatin1(kNoOperatorHash); }

QString OperatorCheck::InvalidPasswordText() { return QStringLiteral("密码中有无法识别的字符，请重新输入。"); }

QString OperatorCheck::WrongCredentialsText() { return QStringLiteral("操作员代码或密码不正确。"); }

SignedInOperator OperatorCheck::Verify(const QString& alias, const QString& dbPassword, const QString& operatorCode,
                                       const QString& operatorPassword) {
    TDatabase database;
    database.SetAliasName(alias);
    database.SetDatabaseName(kCheckDatabase);
    database.SetLoginPrompt(false);
    database.SetParamValue(QStringLiteral("Password"), dbPassword);
    // Its failure names the alias and the cause.
    database.Open();

    TQuery query;
    query.SetDatabaseName(kCheckDatabase);
    // Every column: a table made before operators could be disabled has no IsForbid.
    query.SQL() << QStringLiteral("select * from tXtOperator") << QStringLiteral("where OperCode = :OperCode");
    query.ParamByName(QStringLiteral("OperCode")).SetAsString(operatorCode);
    try {
        query.Open();
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("无法读取操作员表：%1").arg(e.Message));
    }
    const bool known = !query.IsEmpty();
    const QString hash = known ? query.FieldByName(QStringLiteral("PassHash")).AsString() : QString();
    if (!PasswordMatches(hash, operatorPassword) || !known || Disabled(query))
        throw Exception(WrongCredentialsText());
    return {operatorCode, query.FieldByName(QStringLiteral("OperName")).AsString().trimmed(),
            query.FieldByName(QStringLiteral("RightsUserCode")).AsString().trimmed()};
}
