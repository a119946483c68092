#pragma once
// SQLite through its C API: the alias's database file, opened read-write (never created).
#include "db/DbDriver.h"

struct sqlite3;

class SqliteDriver final : public DbDriver {
public:
    ~SqliteDriver() override;

    QString Name() const override { return QStringLiteral("sqlite"); }
    SqlTarget Target() const override { return SqlTarget::SQLite; }
    void Connect(const DbAlias& alias, const QString& password) override;
    void Disconnect() override;
    bool IsConnected() const override { return db_ != nullptr; }
    bool ConnectionLost() override { return false; }  // a file does not go away under us
    std::unique_ptr<DbResult> Select(const QString& sql, const QStringList& values,
                                     const QVector<bool>& nulls) override;
    int Execute(const QString& sql, const QStringList& values, const QVector<bool>& nulls) override;

private:
    [[noreturn]] void Raise(int code) const;

    sqlite3* db_ = nullptr;
};
