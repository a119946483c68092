#pragma once
// nvadmin's commands on user groups, their members and function rights, the departments
// granted to an operator, and what an operator may do in the contract program. Each change
// and its operation-log row are written in one transaction, as nvadmin's other changes are.
#include "AdminOptions.h"

#include <QTextStream>

#include <functional>

class TDatabase;
struct OperatorRow;

class RightsCommands final {
public:
    // log writes the change's row in the operation log (position, content).
    using Log = std::function<void(const QString& position, const QString& content)>;

    RightsCommands(TDatabase& database, const AdminOptions& options, QTextStream& out, Log log);

    // Raises Exception with what is wrong; nothing is changed then.
    void Run();

private:
    void Groups();
    void GroupAdd();
    void GroupRename();
    void GroupDelete();
    void Member(bool add);
    void Functions();
    void Rights();
    void Grant(bool grant);
    void Departments();
    void Department(bool grant);
    void Show();

    QString Argument(int index) const { return options_.Arguments.value(index); }
    // The group's name; raises Exception when there is no such group.
    QString ExistingGroup(const QString& group) const;
    OperatorRow ExistingOperator(const QString& code) const;
    QStringList Column(const QStringList& sql, const QList<QPair<QString, QString>>& params) const;
    int Exec(const QStringList& sql, const QList<QPair<QString, QString>>& params) const;
    void Change(const QString& position, const QString& content, const std::function<void()>& work);

    TDatabase& database_;
    const AdminOptions& options_;
    QTextStream& out_;
    Log log_;
};
