/*
 * Runs the module's start and end for the platform loader. On attach ModuleEntry initialises
 * first, because the attach step reads alias and password from the login block, and then creates
 * and connects the databases; on detach it goes the opposite way. An Exception or std::exception
 * raised on attach ends in RefuseAttach, which undoes the work and turns the error into text and a
 * 0 result.
 */
#include "services/ModuleEntry.h"

#include "db/TDatabase.h"
#include "forms/LockWaitNotice.h"
#include "services/DbConnections.h"
#include "services/LoginBlock.h"
#include "services/SysTable.h"
#include "text/Exception.h"
#include "win/Application.h"
#include "win/Library.h"

#include <QByteArray>
#include <QPointer>

namespace {

bool& initialized() {
    static bool done = false;
    return done;
}

// A guarded pointer: it reads as null once the application object is destroyed, so detach hands on
// no dangling address.
QPointer<TApplication>& savedApplication() {
    static QPointer<TApplication> app;
    return app;
}

// The loader reads the text after the entry has returned.
QByteArray& attachError() {
    static QByteArray text;
    return text;
}

int RefuseAttach(const QString& message, const char** errorText) {
    // Must come before FinalizeModule, which closes the block; after that there is no section left
    // here to remove.
    RemoveCreatedLoginBlock();
    FinalizeModule();
    attachError() = message.toUtf8();
    if (errorText)
        *errorText = attachError().constData();
    return 0;
}

}  // namespace

void InitializeModule() {
    if (initialized())
        return;
    OpenLoginBlock();
    FillSysTable();
    initialized() = true;
}

void FinalizeModule() {
    if (!initialized())
        return;
    ReleaseSysTable();
    CloseLoginBlock();
    initialized() = false;
}

void AttachModule() {
    savedApplication() = Application();
    CreateDbConnections(Application());
    // A statement that waits for another program shows it, as a long query does.
    dbMain()->SetLockWaitHandler(LockWaitNotice());
    const QString password = DbPassword();
    const QString alias = DbAlias();
    try {
        ConnectDatabase(*dbMain(), alias, password);
    } catch (...) {
        // A refused load leaves nothing behind in the host's application object.
        DestroyDbConnections();
        throw;
    }
}

void DetachModule() {
    // Null when the owner has already freed the connection; then there is no handler to clear.
    if (TDatabase* database = dbMain())
        database->SetLockWaitHandler({});
    SetApplication(savedApplication().data());
}

TApplication* SavedApplication() { return savedApplication().data(); }

int ModuleEntry(int Reason, const char** ErrorText) {
    if (Reason == DLL_PROCESS_ATTACH) {
        try {
            InitializeModule();
            AttachModule();
        } catch (const Exception& e) {
            return RefuseAttach(e.Message, ErrorText);
        } catch (const std::exception& e) {
            return RefuseAttach(QString::fromLocal8Bit(e.what()), ErrorText);
        }
        return 1;
    }
    if (Reason == DLL_PROCESS_DETACH) {
        DetachModule();
        FinalizeModule();
    }
    return 1;
}
