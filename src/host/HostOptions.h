#pragma once
// The contract program's command line. No secret is ever taken from it: the database
// password comes from the sign-in dialog, NIVORAL_DB_PASSWORD or the database client's
// password file, the operator's password from the dialog or NIVORAL_OPERATOR_PASSWORD.
#include <QString>
#include <QStringList>

struct HostOptions {
    enum class Window { None, Templates, Scope };

    QString alias;
    QString operatorCode;
    QString inputMethodName;
    // Sign in without the dialog (alias DEMO and operator 0001 unless given).
    bool demo = false;
    Window open = Window::None;
    // After opening, list the window's rows as its Refresh command does.
    bool refresh = false;
    // Render the frame with the opened window into this PNG and quit.
    QString screenshot;
    // The module's file name, "Varnook.dll" unless given.
    QString moduleFile;

    // Raises Exception with the usage when an option is wrong. --help prints and exits.
    static HostOptions Parse(const QStringList& arguments);
};
