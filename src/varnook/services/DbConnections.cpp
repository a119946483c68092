/*
 * Keeps the program's database connections in a fixed set of slots: they are created together,
 * looked up by number and destroyed together, while ConnectDatabase sets up and opens whichever
 * one it is given. The slots are QPointers, so a connection deleted elsewhere reads as null and is
 * not deleted twice.
 */
#include "services/DbConnections.h"

#include "db/TDatabase.h"

#include <QPointer>

#include <array>
#include <cstdlib>
#include <ctime>

namespace {

std::array<QPointer<TDatabase>, DbConnectionCount>& connectionSlots() {
    static std::array<QPointer<TDatabase>, DbConnectionCount> connections;
    return connections;
}

}  // namespace

void CreateDbConnections(QObject* Owner) {
    for (QPointer<TDatabase>& slot : connectionSlots())
        slot = new TDatabase(Owner);
}

void DestroyDbConnections() {
    for (QPointer<TDatabase>& slot : connectionSlots()) {
        delete slot.data();
        slot = nullptr;
    }
}

// Slots count from 1. A number out of range or an empty slot gives null, which callers must check.
TDatabase* DbConnection(int Slot) {
    if (Slot < 1 || Slot > DbConnectionCount)
        return nullptr;
    return connectionSlots()[Slot - 1].data();
}

TDatabase* dbMain() { return DbConnection(1); }

void ConnectDatabase(TDatabase& Database, const QString& Alias, const QString& Password) {
    // The suite's programs expect the C library's generator seeded once a module connects.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Database.SetHandleShared(true);
    Database.SetAliasName(Alias);
    Database.SetLoginPrompt(false);
    Database.SetParamValue(QStringLiteral("Password"), Password);
    Database.SetDatabaseName(Alias);
    Database.SetKeepConnection(false);
    if (!Database.Connected())
        Database.SetConnected(true);
}
