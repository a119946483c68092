/*
 * Prints a row source as a ruled table, split over as many pages as its rows need. Prepare sets
 * margins and orientation and should run before Print, because Print's layout depends on both.
 * Print has Measure fix the fonts, column widths and first row of each page, then draws from that
 * result. Natural and word widths are in points, while Metrics holds painter units. Measuring and
 * drawing share RowHeight, Cleaned and the same wrapping rules; a change to one side alone would
 * make text miss its cell or rows run off the page.
 */
#include "print/GridPrinter.h"

#include "core/RowSource.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kMmPerPixel = 0.26;
constexpr double kPointsPerMm = 72 / 25.4;
// The grid's 12-pixel text on paper, and the smallest size still easy to read.
constexpr double kTablePoints = 9;
// With a normal size of 9 this limits shrinking to a factor of 7/9, about 0.78; beyond that
// Measure narrows columns instead.
constexpr double kMinTablePoints = 7;
// Blank space left and right of a cell's text, in ems.
constexpr double kPadEm = 0.25;

QFont TableFont(double points, bool bold = false) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    // Unhinted, widths grow with the size in proportion, so a scaled column still fits.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Line breaks become the layout's own; a tab is a blank.
QString Cleaned(QString text) {
    // The pair goes first; the loop below would otherwise make two line breaks out of it.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    for (QChar& c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QChar::LineSeparator;
        else if (c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}

// The width of the widest piece of text that may not be broken across lines.
double WidestWord(const QString& text, const QFontMetricsF& metrics) {
    double widest = 0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    // toNextBoundary returns -1 past the end, which stops the loop. Each piece is trimmed since a
    // blank at a break needs no room: "net weight" is measured as "net" and "weight". Empty text
    // gives 0.
    for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
        widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, at - start).trimmed()));
        start = at;
    }
    return widest;
}

QTextOption Wrapping(Qt::Alignment alignment) {
    QTextOption option(alignment);
    // A word is broken inside only when it is wider than the line, which happens in columns
    // narrower than their widest word.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

bool FitsOnOneLine(const QString& text, const QFontMetricsF& metrics, double width) {
    return !text.contains(QChar::LineSeparator) && metrics.horizontalAdvance(text) <= width;
}

// Counts lines with the wrapping that DrawWrapped uses, so a row's measured height matches what is
// drawn. The alignment differs there, but it does not move the breaks.
int LineCount(const QString& text, const QFont& font, const QFontMetricsF& metrics, double width,
              QPaintDevice* device) {
    if (FitsOnOneLine(text, metrics, width))
        return 1;
    QTextLayout layout(text, font, device);
    layout.setTextOption(Wrapping(Qt::AlignLeft));
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

// Text wrapped into box, the block centred upright, at most maxLines lines: a text that
// needs more ends its last line in an ellipsis, so the cut shows.
void DrawWrapped(QPainter& painter, const QRectF& box, const QString& text, Qt::Alignment alignment, int maxLines) {
    // Metrics are taken for the painter's device; screen metrics would give widths at the wrong
    // resolution.
    const QFontMetricsF metrics(painter.font(), painter.device());
    if (FitsOnOneLine(text, metrics, box.width())) {
        painter.drawText(box, alignment | Qt::AlignVCenter, text);
        return;
    }
    QTextLayout layout(text, painter.font(), painter.device());
    layout.setTextOption(Wrapping(alignment));
    layout.beginLayout();
    const double lineHeight = metrics.lineSpacing();
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // Lines are set at the font's line spacing, the same step from which Measure and RowHeight
        // compute heights.
        line.setPosition(QPointF(0, lines.size() * lineHeight));
        lines.append(line);
    }
    layout.endLayout();
    const int shown = std::min<int>(int(lines.size()), std::max(1, maxLines));
    // The lower bound of 0 keeps a block taller than its box from starting above it.
    double y = box.top() + std::max(0.0, (box.height() - shown * lineHeight) / 2);
    for (int i = 0; i < shown; ++i, y += lineHeight) {
        if (i == shown - 1 && shown < lines.size()) {
            // The last visible line takes all the remaining text, with breaks turned to blanks
            // because elidedText yields a single line. With 5 lines and maxLines 3, lines one and
            // two are drawn as laid out and the third is the rest, elided.
            const QString rest = text.mid(lines[i].textStart()).replace(QChar::LineSeparator, QLatin1Char(' '));
            painter.drawText(QRectF(box.left(), y, box.width(), lineHeight), alignment | Qt::AlignVCenter,
                             metrics.elidedText(rest, Qt::ElideRight, box.width()));
        } else {
            // draw() adds the line's own position to the point given, so that offset is taken off
            // to land at y.
            lines[i].draw(&painter, QPointF(box.left(), y - lines[i].y()));
        }
    }
}

}  // namespace

