#pragma once
// The mark nvdemo leaves in a database it fills: a table of its own (no other program makes
// it) holding one row. Only a database with this mark is one nvdemo may fill again or reset;
// any other database that holds rows belongs to a shop.
class TDatabase;

class DemoMark final {
public:
    // True when the database carries the mark. Probes with a failing statement when the
    // table is missing: not inside a transaction on PostgreSQL. Raises EDatabaseError.
    static bool Present(TDatabase& database);
    // Makes the table where missing and writes the mark; inside the caller's transaction.
    static void Write(TDatabase& database);
    // Drops the mark with its table; inside the caller's transaction.
    static void Drop(TDatabase& database);
};
