#pragma once
// What every session of a load run shares: the contracts they all work on, the source of the
// copies, and which goods codes belong to which session. A session adds, changes and deletes
// only its own codes, so that its own record says what the database must hold of them; the
// shared codes and the copied rows are contended for, and each must end up claimed once.
#include <QJsonObject>
#include <QString>
#include <QStringList>

struct LoadPlan {
    int Sessions = 0;
    int Seconds = 0;
    QStringList Contracts;  // in force, every session works on all of them
    QString CopySource;     // a contract outside Contracts whose rows the copies take
    QStringList Goods;      // goods codes in none of the contracts' scope at the start
    QString TemplateText;   // the template the documents are made from

    // Code I of Goods is shared when I % (Sessions + 1) == 0, else it is session
    // (I % (Sessions + 1)) - 1's own.
    bool IsShared(int index) const { return index % (Sessions + 1) == 0; }
    int OwnerOf(int index) const { return index % (Sessions + 1) - 1; }

    QJsonObject ToJson() const;
    static LoadPlan FromJson(const QJsonObject& json);

    // Reads the database through dbMain: the contracts in force with the most scope rows
    // first, the goods codes and the first template. Raises Exception.
    static LoadPlan Make(int sessions, int seconds, int contracts);
};
