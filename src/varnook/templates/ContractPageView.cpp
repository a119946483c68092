/*
 * Shows the laid-out pages as white sheets on a dark ground. FitWidth derives the scale from a
 * width and fixes the widget's size; PageTop, PageAt and paintEvent work from that scale.
 * paintEvent finds the first sheet in the exposed strip and paints from there to the strip's end.
 */
#include "templates/ContractPageView.h"

#include "templates/ContractLayout.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int GapPixels = 12;
}  // namespace

TContractPageView::TContractPageView(const ContractLayout& Layout, QWidget* parent) : QWidget(parent), layout_(Layout) {
    setObjectName(QStringLiteral("pgvContract"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitWidth(int(layout_.Paper().width() * logicalDpiX() / ContractLayout::Resolution));
}

int TContractPageView::PageCount() const { return std::max(1, layout_.PageCount()); }

int TContractPageView::SheetHeight() const { return int(std::ceil(layout_.Paper().height() * scale_)); }

int TContractPageView::PageTop(int Page) const { return GapPixels + (Page - 1) * (SheetHeight() + GapPixels); }

// The page changes where y passes a sheet's middle: with sheets 1000 high, y = 511 gives 1 + 1011
// / 1012 = 1 and y = 512 gives 2.
int TContractPageView::PageAt(int y) const {
    return std::clamp(1 + (y + SheetHeight() / 2) / (SheetHeight() + GapPixels), 1, PageCount());
}

void TContractPageView::FitWidth(int Width) {
    // Never below a third of the sheet's natural size on the screen.
    const double natural = double(logicalDpiX()) / ContractLayout::Resolution;
    scale_ = std::max(natural / 3, double(Width - 2 * GapPixels) / layout_.Paper().width());
    setFixedSize(int(std::ceil(layout_.Paper().width() * scale_)) + 2 * GapPixels, PageTop(PageCount() + 1));
    update();
}

void TContractPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    const int pages = PageCount();
    // Taking off half a sheet cancels the half PageAt adds, leaving the page whose sheet, or the
    // gap above it, holds the strip's top.
    for (int page = PageAt(event->rect().top() - SheetHeight() / 2);
         page <= pages && PageTop(page) <= event->rect().bottom(); ++page) {
        painter.save();
        painter.translate(GapPixels, PageTop(page));
        painter.scale(scale_, scale_);
        painter.fillRect(layout_.Paper(), Qt::white);
        layout_.PaintPage(painter, page - 1);
        painter.restore();
    }
}
