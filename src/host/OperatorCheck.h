#pragma once
// Checks an operator against the suite's operator table (tXtOperator) on the alias's
// database: the code must be there, the password must match its salted slow hash
// (libsodium crypto_pwhash_str) and the operator must be in force (IsForbid "0", or no
// such column). Connects for the check only and disconnects after it.
#include <QString>

struct SignedInOperator {
    QString code;
    QString name;
    QString rightsUserCode;
};

namespace OperatorCheck {

// Raises Exception with the text the sign-in dialog shows: the database cannot be reached
// (the database layer's own words), or the password holds a broken character, or the code
// or the password is wrong, or the operator is disabled.
SignedInOperator Verify(const QString& alias, const QString& dbPassword, const QString& operatorCode,
                        const QString& operatorPassword);

// Said for a password that holds a broken character (a lone surrogate), before any hash is checked.
QString InvalidPasswordText();
// Said alike for an unknown code and a wrong password, so the answer tells no one which codes exist.
QString WrongCredentialsText();
// The hash an unknown code's password is checked against, so that its answer takes as long.
QString UnknownOperatorHash();

}  // namespace OperatorCheck
