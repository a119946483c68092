#pragma once
// Reads one member of a zip file (stored or deflated), for checking written workbooks.
#include <QByteArray>
#include <QString>

// Empty when the archive cannot be read or has no such member.
QByteArray ZipEntry(const QString& archivePath, const QString& memberName);
