#pragma once
// The contract program's command line. No secret is ever taken from it: the database
// password comes from the sign-in dialog, NIVORAL_DB_PASSWORD or the database client's
// password file, the operator's password from the dialog or NIVORAL_OPERATOR_PASSWORD.
#include <QString>
#include <QStringList>

struct HostOptions {
    enum class Window { None, Templates, Scope, ManaQuery };
    // Asked only for the help or the version: the program prints it and ends.
    enum class Info { None, Help, Version };

    QString alias;
    QString operatorCode;
    QString inputMethodName;
    // Sign in without the dialog (alias DEMO and operator 0001 unless given).
    bool demo = false;
    Window open = Window::None;
    // After opening, list the window's rows as its Refresh command does.
    bool refresh = false;
    // With the coverage lookup: the department code to look up before listing.
    QString code;
    // Render the frame with the opened window into this PNG and quit.
    QString screenshot;
    // The module's file name, "Varnook.dll" unless given.
    QString moduleFile;
    Info info = Info::None;

    // Raises Exception with the reason and the help when an option is wrong. Needs no Qt
    // application, so that --help and --version work without a display.
    static HostOptions Parse(const QStringList& arguments);
    // In the suite's language; the options, variables and paths by their names.
    static QString HelpText();
    static QString VersionText();
};
