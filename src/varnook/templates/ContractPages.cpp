/*
 * Paints a finished layout on a paged device in one painter run. The device is asked for a new
 * page before each sheet but the first, and Progress is called before each sheet and once more at
 * the end: three pages give (0, 3), (1, 3), (2, 3) and (3, 3).
 */
#include "templates/ContractPages.h"

#include "templates/ContractLayout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

bool PaintContractPages(const ContractLayout& Layout, QPagedPaintDevice& Device,
                        const std::function<bool(int, int)>& Progress) {
    QPainter painter;
    if (!painter.begin(&Device))
        return false;
    // The painter starts at the corner of what the device may paint; the sheet's corner is
    // up and left of it by the device's margins.
    const QPageLayout page = Device.pageLayout();
    const int dpi = Device.logicalDpiX();
    const QRectF sheet = page.fullRectPixels(dpi);
    const QRectF paintable = page.paintRectPixels(dpi);
    const QRectF paper = Layout.Paper();
    // The smaller of the two ratios fits the whole sheet without distorting it.
    const double scale = std::min(sheet.width() / paper.width(), sheet.height() / paper.height());
    const int pages = Layout.PageCount();
    for (int index = 0; index < pages; ++index) {
        if (Progress && !Progress(index, pages))
            return false;
        if (index > 0 && !Device.newPage())
            return false;
        painter.save();
        painter.translate(sheet.topLeft() - paintable.topLeft());
        painter.scale(scale, scale);
        Layout.PaintPage(painter, index);
        painter.restore();
    }
    return Progress ? Progress(pages, pages) : true;
}

bool PaintContractPages(const QTextDocument& Document, QPagedPaintDevice& Device,
                        const std::function<bool(int, int)>& Progress) {
    // The temporary layout lives until the call returns, which is as long as it is needed.
    return PaintContractPages(ContractLayout(Document), Device, Progress);
}
