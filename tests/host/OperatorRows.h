#pragma once
// Operators for sign-in tests, stored as the demo tool stores them: a crypto_pwhash_str
// hash (at the lowest cost, so the tests stay quick; the check reads the cost from the hash).
#include <QString>

class BackendDatabase;

namespace OperatorRows {
QString Hash(const QString& password);
void Add(BackendDatabase& db, const QString& code, const QString& name, const QString& rightsUserCode,
         const QString& password);
}  // namespace OperatorRows
