#pragma once
// A fresh database of one backend with the suite's tables, reached through Qt SQL instead of
// the data layer, for running translated statements through plain QSqlQuery. SQLite lives in a temporary directory;
// PostgreSQL is a uniquely named database on the test cluster (NIVORAL_TEST_PG_*), dropped again on destruction.
#include "db/dialect/SqlTranslator.h"
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class QtSqlDatabase final {
public:
    struct Rows {
        QStringList columns;
        QList<QVariantList> values;
        int count() const { return int(values.size()); }
        // A cell as text without the padding of fixed-width columns.
        QString text(int row, int column) const;
        QStringList column(int column) const;
    };

    // Raises std::runtime_error when the database cannot be made.
    explicit QtSqlDatabase(SqlTarget target);
    ~QtSqlDatabase();
    QtSqlDatabase(const QtSqlDatabase&) = delete;
    QtSqlDatabase& operator=(const QtSqlDatabase&) = delete;

    static bool PostgresConfigured();

    SqlTarget target() const { return target_; }
    // Runs the suite's table script of this backend, split as its header says.
    void LoadSchema();
    // A statement in the suite's dialect, translated, prepared and run with its values bound
    // by position; values are looked up by parameter name without regard to case.
    // Raise std::runtime_error with the database's message.
    Rows Select(const QString& tsql, const QVariantMap& values = {});
    int Execute(const QString& tsql, const QVariantMap& values = {});

private:
    static QSqlDatabase connectPostgres(const QString& connection, const QString& database);

    SqlTarget target_;
    QString connection_;
    QString pgDatabase_;
    QTemporaryDir dir_;
};
