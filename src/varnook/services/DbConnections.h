#pragma once
// The module's three database connections. The attach step creates them owned by the
// application object current then; the module never frees them, they go with that owner.
// Slot 1, dbMain, is the only one configured and connected; slots 2 and 3 stay empty.
#include <QString>

class QObject;
class TDatabase;

inline constexpr int DbConnectionCount = 3;

// Creates the three connections, owned by Owner, into slots 1 to 3.
void CreateDbConnections(QObject* Owner);
// Frees the three connections again: only for an attach that is refused.
void DestroyDbConnections();
// Slot 1 to 3; nullptr outside that range, before CreateDbConnections, or once the
// owner has freed the connection.
TDatabase* DbConnection(int Slot);
// Slot 1: every statement of the module runs on its database.
TDatabase* dbMain();

// Configures Database for the alias (shared handle, no login prompt, the password as the
// "Password" parameter, DatabaseName = Alias, no kept connection) and opens it.
// The data layer's EDatabaseError passes.
void ConnectDatabase(TDatabase& Database, const QString& Alias, const QString& Password);
