#pragma once
// What nvdemo was asked to do, read from its command line.
#include <QString>
#include <QStringList>

struct DemoOptions {
    QString Alias;
    int ScopeItems = 2000;
    int Templates = 10;
    bool Reset = false;
    bool Help = false;  // --help: print the usage and nothing else

    // Raises Exception with a usage message when the arguments do not fit.
    static DemoOptions Parse(const QStringList& arguments);
    static QString Usage();
};
