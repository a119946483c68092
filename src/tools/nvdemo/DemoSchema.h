#pragma once
// The suite's table definitions for one backend, as the data layer carries them
// (":/db/<driver>/schema.sql"): creating what is missing, and dropping the suite's tables.
#include <QString>
#include <QStringList>

class TDatabase;

class DemoSchema final {
public:
    // driverName: "sqlite" or "postgresql". Raises EDatabaseError when there is no schema for it.
    explicit DemoSchema(const QString& driverName);

    const QStringList& Tables() const { return tables_; }
    // Creates the tables, views and indexes that are missing.
    void Create(TDatabase& database) const;
    // Drops the suite's views and tables (with their rows).
    void Drop(TDatabase& database) const;

private:
    QStringList statements_;
    QStringList tables_;
    QStringList views_;
};
