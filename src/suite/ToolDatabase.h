#pragma once
// The database of an alias as the administrators' tools open it: the password from
// NIVORAL_DB_PASSWORD (never the command line), no login prompt. Raises EDatabaseError.
class QString;
class TDatabase;

void OpenToolDatabase(TDatabase& database, const QString& alias);
