#pragma once
// Whether the signed-in operator may still change data. The administrator may disable an
// operator while a session is open; as the rights are read at use, the operator's state is
// read at each operation that writes. A database whose operators live elsewhere (no table
// tXtOperator) has nothing to check.
#include <QString>

// Raises Exception with the text the user reads when the operator of the login block is
// disabled; the database's own error passes.
void CheckOperatorInForce();

// For an operation that tells its failures in words of its own: true when the operator may
// write; otherwise the reason is shown in a stop box and logged as a failure at position
// (system sysType), and the answer is false.
bool OperatorMayWrite(const QString& sysType, const QString& position);
