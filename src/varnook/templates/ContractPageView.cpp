#include "templates/ContractPageView.h"

#include "forms/WindowLook.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {
constexpr int GapPixels = 12;
// As SaveContractPdf writes: A4 with these margins, the page number in 9 points under the text.
const QMarginsF MarginsMm(20, 20, 20, 15);
constexpr double FooterPoints = 9;
}

TContractPageView::TContractPageView(const QTextDocument& Source, QWidget* parent)
    : QWidget(parent), nowhere_(std::make_unique<QBuffer>()), pages_(Source.clone()) {
    setObjectName(QStringLiteral("pgvContract"));
    nowhere_->open(QIODevice::WriteOnly);
    metrics_ = std::make_unique<QPdfWriter>(nowhere_.get());
    metrics_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, MarginsMm, QPageLayout::Millimeter));
    const int dpi = metrics_->resolution();
    paper_ = metrics_->pageLayout().fullRectPixels(dpi);
    const QRectF paint = metrics_->pageLayout().paintRectPixels(dpi);
    QFont footerFont = SongTi();
    footerFont.setPointSizeF(FooterPoints);
    const double footerHeight = QFontMetricsF(footerFont, metrics_.get()).height() * 2.5;
    body_ = QRectF(paint.topLeft(), QSizeF(paint.width(), paint.height() - footerHeight));
    footer_ = QRectF(body_.bottomLeft(), QSizeF(paint.width(), footerHeight));

    pages_->documentLayout()->setPaintDevice(metrics_.get());
    pages_->setDocumentMargin(0);
    pages_->setPageSize(body_.size());
    pageCount_ = std::max(1, pages_->pageCount());
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitWidth(int(paper_.width() * logicalDpiX() / dpi));
}

TContractPageView::~TContractPageView() = default;

int TContractPageView::SheetHeight() const { return int(std::ceil(paper_.height() * scale_)); }

int TContractPageView::PageTop(int Page) const { return GapPixels + (Page - 1) * (SheetHeight() + GapPixels); }

int TContractPageView::PageAt(int y) const {
    return std::clamp(1 + (y + SheetHeight() / 2) / (SheetHeight() + GapPixels), 1, pageCount_);
}

void TContractPageView::FitWidth(int Width) {
    scale_ = std::max(0.1, double(Width - 2 * GapPixels) / paper_.width());
    setFixedSize(int(std::ceil(paper_.width() * scale_)) + 2 * GapPixels, PageTop(pageCount_ + 1));
    update();
}

void TContractPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    QFont footerFont = SongTi();
    footerFont.setPointSizeF(FooterPoints);
    for (int page = PageAt(event->rect().top() - SheetHeight() / 2);
         page <= pageCount_ && PageTop(page) <= event->rect().bottom(); ++page) {
        painter.save();
        painter.translate(GapPixels, PageTop(page));
        painter.scale(scale_, scale_);
        painter.fillRect(paper_, Qt::white);
        painter.setPen(Qt::black);
        painter.setFont(QFont(footerFont, metrics_.get()));
        painter.drawText(footer_, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pageCount_));
        painter.translate(body_.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), body_.size()));
        const QRectF view(0, (page - 1) * body_.height(), body_.width(), body_.height());
        painter.translate(0, -view.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        pages_->documentLayout()->draw(&painter, context);
        painter.restore();
    }
}
