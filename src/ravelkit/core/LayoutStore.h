#pragma once
// Column layouts kept with QSettings (organisation "Nivoral", application "ravelkit"),
// grouped by the operating-system user and the layout key: a default layout (the grid as
// designed) and the user's current one.
#include "core/ColumnState.h"

#include <QString>
#include <optional>

class LayoutStore final {
public:
    enum class Kind { Default, Current };

    static void Save(const QString& key, Kind kind, const ColumnLayout& layout);
    // Nothing when no layout of that kind was saved under the key.
    static std::optional<ColumnLayout> Load(const QString& key, Kind kind);

    // The settings group of a key for the current user.
    static QString Group(const QString& key, Kind kind);
    static QString UserName();
};
