#pragma once
// What the print exports are told besides the grid: the title and text lines printed at
// the head of every page, the four margins and whether the columns are fitted to the width.
//
// FValue1..FValue4 are the left, top, right and bottom margins in millimetres (values
// below 0 count as 0, above 50 as 50). The columns start from the grid's widths (at
// 0.26 mm a pixel). FSwitch true widens them in proportion so that together they fill the
// width between the margins; false keeps them. A table too wide for the page is narrowed
// either way, its font with it (see GridPrinter.h).
#include <QMarginsF>
#include <QString>
#include <QStringList>

struct PrintSettings {
    QString Title;
    QStringList Lines;
    QMarginsF MarginsMm{5, 5, 5, 5};
    bool FitToWidth = true;

    static PrintSettings FromArguments(const QString& title, const QStringList* lines, int v1, int v2, int v3, int v4,
                                       bool fitToWidth);
};
