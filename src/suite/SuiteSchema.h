#pragma once
// The suite's table definitions for one backend, as the data layer carries them
// (":/db/<driver>/schema.sql", and upgrade.sql for the columns added since): what a
// database lacks, creating it, and dropping the suite's tables. Nothing here drops
// unless asked to by Drop.
#include "db/DbResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class TDatabase;

class SuiteSchema final {
public:
    // driverName: "sqlite" or "postgresql". Raises EDatabaseError when there is no schema for it.
    explicit SuiteSchema(const QString& driverName);

    const QStringList& Tables() const { return tables_; }
    const QStringList& Views() const { return views_; }

    // The columns of a table or view as the database has them; nullopt when there is no
    // such table. Probes with a failing statement when it is missing: not inside a
    // transaction on PostgreSQL.
    static std::optional<QVector<DbColumn>> Columns(TDatabase& database, const QString& table);
    static bool HasColumn(const QVector<DbColumn>& columns, const QString& name);
    // Creates an SQLite alias's database file when it does not exist yet (the data layer
    // opens existing files only). Raises EInOutError.
    static void PrepareDatabaseFile(const QString& aliasName);

    // The tables and views of the script that the database lacks, in script order.
    QStringList MissingTables(TDatabase& database) const;
    // The added columns ("table.column") that the database's existing tables lack.
    QStringList MissingColumns(TDatabase& database) const;
    // The script's indexes that the database's existing tables lack.
    QStringList MissingIndexes(TDatabase& database) const;
    // Creates the missing tables, views and indexes, then adds the added columns where
    // they are missing. Probes only tables that exist, so it may run inside a transaction.
    // Raises EDatabaseError.
    void Create(TDatabase& database) const;
    // Drops the suite's views and tables (with their rows).
    void Drop(TDatabase& database) const;

private:
    struct AddedColumn {
        QString table;
        QString column;
        QString statement;
    };

    QStringList statements_;
    QStringList tables_;
    QStringList views_;
    QList<AddedColumn> added_;
    QList<QPair<QString, QString>> indexes_;  // name, table
};
