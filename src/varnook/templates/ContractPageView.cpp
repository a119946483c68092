/*
 * Shows a paginated document as a column of sheets and paints only those that meet the exposed
 * area. Three units meet here: the document's own, the pixels of a PDF writer, and the view's
 * pixels. The constructor takes the sheet, body and footer from a writer that serves for measuring
 * alone, and sets the document's page size from them. FitWidth then fixes the view's scale and
 * height, and painting goes through both scales in turn.
 */
#include "templates/ContractPageView.h"

#include "forms/WindowLook.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {
constexpr int GapPixels = 12;
// As SaveContractPdf writes: A4 with these margins, the page number in 9 points under the text.
const QMarginsF MarginsMm(20, 20, 20, 15);
constexpr double FooterPoints = 9;

QFont FooterFont() {
    QFont font = SongTi();
    font.setPointSizeF(FooterPoints);
    return font;
}
}  // namespace

TContractPageView::TContractPageView(QTextDocument& Document, QWidget* parent)
    : QWidget(parent), document_(Document), nowhere_(std::make_unique<QBuffer>()) {
    setObjectName(QStringLiteral("pgvContract"));
    // The writer needs a device to be built on; no page is ever painted to this buffer.
    nowhere_->open(QIODevice::WriteOnly);
    metrics_ = std::make_unique<QPdfWriter>(nowhere_.get());
    metrics_->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, MarginsMm, QPageLayout::Millimeter));
    const int dpi = metrics_->resolution();
    paper_ = metrics_->pageLayout().fullRectPixels(dpi);
    const QRectF paint = metrics_->pageLayout().paintRectPixels(dpi);
    // The document lays itself out at the screen's resolution, and printing scales it to the
    // device: the same page body as there, so that saving keeps this layout.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPointF documentDpi =
        screen ? QPointF(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()) : QPointF(96, 96);
    toDevice_ = QPointF(metrics_->logicalDpiX() / documentDpi.x(), metrics_->logicalDpiY() / documentDpi.y());
    // The factor 2.5 and the footer font have to agree with PaintContractPages, or the two page
    // bodies differ and pages break at other places in the saved file.
    const double footerHeight = QFontMetricsF(FooterFont(), metrics_.get()).height() * 2.5;
    body_ = QRectF(paint.topLeft(), QSizeF(paint.width(), paint.height() - footerHeight));
    footer_ = QRectF(body_.bottomLeft(), QSizeF(paint.width(), footerHeight));
    // With the writer at 1200 dpi and the screen at 96, toDevice_ is 12.5, and the 170 mm between
    // the side margins, some 8031 pixels, become about 642 document units.
    pageSize_ = QSizeF(body_.width() / toDevice_.x(), body_.height() / toDevice_.y());
    if (document_.pageSize() != pageSize_)
        document_.setPageSize(pageSize_);
    // Qt does not clear the background first, so paintEvent has to cover the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitWidth(int(paper_.width() * logicalDpiX() / dpi));
}

// Defined here because the header only declares QBuffer and QPdfWriter, and deleting them needs
// the full types.
TContractPageView::~TContractPageView() = default;

void TContractPageView::Paginate() {
    if (document_.pageSize() == pageSize_)
        return;
    document_.setPageSize(pageSize_);
    // Other pages may mean another page count, and so another height for the widget.
    FitWidth(width());
}

int TContractPageView::PageCount() const { return std::max(1, document_.pageCount()); }

int TContractPageView::SheetHeight() const { return int(std::ceil(paper_.height() * scale_)); }

// Pages count from 1. With sheets 1000 pixels high, page 1 starts at 12 and page 2 at 1024; the
// top of the page after the last gives the widget's full height.
int TContractPageView::PageTop(int Page) const { return GapPixels + (Page - 1) * (SheetHeight() + GapPixels); }

int TContractPageView::PageAt(int y) const {
    // Half a sheet is added so that the answer changes when a page is about half scrolled away:
    // with sheets of 1000, y = 511 still gives page 1 and y = 512 gives page 2.
    return std::clamp(1 + (y + SheetHeight() / 2) / (SheetHeight() + GapPixels), 1, PageCount());
}

void TContractPageView::FitWidth(int Width) {
    // Never below a third of the sheet's natural size on the screen.
    const double natural = double(logicalDpiX()) / metrics_->resolution();
    scale_ = std::max(natural / 3, double(Width - 2 * GapPixels) / paper_.width());
    setFixedSize(int(std::ceil(paper_.width() * scale_)) + 2 * GapPixels, PageTop(PageCount() + 1));
    update();
}

void TContractPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    const int pages = PageCount();
    // The half sheet taken off here cancels the one PageAt adds, so the loop starts with the sheet
    // at the top edge and not with the one that fills most of the view.
    for (int page = PageAt(event->rect().top() - SheetHeight() / 2);
         page <= pages && PageTop(page) <= event->rect().bottom(); ++page) {
        painter.save();
        painter.translate(GapPixels, PageTop(page));
        painter.scale(scale_, scale_);
        painter.fillRect(paper_, Qt::white);
        painter.setPen(Qt::black);
        QFont footer = FooterFont();
        // The painter is already scaled to the writer's pixels, so the size is given in them: 9
        // points at 1200 dpi are 150 pixels.
        footer.setPixelSize(int(std::lround(FooterPoints * metrics_->resolution() / 72)));
        painter.setFont(footer);
        painter.drawText(footer_, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages));
        painter.translate(body_.topLeft());
        // Without the clip, lines of the next page could show in the footer and the bottom margin.
        painter.setClipRect(QRectF(QPointF(0, 0), body_.size()));
        painter.scale(toDevice_.x(), toDevice_.y());
        const QRectF view(0, (page - 1) * pageSize_.height(), pageSize_.width(), pageSize_.height());
        painter.translate(0, -view.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // The sheet is white under any theme, so the text must not take the theme's colour.
        context.palette.setColor(QPalette::Text, Qt::black);
        document_.documentLayout()->draw(&painter, context);
        painter.restore();
    }
}
