/*
 * Stores the condition lines as a settings array and rebuilds them against the field list given at
 * load time. A line in memory names its field by index, while the stored one names it by column,
 * so the two functions translate between both. Nothing stored under the key gives an empty list.
 */
#include "core/QueryMemory.h"

#include "core/LayoutStore.h"

#include <QSettings>

namespace {

// Swaps the last part of the layout path, so "user/key/current" becomes "user/key/query" and the
// lines sit beside the layouts.
QString Group(const QString& key) {
    QString group = LayoutStore::Group(key, LayoutStore::Kind::Current);
    group.chop(int(qstrlen("current")));
    return group + QLatin1String("query");
}

}  // namespace

void QueryMemory::Save(const QString& key, const QList<QueryField>& fields, const QList<ConditionLine>& lines) {
    QSettings settings(QStringLiteral("Nivoral"), QStringLiteral("ravelkit"));
    // Clears the lines saved before, so that none outlive a shorter list.
    settings.remove(Group(key));
    settings.beginGroup(Group(key));
    settings.beginWriteArray(QStringLiteral("lines"), int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("or"), lines[i].Join == ConditionJoin::Or);
        // An index outside the list yields a default field, whose empty column is stored.
        settings.setValue(QStringLiteral("field"), fields.value(lines[i].Field).Column);
        settings.setValue(QStringLiteral("operator"), int(lines[i].Operator));
        settings.setValue(QStringLiteral("value"), lines[i].Value);
    }
    settings.endArray();
    settings.endGroup();
}

QList<ConditionLine> QueryMemory::Load(const QString& key, const QList<QueryField>& fields) {
    QSettings settings(QStringLiteral("Nivoral"), QStringLiteral("ravelkit"));
    settings.beginGroup(Group(key));
    QList<ConditionLine> lines;
    const int count = settings.beginReadArray(QStringLiteral("lines"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        const QString column = settings.value(QStringLiteral("field")).toString();
        const auto field =
            std::find_if(fields.begin(), fields.end(), [&](const QueryField& f) { return f.Column == column; });
        if (field == fields.end())
            continue;
        ConditionLine line;
        line.Join = settings.value(QStringLiteral("or")).toBool() ? ConditionJoin::Or : ConditionJoin::And;
        // The index is taken afresh from the current list: a field saved from position 2 that now
        // stands first gets 0.
        line.Field = int(field - fields.begin());
        // Operators are stored as numbers, so CompareOperator's values must keep theirs for saved
        // lines to mean the same.
        line.Operator = static_cast<CompareOperator>(settings.value(QStringLiteral("operator")).toInt());
        line.Value = settings.value(QStringLiteral("value")).toString();
        lines.append(line);
    }
    settings.endArray();
    settings.endGroup();
    return lines;
}
