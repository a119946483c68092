/*
 * Gathers an export's raw arguments into one settings value, limiting each margin and dropping
 * blank text lines on the way.
 */
#include "print/PrintSettings.h"

namespace {
double Margin(int mm) { return qBound(0, mm, 50); }
}  // namespace

PrintSettings PrintSettings::FromArguments(const QString& title, const QStringList* lines, int v1, int v2, int v3,
                                           int v4, bool fitToWidth) {
    PrintSettings settings;
    settings.Title = title;
    // A null list counts as no lines; a kept line goes in untrimmed, with its leading spaces.
    if (lines) {
        for (const QString& line : *lines) {
            if (!line.trimmed().isEmpty())
                settings.Lines.append(line);
        }
    }
    settings.MarginsMm = QMarginsF(Margin(v1), Margin(v2), Margin(v3), Margin(v4));
    settings.FitToWidth = fitToWidth;
    return settings;
}
