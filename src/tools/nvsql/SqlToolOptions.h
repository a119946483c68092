#pragma once
// What nvsql was asked to do, read from its command line.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct SqlToolOptions {
    QString Alias;
    QList<QPair<QString, QString>> Params;  // name (without the colon), value
    bool Translate = false;
    QString Statement;
    bool Help = false;  // --help: print the usage and nothing else

    // Raises Exception with a usage message when the arguments do not fit.
    static SqlToolOptions Parse(const QStringList& arguments);
    static QString Usage();
};
