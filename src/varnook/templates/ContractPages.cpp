/*
 * Paginates a document for a paged device and paints it page by page, each with its number at the
 * foot. The body is the printable area less a footer strip, converted to the document's units; the
 * document breaks its pages by that size. Each page is a window on one long layout, moved up and
 * clipped, while the footer is drawn in device pixels.
 */
#include "templates/ContractPages.h"

#include "forms/WindowLook.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>

namespace {

constexpr double kFooterPoints = 9;

// The resolution the document lays itself out in when it has no paint device of its own.
QPointF DocumentDpi() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
    return {96, 96};
}

}  // namespace

bool PaintContractPages(QTextDocument& Document, QPagedPaintDevice& Device,
                        const std::function<bool(int, int)>& Progress) {
    // Being local, the painter also ends its work on the device on every early return.
    QPainter painter;
    if (!painter.begin(&Device))
        return false;
    QFont footerFont = SongTi();
    footerFont.setPointSizeF(kFooterPoints);
    const QFontMetricsF footer(footerFont, &Device);
    const double footerHeight = footer.height() * 2.5;
    const QPointF dpi = DocumentDpi();
    const double scaleX = Device.logicalDpiX() / dpi.x();
    const double scaleY = Device.logicalDpiY() / dpi.y();
    const QSizeF body(Device.width() / scaleX, (Device.height() - footerHeight) / scaleY);
    if (Document.pageSize() != body)
        Document.setPageSize(body);
    const int pages = Document.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (Progress && !Progress(page, pages))
            return false;
        // Beginning to paint has already opened the first page, so only later ones ask for a new
        // one.
        if (page > 0 && !Device.newPage())
            return false;
        painter.save();
        painter.scale(scaleX, scaleY);
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.translate(0, -view.top());
        // Set after the scaling and the shift, so the rectangle is in document units and follows
        // the page.
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        Document.documentLayout()->draw(&painter, context);
        // Drops the scale and the clip, either of which would spoil the footer.
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, Device.height() - footerHeight, Device.width(), footerHeight),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages));
    }
    // The last call reports all pages done, and a false answer still counts as a stop although
    // everything is painted.
    return Progress ? Progress(pages, pages) : true;
}
