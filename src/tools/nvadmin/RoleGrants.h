#pragma once
// What a server role needs to run the contract program on the suite's database, and no
// more: select, insert, update and delete on the suite's tables, select on its views. It
// cannot create, alter or drop anything; the tables stay the administrator's.
#include <QString>
#include <QStringList>

class SuiteSchema;

namespace RoleGrants {

// Raises Exception when role is no plain role name (it goes into the statements quoted).
QStringList Statements(const SuiteSchema& schema, const QString& role);

}  // namespace RoleGrants