struct GridPrinter::Metrics {
    // Kept so that RowHeight measures on the same device as the painter.
    QPaintDevice* device = nullptr;
    QRectF page;  // painter coordinates of the printable area
    QFont cellFont, titleFont;
    QList<double> widths;     // per column
    double pad = 0;           // left and right of a cell's text
    double lineHeight = 0;    // one line of a cell
    double rowPad = 0;        // above and below a row's lines
    double headerHeight = 0;  // title and text lines
    double titlesHeight = 0;  // column titles
    double footerHeight = 0;
    int maxLines = 1;       // the most lines a row shows
    // Begins with 0 even when there are no rows, so an empty table still prints one page with its
    // titles; {0, 3} means rows 0 to 2 on the first page.
    QList<int> pageStarts;  // the first row of each page
};

GridPrinter::GridPrinter(const RowSource& rows, PrintSettings settings) : rows_(rows), settings_(std::move(settings)) {}

// Finds, per column, the widest unbreakable piece among the bold title and the cell texts. This
// reads every cell, so the result is kept: a preview may call Print on the same object repeatedly.
// Changes to the rows after the first call are not seen.
const QList<double>& GridPrinter::WordWidths(QPaintDevice& device) const {
    if (words_)
        return *words_;
    const QFontMetricsF cell(TableFont(kTablePoints), &device);
    const QFontMetricsF title(TableFont(kTablePoints, true), &device);
    QList<double> widths;
    for (int c = 0; c < rows_.ColumnCount(); ++c)
        widths.append(WidestWord(Cleaned(rows_.Title(c)), title));
    for (int r = 0; r < rows_.RowCount(); ++r) {
        for (int c = 0; c < widths.size(); ++c) {
            const QString text = Cleaned(rows_.Text(r, c));
            // A text no wider than the widest word so far holds no wider word.
            if (cell.horizontalAdvance(text) > widths[c])
                widths[c] = std::max(widths[c], WidestWord(text, cell));
        }
    }
    // Points make the kept widths independent of the resolution: at 1200 dpi, 600 units become 36
    // points.
    const double toPoints = 72.0 / device.logicalDpiX();
    for (double& w : widths)
        w *= toPoints;
    words_ = widths;
    return *words_;
}

QList<double> GridPrinter::NaturalWidths(QPaintDevice& device) const {
    const QList<double>& words = WordWidths(device);
    QList<double> widths;
    for (int c = 0; c < rows_.ColumnCount(); ++c) {
        // Grid pixels are turned into points: 100 pixels are 26 mm, or about 73.7 points. A width
        // of 0 or less counts as one pixel.
        const double grid = std::max(1, rows_.Width(c)) * kMmPerPixel * kPointsPerMm;
        // The column must also hold its widest word plus padding on both sides, 2 * 0.25 * 9 = 4.5
        // points: a 40-point word needs 44.5.
        widths.append(std::max(grid, words[c] + 2 * kPadEm * kTablePoints));
    }
    return widths;
}

void GridPrinter::Prepare(QPrinter& printer) const {
    // Margins come before the orientation test, since the printable width compared below depends
    // on them.
    printer.setPageMargins(settings_.MarginsMm, QPageLayout::Millimeter);
    printer.setDocName(settings_.Title.isEmpty() ? QStringLiteral("表格") : settings_.Title);
    const QList<double> natural = NaturalWidths(printer);
    // Portrait is tried on a copy of the layout, so the test gives the same answer whatever
    // orientation the printer has now. A table too wide for portrait gets landscape even if it
    // exceeds that too; Measure then shrinks it.
    QPageLayout portrait = printer.pageLayout();
    portrait.setOrientation(QPageLayout::Portrait);
    const double needed = std::accumulate(natural.begin(), natural.end(), 0.0);
    printer.setPageOrientation(needed <= portrait.paintRect(QPageLayout::Point).width() ? QPageLayout::Portrait
                                                                                        : QPageLayout::Landscape);
}

