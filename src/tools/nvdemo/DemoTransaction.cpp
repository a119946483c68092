#include "DemoTransaction.h"

#include "db/TDatabase.h"
#include "text/Exception.h"

DemoTransaction::DemoTransaction(TDatabase& database) : database_(database)
{
    database_.Execute(QStringLiteral("begin"), {}, {});
}

DemoTransaction::~DemoTransaction()
{
    if (!open_)
        return;
    try {
        database_.Execute(QStringLiteral("rollback"), {}, {});
    } catch (const Exception&) {
        // The failure that ended the load is the one to report.
    }
}

void DemoTransaction::Commit()
{
    open_ = false;
    database_.Execute(QStringLiteral("commit"), {}, {});
}
