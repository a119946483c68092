#pragma once
// What nvadmin was asked to do, read from its command line. No password is ever taken
// from it.
#include <QString>
#include <QStringList>

struct AdminOptions {
    enum class Command {
        Create,
        Check,
        List,
        Add,
        Password,
        Disable,
        Enable,
        Sessions,
        Groups,
        GroupAdd,
        GroupRename,
        GroupDelete,
        MemberAdd,
        MemberRemove,
        Functions,
        Rights,
        Grant,
        Revoke,
        Departments,
        DepartmentGrant,
        DepartmentRevoke,
        Show,
    };

    QString Alias;
    Command Action = Command::Check;
    QString Code;             // add, password, disable, enable
    QString Name;             // add
    QString RightsUserCode;   // add; the operator's code unless given
    QStringList Groups;       // add
    QStringList Departments;  // add
    bool MustChange = false;  // add, password
    QStringList Arguments;    // the commands on groups, rights and departments
    bool Help = false;

    // Raises Exception with a usage message when the arguments do not fit.
    static AdminOptions Parse(const QStringList& arguments);
    static QString Usage();
};