GridPrinter::Metrics GridPrinter::Measure(QPainter& painter, QPrinter& printer) const {
    Metrics m;
    m.device = painter.device();
    // The painter's origin is the corner of the printable area, so only the size of that area is
    // used.
    m.page = QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const double unitsPerPoint = printer.resolution() / 72.0;
    const double room = m.page.width() / unitsPerPoint;

    // Columns and font in points: scaled down together where the page is too narrow, then
    // columns narrowed towards their widest word, then, for a page narrower than the words,
    // the words broken.
    const QList<double> natural = NaturalWidths(printer);
    const QList<double>& words = WordWidths(printer);
    const double needed = std::accumulate(natural.begin(), natural.end(), 0.0);
    double scale = 1;
    QList<double> widths = natural;
    if (needed <= room) {
        // Stretching keeps the proportions: 400 points in a room of 500 grow by 1.25. The test for
        // needed > 0 avoids dividing by zero when there are no columns.
        if (settings_.FitToWidth && needed > 0) {
            for (double& w : widths)
                w *= room / needed;
        }
    } else {
        // For a room of 500, a need of 600 gives a scale of 0.83 and everything fits. A need of
        // 1000 would give 0.5, is held at 0.78, and leaves about 278 points too many for the loop
        // below.
        scale = std::max(room / needed, kMinTablePoints / kTablePoints);
        QList<double> least;
        // Starting at -room, excess ends as the total width minus the room; slack is what the
        // columns can give up before their widest words break.
        double excess = -room, slack = 0, leastSum = 0;
        for (int c = 0; c < widths.size(); ++c) {
            widths[c] *= scale;
            least.append((words[c] + 2 * kPadEm * kTablePoints) * scale);
            excess += widths[c];
            slack += widths[c] - least[c];
            leastSum += least[c];
        }
        // excess and slack stay fixed during this loop, so every column is cut by the same rule.
        // With 278 too many and a slack of 378, each gives up about 74% of its own slack. If the
        // least widths alone add up to 600 for a room of 500, each column gets 5/6 of its least
        // width and long words break.
        for (int c = 0; c < widths.size() && excess > 0; ++c) {
            widths[c] =
                slack >= excess ? widths[c] - (widths[c] - least[c]) * excess / slack : least[c] * room / leastSum;
        }
    }
    for (double& w : widths)
        m.widths.append(w * unitsPerPoint);

    const double points = kTablePoints * scale;
    m.cellFont = TableFont(points);
    m.titleFont = TableFont(points, true);
    m.pad = kPadEm * points * unitsPerPoint;
    const QFontMetricsF cell(m.cellFont, painter.device());
    m.lineHeight = cell.lineSpacing();
    m.rowPad = cell.height() / 4;

    // The painter must still carry its initial font here: Print calls Measure before setting
    // another. Print derives its heading font and text line height by the same formulas, and the
    // two places must stay equal, or the rows would not start where the page count assumes.
    const QFontMetricsF page(painter.font(), painter.device());
    QFont headFont = painter.font();
    headFont.setPointSizeF(headFont.pointSizeF() * 1.5);
    headFont.setBold(true);
    const QFontMetricsF head(headFont, painter.device());
    const double textLine = std::ceil(page.height() * 1.5);
    m.headerHeight = (settings_.Title.isEmpty() ? 0 : head.height() * 1.6) + settings_.Lines.size() * textLine;
    m.footerHeight = textLine * 1.5;

    const QFontMetricsF title(m.titleFont, painter.device());
    int titleLines = 1;
    for (int c = 0; c < m.widths.size(); ++c)
        titleLines = std::max(titleLines, LineCount(Cleaned(rows_.Title(c)), m.titleFont, title,
                                                    m.widths[c] - 2 * m.pad, painter.device()));
    m.titlesHeight = titleLines * m.lineHeight + 2 * m.rowPad;

    const double body = m.page.height() - m.headerHeight - m.titlesHeight - m.footerHeight;
    // Caps a row at what one page can hold, but at least one line: a body of 1000 with padding 10
    // and line height 40 gives 980 / 40, so 24 lines.
    m.maxLines = std::max(1, int((body - 2 * m.rowPad) / m.lineHeight));
    m.pageStarts.append(0);
    double used = 0;
    for (int r = 0; r < rows_.RowCount(); ++r) {
        const double height = RowHeight(m, r);
        // The first row of a page is accepted whatever its height, so no page is left without rows
        // by a tall one. With a body of 1000 and rows of 300, three rows use 900 and row 3 opens
        // the next page.
        if (used > 0 && used + height > body) {
            m.pageStarts.append(r);
            used = 0;
        }
        used += height;
    }
    return m;
}

