#include "SuiteTransaction.h"

#include "db/TDatabase.h"
#include "text/Exception.h"

SuiteTransaction::SuiteTransaction(TDatabase& database) : database_(database) { database_.StartTransaction(); }

SuiteTransaction::~SuiteTransaction() {
    if (!open_)
        return;
    try {
        database_.Rollback();
    } catch (const Exception&) {
        // The failure that ended the work is the one to report.
    }
}

void SuiteTransaction::Commit() {
    open_ = false;
    database_.Commit();
}
