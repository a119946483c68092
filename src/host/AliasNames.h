#pragma once
// The names of the entries in the alias file in force, in file order; empty when the
// file cannot be read.
#include <QStringList>

namespace AliasNames {
QStringList Read();
// The entry's driver ("sqlite", "postgresql"), or empty when there is no such entry.
QString Driver(const QString& alias);
}  // namespace AliasNames
