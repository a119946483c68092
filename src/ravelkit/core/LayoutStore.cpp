/*
 * Keeps column layouts in the settings as an array of field name, visibility and width, in column
 * order. Save and Load build the same group path of user, key and kind, so what one writes the
 * other finds.
 */
#include "core/LayoutStore.h"

#include <QSettings>

#include <pwd.h>
#include <unistd.h>

namespace {

// Makes a text fit to be one part of a settings path: "a/b" becomes "a_b", and an empty text
// becomes "_" so that the path keeps its three parts.
QString Segment(QString text) {
    // A slash would open a settings group of its own.
    text.replace(QLatin1Char('/'), QLatin1Char('_'));
    text.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return text.isEmpty() ? QStringLiteral("_") : text;
}

}  // namespace

QString LayoutStore::UserName() {
    // The account entry of the process's user id comes first; the environment serves only when
    // there is none.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER", QStringLiteral("user"));
}

// QueryMemory cuts a trailing "current" off this path, so that word must stay last and keep its
// spelling.
QString LayoutStore::Group(const QString& key, Kind kind) {
    return Segment(UserName()) + QLatin1Char('/') + Segment(key) + QLatin1Char('/')
           + (kind == Kind::Default ? QLatin1String("default") : QLatin1String("current"));
}

void LayoutStore::Save(const QString& key, Kind kind, const ColumnLayout& layout) {
    QSettings settings(QStringLiteral("Nivoral"), QStringLiteral("ravelkit"));
    // Without this, the entries beyond the end of a shorter new layout would stay behind in the
    // settings.
    settings.remove(Group(key, kind));
    settings.beginGroup(Group(key, kind));
    settings.beginWriteArray(QStringLiteral("columns"), int(layout.size()));
    for (int i = 0; i < layout.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("field"), layout[i].FieldName);
        settings.setValue(QStringLiteral("visible"), layout[i].Visible);
        settings.setValue(QStringLiteral("width"), layout[i].Width);
    }
    settings.endArray();
    settings.endGroup();
    settings.sync();
}

std::optional<ColumnLayout> LayoutStore::Load(const QString& key, Kind kind) {
    QSettings settings(QStringLiteral("Nivoral"), QStringLiteral("ravelkit"));
    settings.beginGroup(Group(key, kind));
    // Saving an empty layout still writes the size entry, so it loads as an empty list and not as
    // nothing.
    if (!settings.childGroups().contains(QStringLiteral("columns"))
        && !settings.contains(QStringLiteral("columns/size"))) {
        settings.endGroup();
        return std::nullopt;
    }
    ColumnLayout layout;
    const int count = settings.beginReadArray(QStringLiteral("columns"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        ColumnState column;
        column.FieldName = settings.value(QStringLiteral("field")).toString();
        column.Visible = settings.value(QStringLiteral("visible"), true).toBool();
        column.Width = settings.value(QStringLiteral("width"), 0).toInt();
        // Entries without a field name are left out, so the result may be shorter than the stored
        // count.
        if (!column.FieldName.isEmpty())
            layout.append(column);
    }
    settings.endArray();
    settings.endGroup();
    return layout;
}
