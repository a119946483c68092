/*
 * Runs a Python script on an exported file and turns the JSON it prints into a ReadBack. The build
 * has to define NV_EXPORT_READER as the path of that script. Failures do not throw: the error text
 * is set and the other fields stay empty, so callers check it first.
 */
#include "ExportReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Debian's interpreter, which has the python3-openpyxl package.
QString Python() {
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFile::exists(debian) ? debian : QStringLiteral("python3");
}

}  // namespace

ReadBack ReadExport(const QString& format, const QString& path) {
    ReadBack result;
    QProcess reader;
    reader.start(Python(), {QStringLiteral(NV_EXPORT_READER), format, path});
    // waitForFinished also returns false when the process could not start, so a missing
    // interpreter ends here too, as does a run of over two minutes.
    if (!reader.waitForFinished(120000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        result.error = QStringLiteral("read_export.py %1 failed: %2")
                           .arg(format, QString::fromUtf8(reader.readAllStandardError()));
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(reader.readAllStandardOutput(), &parseError);
    if (json.isNull()) {
        result.error = parseError.errorString();
        return result;
    }
    result.title = json.object().value(QStringLiteral("title")).toString();
    for (const QJsonValue& sheet : json.object().value(QStringLiteral("sheets")).toArray()) {
        QList<QStringList> rows;
        for (const QJsonValue& row : sheet.toArray()) {
            QStringList cells;
            // toString gives an empty string for any JSON value that is not a string.
            for (const QJsonValue& cell : row.toArray())
                cells.append(cell.toString());
            rows.append(cells);
        }
        result.sheets.append(rows);
    }
    for (const QJsonValue& name : json.object().value(QStringLiteral("names")).toArray())
        result.sheetNames.append(name.toString());
    return result;
}
