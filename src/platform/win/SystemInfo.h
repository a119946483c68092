#pragma once
// The few facts about the machine and the process that the suite asks the system for.
#include <QString>

namespace SystemInfo {
// The machine's network name, at most 15 characters as on Windows; empty when unreadable.
QString ComputerName();
// The process's current directory, without a trailing "/" unless it is the root.
QString CurrentDirectory();
}  // namespace SystemInfo