double GridPrinter::RowHeight(const Metrics& m, int row) const {
    const QFontMetricsF metrics(m.cellFont, m.device);
    int lines = 1;
    for (int c = 0; c < m.widths.size(); ++c)
        lines = std::max(
            lines, LineCount(Cleaned(rows_.Text(row, c)), m.cellFont, metrics, m.widths[c] - 2 * m.pad, m.device));
    // The tallest cell sets the height, up to the cap; DrawWrapped gets the same cap and marks the
    // cut with an ellipsis.
    return std::min(lines, m.maxLines) * m.lineHeight + 2 * m.rowPad;
}

bool GridPrinter::Print(QPrinter& printer, const std::function<bool(int done, int pages)>& progress) const {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Measuring needs the painter already begun, as it uses its device and initial font.
    const Metrics m = Measure(painter, printer);
    const QFont pageFont = painter.font();
    QFont headFont = pageFont;
    headFont.setBold(true);
    headFont.setPointSizeF(pageFont.pointSizeF() * 1.5);
    const QFontMetricsF page(pageFont, painter.device());
    const double textLine = std::ceil(page.height() * 1.5);
    const QString date = QStringLiteral("打印日期：") + date_.toString(QStringLiteral("yyyy-MM-dd"));
    const int total = rows_.RowCount();
    const int pages = int(m.pageStarts.size());

    for (int p = 0; p < pages; ++p) {
        // p is the number of pages finished so far, so the first call reports 0. A false answer
        // stops before the next page is started, and the painter ends as it goes out of scope.
        if (progress && !progress(p, pages))
            return false;
        // begin() already opened the first page; a new one is asked for only from the second on.
        if (p > 0 && !printer.newPage())
            return false;
        double y = 0;
        if (!settings_.Title.isEmpty()) {
            painter.setFont(headFont);
            const QFontMetricsF hm(headFont, painter.device());
            painter.drawText(QRectF(0, y, m.page.width(), hm.height() * 1.6), Qt::AlignCenter, settings_.Title);
            y += hm.height() * 1.6;
        }
        // The previous page left the painter with another font, so each section sets its own.
        painter.setFont(pageFont);
        for (const QString& line : settings_.Lines) {
            painter.drawText(QRectF(0, y, m.page.width(), textLine), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += textLine;
        }
        // Column titles, repeated on every page.
        painter.setFont(m.titleFont);
        double x = 0;
        for (int c = 0; c < m.widths.size(); ++c) {
            const QRectF cell(x, y, m.widths[c], m.titlesHeight);
            painter.fillRect(cell, QColor(242, 249, 253));
            painter.drawRect(cell);
            DrawWrapped(painter, cell.adjusted(m.pad, m.rowPad, -m.pad, -m.rowPad), Cleaned(rows_.Title(c)),
                        Qt::AlignHCenter, m.maxLines);
            x += m.widths[c];
        }
        y += m.titlesHeight;
        painter.setFont(m.cellFont);
        // Rows run up to, but not including, the next page's first row; the last page runs to the
        // total.
        const int last = p + 1 < pages ? m.pageStarts[p + 1] : total;
        for (int r = m.pageStarts[p]; r < last; ++r) {
            const double height = RowHeight(m, r);
            x = 0;
            for (int c = 0; c < m.widths.size(); ++c) {
                const QRectF cell(x, y, m.widths[c], height);
                painter.drawRect(cell);
                DrawWrapped(painter, cell.adjusted(m.pad, m.rowPad, -m.pad, -m.rowPad), Cleaned(rows_.Text(r, c)),
                            Qt::AlignLeft, m.maxLines);
                x += m.widths[c];
            }
            y += height;
        }
        painter.setFont(pageFont);
        // The footer is placed from the bottom of the page, not from y, so it stays put on a short
        // last page. Measure has kept this height free of rows.
        const QRectF foot(0, m.page.height() - m.footerHeight, m.page.width(), m.footerHeight);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, date);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(pages));
        if (printer.printerState() == QPrinter::Aborted)
            return false;
    }
    // Finishing the job can still fail, so the result of end() is the answer.
    return painter.end();
}
