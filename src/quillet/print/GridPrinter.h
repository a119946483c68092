#pragma once
// Lays a table out on printer pages and paints it: on every page the title, the text
// lines and the column titles, then as many rows as fit, and at the foot the page number
// ("第 n 页 / 共 m 页") and the print date. Rows are read one at a time while painting, so
// a long list needs no more memory than a short one. Cells hold one line; longer text
// ends in an ellipsis.
#include "print/PrintSettings.h"

#include <QDate>

#include <functional>

class QPainter;
class QPrinter;
class RowSource;

class GridPrinter final {
public:
    GridPrinter(const RowSource& rows, PrintSettings settings);

    // Sets the printer's margins from the settings (before painting starts).
    void Prepare(QPrinter& printer) const;
    // Paints every page; false when the printer could not start or was aborted, or when
    // progress, asked before each page with the pages done and the page count, answers false.
    bool Print(QPrinter& printer, const std::function<bool(int done, int pages)>& progress = {}) const;

    void SetPrintDate(QDate date) { date_ = date; }

private:
    struct Metrics;
    Metrics Measure(QPainter& painter, const QPrinter& printer) const;

    const RowSource& rows_;
    PrintSettings settings_;
    QDate date_ = QDate::currentDate();
};
