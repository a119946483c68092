#pragma once
// A business-scope test (ScopeTest: seeded database, login block, module attached, MDI host
// with a message recorder) whose user "u1" also has every right of the templates, Ht01.
#include "ScopeFixture.h"

#include <QStringList>

class ReliabilityTest : public ScopeTest {
protected:
    void SetUp() override;

    // "type|position|content" of every operation-log row, in the order written.
    QStringList LogRows();
    // "code|name" of every template, in code order.
    QStringList Templates();
    // The editor's current row as "HtCode/ManaType/ManaCode/Remark".
    static QString EditedRow();
};
