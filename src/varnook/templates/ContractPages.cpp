#include "templates/ContractPages.h"

#include "forms/WindowLook.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace {

constexpr double kFooterPoints = 9;

// Puts the document back on its own layout, also when painting ends early.
class DeviceLayout final {
public:
    DeviceLayout(QTextDocument& document, QPaintDevice& device)
        : document_(document), pageSize_(document.pageSize()), margin_(document.documentMargin()) {
        document_.documentLayout()->setPaintDevice(&device);
        document_.setDocumentMargin(0);
    }
    ~DeviceLayout() {
        document_.documentLayout()->setPaintDevice(nullptr);
        document_.setDocumentMargin(margin_);
        document_.setPageSize(pageSize_);
    }
    DeviceLayout(const DeviceLayout&) = delete;
    DeviceLayout& operator=(const DeviceLayout&) = delete;

private:
    QTextDocument& document_;
    QSizeF pageSize_;
    qreal margin_;
};

}  // namespace

bool PaintContractPages(QTextDocument& Document, QPagedPaintDevice& Device, const std::function<bool(int, int)>& Progress) {
    QPainter painter;
    if (!painter.begin(&Device))
        return false;
    const DeviceLayout layout(Document, Device);
    QFont footerFont = SongTi();
    footerFont.setPointSizeF(kFooterPoints);
    const QFontMetricsF footer(footerFont, &Device);
    const double footerHeight = footer.height() * 2.5;
    const QSizeF body(Device.width(), Device.height() - footerHeight);
    Document.setPageSize(body);
    const int pages = Document.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (Progress && !Progress(page, pages))
            return false;
        if (page > 0 && !Device.newPage())
            return false;
        painter.save();
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        Document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, body.height(), body.width(), footerHeight), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages));
    }
    return true;
}
