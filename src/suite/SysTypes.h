#pragma once
// The application codes in the operation log's SysType. One rule for every writer: the code
// of the application's row in the suite's table of applications, in capitals (the table is
// read without regard to case). The contract program, its host and its module alike, writes
// "HT"; nvadmin, the suite's system administration, writes "XT".
#include <QString>

namespace SysTypes {

inline QString Contract() { return QStringLiteral("HT"); }
inline QString Administration() { return QStringLiteral("XT"); }

}  // namespace SysTypes
