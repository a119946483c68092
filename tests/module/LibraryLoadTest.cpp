// libvarnook.so as the host loads it, through the platform loader.
#include "testkit/BackendDatabase.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/MessageRecorder.h"

#include "db/TDatabase.h"
#include "text/Exception.h"
#include "vcl/TForm.h"
#include "win/Application.h"
#include "win/Library.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

namespace {

using ExportProc = TForm* (*)(TApplication*, void (*)(), intptr_t);

// The exports take a plain function pointer without any context, so the count has to be a global;
// SetUp() resets it for each test.
int closeCalls = 0;
void HostClosed() { ++closeCalls; }

const QString kLibrary = QStringLiteral("Varnook.dll");

class LibraryLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            db.emplace(QStringLiteral("sqlite"));
        } catch (const Exception& e) {
            FAIL() << e.what();
        }
        closeCalls = 0;
    }
    void TearDown() override {
        // The connections stay with the host's application object; this test's host goes now.
        for (TDatabase* d : Application()->findChildren<TDatabase*>(Qt::FindDirectChildrenOnly))
            delete d;
    }
    // Only the alias varies between tests; the password is that of the test database.
    void WriteBlock(const QString& alias) {
        block.Write({db->Password(), alias, QStringLiteral("0012"), QStringLiteral("张三"), QStringLiteral("u1"), {}});
    }
    // Qt lists direct children in the order they were added, so index 0 is the connection the
    // module made first, the one it connects.
    QList<TDatabase*> HostConnections() const {
        return Application()->findChildren<TDatabase*>(Qt::FindDirectChildrenOnly);
    }

    LoginBlockFixture block;
    std::optional<BackendDatabase> db;
};

TEST_F(LibraryLoadTest, AttachConnectsAndDetachLeavesTheApplicationAsItWas) {
    TApplication* const host = Application();
    WriteBlock(db->AliasName());
    HMODULE module = LoadLibrary(kLibrary);
    ASSERT_NE(module, nullptr) << LastLibraryError().toStdString();

    const QList<TDatabase*> connections = HostConnections();
    // The load creates three connections but opens only the first; the other two stay without an
    // alias.
    ASSERT_EQ(connections.size(), 3);
    EXPECT_TRUE(connections[0]->Connected());
    EXPECT_EQ(connections[0]->DatabaseName(), db->AliasName());
    EXPECT_FALSE(connections[1]->Connected());
    EXPECT_FALSE(connections[2]->Connected());
    EXPECT_TRUE(connections[1]->AliasName().isEmpty() && connections[2]->AliasName().isEmpty());

    TApplication other;
    // Another application is made current first, so finding the host again after FreeLibrary()
    // proves that the release restored it and did not merely leave it alone.
    SetApplication(&other);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(Application(), host);
    EXPECT_EQ(HostConnections().size(), 3) << "the connections belong to the host's application";
}

TEST_F(LibraryLoadTest, AMissingAliasRefusesTheLoadWithTheErrorText) {
    WriteBlock(QString());
    EXPECT_EQ(LoadLibrary(kLibrary), nullptr);
    EXPECT_FALSE(LastLibraryError().isEmpty());
    // This is the loader's stock text. Getting anything else shows that the module's own reason
    // was passed on.
    EXPECT_NE(LastLibraryError(), QStringLiteral("%1 refused to load").arg(kLibrary)) << "the module says why";
    EXPECT_TRUE(HostConnections().isEmpty());

    // The next load with a good block works: the refused one left nothing open.
    WriteBlock(db->AliasName());
    HMODULE module = LoadLibrary(kLibrary);
    ASSERT_NE(module, nullptr) << LastLibraryError().toStdString();
    EXPECT_TRUE(FreeLibrary(module));
}

