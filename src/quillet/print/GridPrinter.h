#pragma once
// Lays a table out on printer pages and paints it: on every page the title, the text
// lines and the column titles, then as many rows as fit, and at the foot the page number
// ("第 n 页 / 共 m 页") and the print date. Rows are read one at a time while painting, so
// a long list needs no more memory than a short one.
//
// Nothing is cut. A column is at least as wide as its widest word (a code, a number, a
// word of Latin letters; Chinese text may break between any two characters), so codes are
// always printed whole on one line. A table wider than a portrait page is printed in
// landscape; one wider than the page still has its font scaled down with its columns, to
// no less than 7 points. Text that still does not fit its cell goes on in further lines of
// the row, which grows; only a word wider than the whole page is broken.
#include "print/PrintSettings.h"

#include <QDate>
#include <QList>

#include <functional>
#include <optional>

class QPaintDevice;
class QPainter;
class QPrinter;
class RowSource;

class GridPrinter final {
public:
    GridPrinter(const RowSource& rows, PrintSettings settings);

    // Sets the printer's margins from the settings and the orientation the table needs
    // (before painting starts).
    void Prepare(QPrinter& printer) const;
    // Paints every page; false when the printer could not start or was aborted, or when
    // progress, asked before each page with the pages done and the page count, answers false.
    bool Print(QPrinter& printer, const std::function<bool(int done, int pages)>& progress = {}) const;

    void SetPrintDate(QDate date) { date_ = date; }

private:
    struct Metrics;
    // The widest word of each column, title included, in points at the table's own size.
    const QList<double>& WordWidths(QPaintDevice& device) const;
    // The columns' natural widths in points: the grid's, or the widest word where wider.
    QList<double> NaturalWidths(QPaintDevice& device) const;
    Metrics Measure(QPainter& painter, QPrinter& printer) const;
    double RowHeight(const Metrics& m, int row) const;

    const RowSource& rows_;
    PrintSettings settings_;
    QDate date_ = QDate::currentDate();
    mutable std::optional<QList<double>> words_;
};
