/*
 * Blank filter text gives no mark, even with filtering switched on.
 */
#include "forms/FilteredMark.h"

#include "db/TDataSet.h"

QString FilteredMark(const TDataSet& rows) {
    return rows.Filtered() && !rows.Filter().trimmed().isEmpty() ? QStringLiteral("（已过滤）") : QString();
}
