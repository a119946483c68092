/*
 * Gives each test its own demo database, then ends the session, deletes leftover connections and
 * drops the database, in that order.
 */
#include "DemoSessionTest.h"

#include "db/TDatabase.h"
#include "text/Exception.h"

void DemoSessionTest::SetUp() {
    ASSERT_TRUE(settings.isValid());
    NV_REQUIRE_BACKEND(GetParam());
    try {
        demo = std::make_unique<DemoDatabase>(BackendName());
    } catch (const Exception& e) {
        FAIL() << e.what();
    }
}

void DemoSessionTest::TearDown() {
    session.reset();
    for (TDatabase* d : app->findChildren<TDatabase*>(Qt::FindDirectChildrenOnly))
        delete d;
    demo.reset();
}
