#pragma once
// One clerk of a load run: a process of its own with the module's connection, doing the work
// of the scope and template windows at random on the plan's contracts until its time is up,
// and keeping a record of every operation and of what it expects the database to hold.
#include "LoadPlan.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

struct LoadOperation {
    QString Kind;  // list, add, edit, delete, bulk, copy, document
    double Milliseconds = 0;
    bool Ok = false;
    QString Message;  // what the user would have been told when it failed
};

struct LoadRecord {
    std::vector<LoadOperation> Operations;
    // Own goods rows the session expects: contract -> code -> remark.
    QHash<QString, QHash<QString, QString>> Own;
    // Keys ("contract|type|code") of shared or copied rows a batch of this session added.
    QStringList Claims;
    // What the session saw that cannot be (a row of its own missing from a list, ...).
    QStringList Faults;

    QJsonObject ToJson() const;
    static LoadRecord FromJson(const QJsonObject& json);
};

class LoadSession final {
public:
    LoadSession(const LoadPlan& plan, int session);
    // Runs until the plan's time is up; dbMain must be connected.
    LoadRecord Run();

private:
    bool List(const QString& htCode);
    bool Add(const QString& htCode);
    bool Edit(const QString& htCode);
    bool Delete(const QString& htCode);
    bool Bulk(const QString& htCode);
    bool Copy(const QString& htCode);
    bool Document(const QString& htCode);

    QString FreeOwnCode(const QString& htCode);
    QString SomeOwnCode(const QString& htCode);
    int Random(int bound);

    const LoadPlan& plan_;
    int session_;
    QStringList ownCodes_;
    QStringList sharedCodes_;
    LoadRecord record_;
    unsigned state_;
    int serial_ = 0;
};
