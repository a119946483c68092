#pragma once
// Whether the signed-in operator may still change data. The administrator may disable an
// operator while a session is open; as the rights are read at use, the operator's state is
// read at each operation that writes. A database whose operators live elsewhere (no table
// tXtOperator) has nothing to check.
#include "text/Exception.h"

#include <QString>

// The operator of the login block is disabled.
class EOperatorRefused final : public Exception {
public:
    using Exception::Exception;
};

// Raises EOperatorRefused with the text the user reads; the database's own error passes.
void CheckOperatorInForce();

// For an operation that tells its failures in words of its own: false, with the reason shown
// in a stop box and logged as a failure at position (system sysType), when the operator is
// disabled. A check the database cannot answer answers true: the write meets the same
// database next and fails in the operation's own words.
bool OperatorMayWrite(const QString& sysType, const QString& position);
