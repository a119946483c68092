#pragma once
// The database connection the module works on: the one registered under the database
// alias of the login block (the module names its main connection after it).
class TDatabase;

// Raises Exception when there is no login block or no connection of that name.
TDatabase& ModuleDatabase();
