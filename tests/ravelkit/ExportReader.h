#pragma once
// An exported file as its usual reader sees it: Python's csv module (excel-tab dialect)
// for text, openpyxl for workbooks, html5lib for pages (read_export.py beside this file).
#include <QList>
#include <QString>
#include <QStringList>

struct ReadBack {
    QString title;                     // the page title; empty for the other formats
    QList<QList<QStringList>> sheets;  // the rows of each sheet; text and pages have one
    QStringList sheetNames;            // a workbook's sheet names
    QString error;                     // what went wrong when the reader could not read the file
};

// format: "txt", "xlsx" or "html".
ReadBack ReadExport(const QString& format, const QString& path);