// The library's image stays mapped after it is released, with its static data: loading it
// again must run initialisation and the attach step again all the same.
TEST_F(LibraryLoadTest, LoadedAgainAfterARelease) {
    WriteBlock(db->AliasName());
    HMODULE first = LoadLibrary(kLibrary);
    ASSERT_NE(first, nullptr) << LastLibraryError().toStdString();
    ASSERT_TRUE(FreeLibrary(first));
    // The first load's connections outlive its release. Deleting them makes the count below cover
    // the second load alone.
    for (TDatabase* d : HostConnections())
        delete d;

    HMODULE again = LoadLibrary(kLibrary);
    ASSERT_NE(again, nullptr) << LastLibraryError().toStdString();
    const QList<TDatabase*> connections = HostConnections();
    ASSERT_EQ(connections.size(), 3);
    EXPECT_TRUE(connections[0]->Connected());
    EXPECT_EQ(connections[0]->DatabaseName(), db->AliasName());

    // The address is looked up again through the new handle, not kept from the first load.
    auto callForm = reinterpret_cast<ExportProc>(GetProcAddress(again, "callForm"));
    ASSERT_NE(callForm, nullptr);
    // callForm makes hostApp current, so the application before it is noted here and must be back
    // after the release.
    TApplication* const previous = Application();
    {
        TApplication hostApp;
        // Declared after hostApp, which it refers to, so it is destroyed before it.
        MessageRecorder boxes(&hostApp);
        QPointer<TForm> templates = callForm(&hostApp, &HostClosed, 0);
        ASSERT_TRUE(templates);
        templates->Show();
        templates->Close();
        // The form is freed by a deferred delete, which is sent explicitly because no event loop
        // runs in the test; only then can the QPointer be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(templates.isNull());
        EXPECT_EQ(closeCalls, 1);
        EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
    }
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_EQ(Application(), previous);
}

TEST_F(LibraryLoadTest, TheExportsOpenTheWindowsInTheHostsApplication) {
    WriteBlock(db->AliasName());
    HMODULE module = LoadLibrary(kLibrary);
    ASSERT_NE(module, nullptr) << LastLibraryError().toStdString();
    auto callForm = reinterpret_cast<ExportProc>(GetProcAddress(module, "callForm"));
    auto setHtManaItem = reinterpret_cast<ExportProc>(GetProcAddress(module, "SetHtManaItem"));
    auto setHtManaQuery = reinterpret_cast<ExportProc>(GetProcAddress(module, "SetHtManaQuery"));
    ASSERT_TRUE(callForm && setHtManaItem && setHtManaQuery);

    TApplication* const previous = Application();
    {
        QMainWindow frame;
        frame.setCentralWidget(new QMdiArea);
        TApplication hostApp;
        hostApp.SetMainForm(&frame);
        MessageRecorder boxes(&hostApp);
        frame.show();

        QPointer<TForm> templates = callForm(&hostApp, &HostClosed, intptr_t(0x7fffffff));
        ASSERT_TRUE(templates);
        EXPECT_EQ(Application(), &hostApp);
        EXPECT_FALSE(templates->isVisible());
        EXPECT_EQ(templates->Caption(), QStringLiteral("合同范本设置"));
        templates->Show();
        templates->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(templates.isNull());
        EXPECT_EQ(closeCalls, 1);

        QPointer<TForm> scope = setHtManaItem(&hostApp, &HostClosed, -1);
        ASSERT_TRUE(scope);
        EXPECT_TRUE(scope->isVisible());
        ASSERT_NE(scope->MdiSubWindow(), nullptr);
        EXPECT_TRUE(scope->MdiSubWindow()->isMaximized());
        scope->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(scope.isNull());
        EXPECT_EQ(closeCalls, 2);

        QPointer<TForm> lookup = setHtManaQuery(&hostApp, &HostClosed, 0);
        ASSERT_TRUE(lookup);
        EXPECT_EQ(lookup->Caption(), QStringLiteral("经营范围查询"));
        EXPECT_TRUE(lookup->isVisible());
        ASSERT_NE(lookup->MdiSubWindow(), nullptr);
        EXPECT_TRUE(lookup->MdiSubWindow()->isMaximized());
        lookup->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(lookup.isNull());
        EXPECT_EQ(closeCalls, 3);
    }
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(Application(), previous);
}

TEST_F(LibraryLoadTest, OnlyTheEntryAndTheThreeExportsAreExported) {
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    if (nm.isEmpty())
        GTEST_SKIP() << "nm is not installed";
    QProcess process;
    process.start(nm, {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(NV_VARNOOK_PATH)});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QSet<QString> functions;
    for (const QString& line : QString::fromLatin1(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() == 3 && (parts[1] == QLatin1String("T") || parts[1] == QLatin1String("W")))
            functions.insert(parts[2]);
    }
    functions.remove(QStringLiteral("_init"));
    functions.remove(QStringLiteral("_fini"));
    EXPECT_EQ(functions, (QSet<QString>{QStringLiteral("NvLibraryEntry"), QStringLiteral("callForm"),
                                        QStringLiteral("SetHtManaItem"), QStringLiteral("SetHtManaQuery")}));
}

}  // namespace
