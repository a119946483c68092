#pragma once
// A dataset over rows the test gives it, for tests that need an open dataset without a
// database. Values are texts; a column may be declared as integer.
#include "db/DbResult.h"
#include "db/TDataSet.h"

#include <QList>
#include <QStringList>
#include <memory>

class FixedRowsDataSet final : public TDataSet {
public:
    FixedRowsDataSet(QVector<DbColumn> columns, QList<QStringList> rows, QObject* owner = nullptr)
        : TDataSet(owner), columns_(std::move(columns)), rows_(std::move(rows)) {}

protected:
    std::unique_ptr<DbResult> OpenCursor() override {
        auto result = std::make_unique<DbResult>(columns_);
        for (const QStringList& row : rows_) {
            for (int c = 0; c < row.size(); ++c) {
                const QByteArray utf8 = row.at(c).toUtf8();
                result->AddCell(c, utf8.constData(), std::size_t(utf8.size()));
            }
            result->EndRow();
        }
        return result;
    }

private:
    QVector<DbColumn> columns_;
    QList<QStringList> rows_;
};
