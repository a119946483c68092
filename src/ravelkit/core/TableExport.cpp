#include "core/TableExport.h"

#include "core/RowSource.h"
#include "core/TableWriter.h"

namespace {
constexpr int kProgressStep = 256;
}

bool ExportRows(const RowSource& rows, TableWriter& writer, const QString& path, const QString& title,
                const std::function<bool(int, int)>& progress)
{
    const int columns = rows.ColumnCount();
    QStringList titles;
    QList<int> widths;
    for (int c = 0; c < columns; ++c) {
        titles.append(rows.Title(c));
        widths.append(rows.Width(c));
    }
    writer.Begin(path, title, titles, widths);
    const int total = rows.RowCount();
    QStringList values;
    for (int r = 0; r < total; ++r) {
        if (r % kProgressStep == 0 && progress && !progress(r, total))
            return false;
        values.clear();
        for (int c = 0; c < columns; ++c)
            values.append(rows.Text(r, c));
        writer.Row(values);
    }
    writer.Finish();
    if (progress)
        progress(total, total);
    return true;
}
