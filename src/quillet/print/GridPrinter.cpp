#include "print/GridPrinter.h"

#include "core/RowSource.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
constexpr double kMmPerPixel = 0.26;
}  // namespace

struct GridPrinter::Metrics {
    QRectF page;              // painter coordinates of the printable area
    QList<double> widths;     // per column
    double titleHeight = 0;   // title and text lines
    double headerHeight = 0;  // column titles
    double rowHeight = 0;
    double footerHeight = 0;
    int rowsPerPage = 1;
    int pages = 1;
};

GridPrinter::GridPrinter(const RowSource& rows, PrintSettings settings) : rows_(rows), settings_(std::move(settings)) {}

void GridPrinter::Prepare(QPrinter& printer) const
{
    printer.setPageMargins(settings_.MarginsMm, QPageLayout::Millimeter);
    printer.setDocName(settings_.Title.isEmpty() ? QStringLiteral("表格") : settings_.Title);
}

GridPrinter::Metrics GridPrinter::Measure(QPainter& painter, const QPrinter& printer) const
{
    Metrics m;
    m.page = QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const double dotsPerMm = printer.resolution() / 25.4;
    const QFontMetricsF body(painter.font(), painter.device());
    m.rowHeight = std::ceil(body.height() * 1.5);
    m.headerHeight = m.rowHeight;
    m.footerHeight = m.rowHeight * 1.5;
    QFont titleFont = painter.font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    const QFontMetricsF title(titleFont, painter.device());
    m.titleHeight = (settings_.Title.isEmpty() ? 0 : title.height() * 1.6) + settings_.Lines.size() * m.rowHeight;

    double natural = 0;
    for (int c = 0; c < rows_.ColumnCount(); ++c) {
        const double w = std::max(1, rows_.Width(c)) * kMmPerPixel * dotsPerMm;
        m.widths.append(w);
        natural += w;
    }
    if (natural > 0 && (settings_.FitToWidth || natural > m.page.width())) {
        const double scale = m.page.width() / natural;
        for (double& w : m.widths)
            w *= scale;
    }
    const double body_height = m.page.height() - m.titleHeight - m.headerHeight - m.footerHeight;
    m.rowsPerPage = std::max(1, int(body_height / m.rowHeight));
    m.pages = std::max(1, (rows_.RowCount() + m.rowsPerPage - 1) / m.rowsPerPage);
    return m;
}

bool GridPrinter::Print(QPrinter& printer, const std::function<bool(int done, int pages)>& progress) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const Metrics m = Measure(painter, printer);
    QFont bodyFont = painter.font();
    QFont boldFont = bodyFont;
    boldFont.setBold(true);
    QFont titleFont = boldFont;
    titleFont.setPointSizeF(bodyFont.pointSizeF() * 1.5);
    const QFontMetricsF metrics(bodyFont, painter.device());
    // Column titles are bold and so wider: they are shortened by their own measure.
    const QFontMetricsF boldMetrics(boldFont, painter.device());
    const double pad = metrics.averageCharWidth() / 2;
    const QString date = QStringLiteral("打印日期：") + date_.toString(QStringLiteral("yyyy-MM-dd"));
    const int total = rows_.RowCount();
    QStringList cells;

    for (int page = 0; page < m.pages; ++page) {
        if (progress && !progress(page, m.pages))
            return false;
        if (page > 0 && !printer.newPage())
            return false;
        double y = 0;
        if (!settings_.Title.isEmpty()) {
            painter.setFont(titleFont);
            const QFontMetricsF tm(titleFont, painter.device());
            painter.drawText(QRectF(0, y, m.page.width(), tm.height() * 1.6), Qt::AlignCenter, settings_.Title);
            y += tm.height() * 1.6;
        }
        painter.setFont(bodyFont);
        for (const QString& line : settings_.Lines) {
            painter.drawText(QRectF(0, y, m.page.width(), m.rowHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += m.rowHeight;
        }
        // Column titles, repeated on every page.
        painter.setFont(boldFont);
        double x = 0;
        for (int c = 0; c < m.widths.size(); ++c) {
            const QRectF cell(x, y, m.widths[c], m.headerHeight);
            painter.fillRect(cell, QColor(242, 249, 253));
            painter.drawRect(cell);
            painter.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignCenter,
                             boldMetrics.elidedText(rows_.Title(c), Qt::ElideRight, cell.width() - 2 * pad));
            x += m.widths[c];
        }
        y += m.headerHeight;
        painter.setFont(bodyFont);
        const int first = page * m.rowsPerPage;
        const int last = std::min(total, first + m.rowsPerPage);
        for (int r = first; r < last; ++r) {
            x = 0;
            for (int c = 0; c < m.widths.size(); ++c) {
                const QRectF cell(x, y, m.widths[c], m.rowHeight);
                painter.drawRect(cell);
                QString text = rows_.Text(r, c);
                text.replace(QLatin1Char('\n'), QLatin1Char(' '));
                text.remove(QLatin1Char('\r'));
                painter.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                 metrics.elidedText(text, Qt::ElideRight, cell.width() - 2 * pad));
                x += m.widths[c];
            }
            y += m.rowHeight;
        }
        const QRectF foot(0, m.page.height() - m.footerHeight, m.page.width(), m.footerHeight);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, date);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(m.pages));
        if (printer.printerState() == QPrinter::Aborted)
            return false;
    }
    return painter.end();
}
