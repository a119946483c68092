/*
 * Runs the module's attach and detach steps directly, without loading a library, once for each
 * backend. Attach() calls ModuleEntry and turns its result into an optional error text; the tests
 * then look at the state the steps share: the login block, the system table, the saved application
 * and the numbered connections. A successful attach must set up all of it, a refused one must
 * leave nothing behind, and detach must undo all but the connections.
 */
#include "testkit/BackendDatabase.h"
#include "testkit/LoginBlockFixture.h"

#include "db/TDatabase.h"
#include "services/DbConnections.h"
#include "services/LoginBlock.h"
#include "services/ModuleEntry.h"
#include "services/SysTable.h"
#include "win/Application.h"
#include "win/Library.h"

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// The attach and detach steps as the library entry runs them, on the module's own code.
class ModuleEntryTest : public BackendTest {
protected:
    void TearDown() override {
        // Detach leaves the connections alive, so they are destroyed here. FinalizeModule() may
        // follow a detach, as a repeated call does nothing.
        DestroyDbConnections();
        FinalizeModule();
        BackendTest::TearDown();
    }
    void WriteBlock(const QString& alias, const QString& password) {
        block.Write({password, alias, QStringLiteral("0012"), QStringLiteral("张三"), {}, {}});
    }
    // ModuleEntry for attach: the error text when it refused, else nothing.
    std::optional<QString> Attach() {
        const char* why = nullptr;
        if (ModuleEntry(DLL_PROCESS_ATTACH, &why) == 1)
            return std::nullopt;
        // A refusal must come with a text; the fallback below only keeps a null from being read
        // after this check has failed.
        EXPECT_NE(why, nullptr);
        return QString::fromUtf8(why ? why : "");
    }

    LoginBlockFixture block;
};

TEST_P(ModuleEntryTest, AttachConnectsTheMainConnectionAndDetachRestoresTheApplication) {
    TApplication* const host = Application();
    // The two leading blanks must be dropped: the alias expected below is the bare name.
    WriteBlock(QStringLiteral("  ") + Db().AliasName(), Db().Password());
    ASSERT_EQ(Attach(), std::nullopt);

    EXPECT_NE(LoginBlock(), nullptr);
    EXPECT_EQ(GetSysName(QStringLiteral("HT")), QStringLiteral("合同管理"));
    EXPECT_EQ(SavedApplication(), host);
    TDatabase* main = dbMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, DbConnection(1));
    EXPECT_TRUE(main->Connected());
    EXPECT_EQ(main->AliasName(), Db().AliasName());
    EXPECT_EQ(main->DatabaseName(), Db().AliasName());
    EXPECT_EQ(main->ParamValue(QStringLiteral("Password")), Db().Password());
    EXPECT_TRUE(main->HandleShared());
    EXPECT_FALSE(main->LoginPrompt());
    EXPECT_FALSE(main->KeepConnection());
    // Slots count from 1, and all of them exist after attach even though only slot 1 is connected.
    for (int slot = 1; slot <= DbConnectionCount; ++slot) {
        ASSERT_NE(DbConnection(slot), nullptr) << slot;
        EXPECT_EQ(DbConnection(slot)->parent(), host) << "owned by the application current at attach";
    }
    for (int slot : {2, 3}) {
        EXPECT_FALSE(DbConnection(slot)->Connected());
        EXPECT_TRUE(DbConnection(slot)->AliasName().isEmpty());
        EXPECT_TRUE(DbConnection(slot)->DatabaseName().isEmpty());
    }
    // The numbers just outside 1 to 3 give null.
    EXPECT_EQ(DbConnection(0), nullptr);
    EXPECT_EQ(DbConnection(4), nullptr);

    // An export makes another application current; detach brings back the one of attach.
    TApplication other;
    SetApplication(&other);
    EXPECT_EQ(ModuleEntry(DLL_PROCESS_DETACH, nullptr), 1);
    EXPECT_EQ(Application(), host);
    EXPECT_EQ(LoginBlock(), nullptr);
    EXPECT_EQ(GetSysName(QStringLiteral("HT")), QString());
    EXPECT_NE(dbMain(), nullptr) << "the connections stay with their owner";
}

TEST_P(ModuleEntryTest, AFailingAttachRefusesTheLoadAndUndoesWhatItDid) {
    struct Case {
        const char* name;
        QString alias;
        QString password;
    };
    const Case cases[] = {
        {"no alias", QString(), Db().Password()},
        {"unknown alias", QStringLiteral("nosuchalias"), Db().Password()},
        {"wrong password", Db().AliasName(), QStringLiteral("Zq9wXk3")},
    };
    TApplication* const host = Application();
    for (const Case& c : cases) {
        // The string_view makes this a comparison of text; two char pointers would be compared by
        // address.
        if (BackendName() == QLatin1String("sqlite") && c.name == std::string_view("wrong password"))
            continue;  // SQLite has no passwords
        SCOPED_TRACE(c.name);
        // Counted afresh for each case, so a connection left behind by one refusal cannot hide in
        // the next count.
        const int childrenBefore = int(host->findChildren<TDatabase*>().size());
        WriteBlock(c.alias, c.password);
        const std::optional<QString> refused = Attach();
        // Fatal, because the text is dereferenced below.
        ASSERT_TRUE(refused.has_value());
        EXPECT_FALSE(refused->isEmpty());
        // In Qt an empty string is contained in every string, so an empty password would make the
        // next check fail for no reason.
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(refused->contains(c.password)) << "the password never shows";
        }
        EXPECT_EQ(LoginBlock(), nullptr);
        EXPECT_EQ(GetSysName(QStringLiteral("HT")), QString());
        EXPECT_EQ(dbMain(), nullptr);
        EXPECT_EQ(int(host->findChildren<TDatabase*>().size()), childrenBefore);
        EXPECT_EQ(Application(), host);
    }
}

TEST_P(ModuleEntryTest, OtherReasonsAndRepeatedStepsDoNothing) {
    WriteBlock(Db().AliasName(), Db().Password());
    EXPECT_EQ(ModuleEntry(2, nullptr), 1);  // thread attach
    EXPECT_EQ(LoginBlock(), nullptr);
    ASSERT_EQ(Attach(), std::nullopt);
    // A second initialisation after attach adds nothing that needs its own release: the single
    // FinalizeModule() below is enough to close the block.
    InitializeModule();
    EXPECT_EQ(ModuleEntry(3, nullptr), 1);  // thread detach
    EXPECT_NE(LoginBlock(), nullptr);
    FinalizeModule();
    EXPECT_EQ(LoginBlock(), nullptr);
    // Finalising twice must be harmless.
    FinalizeModule();
    EXPECT_EQ(LoginBlock(), nullptr);
}

NV_INSTANTIATE_BACKENDS(ModuleEntryTest);

}  // namespace
