#pragma once
// The system account running the program, as the operation log names who made a change.
#include <QString>

namespace OsAccount {

// "alice", or "root (sudo alice)" when sudo started the program for alice.
QString Name();

}  // namespace OsAccount
