#pragma once
// A demo database on one backend, made as a user makes it: a fresh database with an alias
// of its own (BackendDatabase, no schema), then nvdemo creating the suite's tables, the demo
// operators and a small set of demo rows.
#include "testkit/BackendDatabase.h"

#include <QString>

#include <memory>

class DemoDatabase final {
public:
    // Raises Exception with nvdemo's output when it fails.
    explicit DemoDatabase(const QString& backend);

    BackendDatabase& Db() { return *db_; }
    // The documented password of a demo operator ("0001", "0002", "0003").
    static QString OperatorPassword(const QString& code) { return QStringLiteral("Nivoral-") + code; }

private:
    std::unique_ptr<BackendDatabase> db_;
};
