#pragma once
// The business-scope list as the window opens it: its fields in the window's order, the
// three calculated captions by the window's own handler, and the list statement with its
// per-row name lookups.
#include "db/TQuery.h"

#include <QStringList>
#include <memory>

class ScopeListQuery final {
public:
    // The statement's lines, standard order, no condition.
    static const QStringList& Lines();

    explicit ScopeListQuery(const QString& databaseName);
    TQuery& Query() { return *query_; }

private:
    std::unique_ptr<TQuery> query_;
};
