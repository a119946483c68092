/*
 * Keeps one folder path in the user's settings: Remember writes it, Last reads it back and falls
 * back to documents, then home. Both check that the folder exists.
 */
#include "win/FileFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QSettings Settings() { return QSettings(QStringLiteral("Nivoral"), QStringLiteral("files")); }

const QString& Key() {
    static const QString key = QStringLiteral("LastFolder");
    return key;
}

}  // namespace

QString FileFolder::Last() {
    const QString remembered = Settings().value(Key()).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    // A documents folder that was never made would leave a dialog in the current directory.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void FileFolder::Remember(const QString& chosenFile) {
    // A relative name is resolved against the current directory here, so the stored folder means
    // the same in a later run started elsewhere.
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (!chosenFile.isEmpty() && QFileInfo(folder).isDir())
        Settings().setValue(Key(), folder);
}
