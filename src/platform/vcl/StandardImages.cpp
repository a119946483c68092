/*
 * Paints one small picture into a fresh transparent pixmap. Draw checks the index, sets up the
 * painter and hands it to draw, whose switch picks the strokes. The helpers supply shapes that
 * several pictures share, such as sheets, arrows and grids. They change the painter's pen or brush
 * without restoring it, so a case sets its own again before it draws more. Shapes are layered from
 * back to front. Coordinates are pixels from the top left corner; a line one pixel wide centred on
 * a half coordinate such as 3.5 fills one whole pixel row or column instead of blurring over two.
 */
#include "vcl/StandardImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {
// Plain QColor values can be built during static initialisation; a QPixmap could not, since it
// needs the application object first.
const QColor kOutline(60, 60, 60);
const QColor kPaper(255, 255, 255);
const QColor kBlue(40, 100, 200);
const QColor kGreen(30, 150, 50);
const QColor kRed(210, 40, 40);
const QColor kYellow(240, 200, 60);
const QColor kGrey(150, 150, 150);

// The top right corner is cut by 3 pixels on both axes. For QRectF(3.5, 1.5, 9, 13) the top edge
// stops at x 9.5 and the cut runs down to (12.5, 4.5).
void page(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
}

// Lines lie 2 pixels apart, so paper shows between them: top 4.5 and count 3 give y 4.5, 6.5 and
// 8.5. Nothing is clipped to the sheet, so the caller picks values that fit it.
void textLines(QPainter& p, qreal left, qreal right, qreal top, int count) {
    p.setPen(QPen(kGrey, 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + 2 * i), QPointF(right, top + 2 * i));
}

// x is the left edge whichever way the triangle points. It is 6 wide and 9 high, centred on y 8,
// the middle of the image.
void triangle(QPainter& p, bool pointsRight, qreal x, const QColor& c) {
    QPolygonF t;
    if (pointsRight)
        t << QPointF(x, 3.5) << QPointF(x + 6, 8) << QPointF(x, 12.5);
    else
        t << QPointF(x + 6, 3.5) << QPointF(x, 8) << QPointF(x + 6, 12.5);
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(c);
    p.drawPolygon(t);
}

// Top and height match those of triangle, so the two line up. Without a pen the width stays at
// exactly 2.
void bar(QPainter& p, qreal x, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c.darker(120));
    p.drawRect(QRectF(x, 3.5, 2, 9));
}

void magnifier(QPainter& p, const QPointF& centre, qreal radius) {
    p.setPen(QPen(QColor(90, 60, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The handle starts on the rim at 45 degrees (0.7 is about 1/√2) and is drawn first, so the
    // lens covers its inner end. With centre (9.5, 9) and radius 3.2 it runs from (11.74, 11.24)
    // to (14.94, 14.44).
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.7, radius * 1.7));
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(190, 225, 255));
    p.drawEllipse(centre, radius, radius);
}

// (dx, dy) is the direction of the arrow and should have a length of about 1, as it also scales
// the head. The two base corners lie 3 behind the tip and 3 to either side: tip (14.5, 5) with
// direction (1, 0) gives (11.5, 8) and (11.5, 2).
void arrowHead(QPainter& p, const QPointF& tip, qreal dx, qreal dy, const QColor& c) {
    QPolygonF h;
    h << tip << tip + QPointF(-dx * 3 - dy * 3, -dy * 3 + dx * 3) << tip + QPointF(-dx * 3 + dy * 3, -dy * 3 - dx * 3);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(h);
}

void grid(QPainter& p, const QColor& head, bool oneColumn) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.fillRect(QRectF(2, 3, 12, 3), head);
    // The highlight goes in before the grid lines, so they stay visible on top of it. It spans x 6
    // to 10, between the two column lines.
    if (oneColumn)
        p.fillRect(QRectF(6, 6, 4, 7.5), QColor(255, 220, 120));
    p.setPen(QPen(kGrey, 1));
    for (qreal y : {8.5, 11.0})
        p.drawLine(QPointF(2, y), QPointF(14, y));
    // Column lines start at y 6, below the heading band, which stays unbroken.
    for (qreal x : {5.5, 10.0})
        p.drawLine(QPointF(x, 6), QPointF(x, 13.5));
}

void draw(QPainter& p, int index) {
    switch (index) {
    case StandardImages::NewDocument:
        page(p, QRectF(3.5, 1.5, 9, 13));
        p.setPen(QPen(kYellow.darker(120), 1.5));
        p.drawLine(QPointF(11, 9), QPointF(15, 13));
        p.drawLine(QPointF(15, 9), QPointF(11, 13));
        break;
    case StandardImages::OpenFolder:
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(kYellow);
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.setBrush(kYellow.lighter(120));
        p.drawPolygon(QPolygonF() << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 13.5)
                                  << QPointF(1.5, 13.5));
        break;
    case StandardImages::Convert:
        p.setPen(QPen(kBlue, 2));
        // The shaft ends at x 11, but the default square cap adds half the pen width, so it
        // reaches 12 and runs under the head, whose base is at 11.5.
        p.drawLine(QPointF(2, 5), QPointF(11, 5));
        arrowHead(p, QPointF(14.5, 5), 1, 0, kBlue);
        p.setPen(QPen(kGreen, 2));
        p.drawLine(QPointF(5, 11), QPointF(14, 11));
        arrowHead(p, QPointF(1.5, 11), -1, 0, kGreen);
        break;
    case StandardImages::Print:
        page(p, QRectF(4.5, 0.5, 7, 6));
        p.setPen(QPen(kOutline, 1));
        p.setBrush(QColor(120, 120, 130));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
        // The lower sheet is drawn after the printer's body and overlaps its bottom edge, so it
        // seems to come out of it.
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 10.5, 7, 5));
        p.fillRect(QRectF(12, 8, 1.5, 1.5), kGreen);
        break;
    case StandardImages::Preview:
        page(p, QRectF(1.5, 1.5, 10, 13));
        textLines(p, 3, 9, 4.5, 3);
        magnifier(p, QPointF(9.5, 9), 3.2);
        break;
    case StandardImages::Copy:
        page(p, QRectF(1.5, 1.5, 8, 10));
        page(p, QRectF(6.5, 4.5, 8, 10));
        textLines(p, 8, 13, 8.5, 3);
        break;
    case StandardImages::Edit:
        page(p, QRectF(1.5, 1.5, 10, 13));
        textLines(p, 3, 8, 4.5, 2);
        // A flat cap ends the thick shaft exactly at (6.5, 11.5), where the thin point takes over.
        p.setPen(QPen(QColor(200, 120, 20), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(14.5, 3.5), QPointF(6.5, 11.5));
        p.setPen(QPen(kOutline, 1.5));
        p.drawLine(QPointF(6.5, 11.5), QPointF(5, 13));
        break;
    case StandardImages::Paste:
        p.setPen(QPen(QColor(110, 70, 30), 1));
        p.setBrush(QColor(180, 130, 70));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 13), 1, 1);
        p.setBrush(kGrey);
        p.drawRect(QRectF(5.5, 1.5, 5, 3));
        page(p, QRectF(5.5, 6.5, 8, 8));
        break;
    case StandardImages::Delete:
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case StandardImages::Add:
        p.setPen(QPen(kGreen.darker(130), 1));
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF() << QPointF(6, 2) << QPointF(10, 2) << QPointF(10, 6) << QPointF(14, 6)
                                  << QPointF(14, 10) << QPointF(10, 10) << QPointF(10, 14) << QPointF(6, 14)
                                  << QPointF(6, 10) << QPointF(2, 10) << QPointF(2, 6) << QPointF(6, 6));
        break;
    case StandardImages::Refresh:
        p.setPen(QPen(kGreen, 2.2));
        p.setBrush(Qt::NoBrush);
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. This
        // one starts at twelve o'clock and turns 270 degrees, which leaves the upper right quarter
        // open; the head sits at the starting end and points into the gap.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
        arrowHead(p, QPointF(11, 2.5), 1, 0, kGreen);
        break;
    // The braces give path its own scope; without them later case labels would jump over its
    // initialisation, which C++ forbids. Query and Sort need them for their fonts.
    case StandardImages::Undo: {
        QPainterPath path;
        path.moveTo(4, 7);
        path.cubicTo(QPointF(8, 2), QPointF(16, 5), QPointF(12, 13));
        p.setPen(QPen(kBlue, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // The base of this diagonal head has its middle near (4.1, 6.9), which joins it to the
        // start of the curve at (4, 7).
        arrowHead(p, QPointF(2, 9), -0.7, 0.7, kBlue);
        break;
    }
    case StandardImages::Save:
        p.setPen(QPen(kOutline, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3.5, 1.5, 9, 6));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.fillRect(QRectF(9, 11, 1.5, 3), kOutline);
        break;
    case StandardImages::First:
        // First and Last mirror each other about x 8: here the shapes span 2.5 to 12, there 4 to
        // 13.5. Move one and the other has to follow.
        bar(p, 2.5, kBlue);
        triangle(p, false, 6, kBlue);
        break;
    case StandardImages::Prior:
        triangle(p, false, 4.5, kBlue);
        break;
    case StandardImages::Next:
        triangle(p, true, 5.5, kBlue);
        break;
    case StandardImages::Last:
        triangle(p, true, 4, kBlue);
        bar(p, 11.5, kBlue);
        break;
    case StandardImages::Query: {
        page(p, QRectF(1.5, 1.5, 10, 13));
        textLines(p, 3, 9, 4.5, 2);
        p.setPen(QPen(kBlue.darker(120), 1));
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(7.5, 6.5, 8, 8));
        QFont f;
        // A pixel size, unlike a point size, does not grow with the screen's resolution, so the
        // character keeps fitting its circle.
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue.darker(150));
        p.drawText(QRectF(7.5, 6.5, 8, 8), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case StandardImages::Close:
        p.setPen(QPen(QColor(110, 70, 30), 1));
        p.setBrush(QColor(170, 110, 50));
        p.drawRect(QRectF(1.5, 1.5, 8, 13));
        p.fillRect(QRectF(7, 8, 1.5, 1.5), kYellow);
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(9, 8), QPointF(13, 8));
        arrowHead(p, QPointF(15.5, 8), 1, 0, kRed);
        break;
    case StandardImages::Cancel:
        p.setPen(QPen(kRed, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
        break;
    case StandardImages::Check:
        p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF() << QPointF(2.5, 8.5) << QPointF(6, 12.5) << QPointF(13.5, 3.5));
        break;
    case StandardImages::Sort: {
        QFont f;
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRectF(0, 0, 9, 8), Qt::AlignCenter, QStringLiteral("A"));
        p.setPen(kRed);
        p.drawText(QRectF(0, 8, 9, 8), Qt::AlignCenter, QStringLiteral("Z"));
        p.setPen(QPen(kOutline, 1.5));
        p.drawLine(QPointF(12, 2), QPointF(12, 11));
        arrowHead(p, QPointF(12, 14.5), 0, 1, kOutline);
        break;
    }
    case StandardImages::Filter:
        p.setPen(QPen(kBlue.darker(130), 1));
        p.setBrush(QColor(90, 160, 230));
        p.drawPolygon(QPolygonF() << QPointF(1.5, 2.5) << QPointF(14.5, 2.5) << QPointF(9.5, 8.5) << QPointF(9.5, 14.5)
                                  << QPointF(6.5, 12.5) << QPointF(6.5, 8.5));
        break;
    case StandardImages::Locate:
        p.setPen(QPen(kRed, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
        p.setPen(QPen(kOutline, 1));
        p.drawLine(QPointF(8, 0.5), QPointF(8, 4));
        p.drawLine(QPointF(8, 12), QPointF(8, 15.5));
        p.drawLine(QPointF(0.5, 8), QPointF(4, 8));
        p.drawLine(QPointF(12, 8), QPointF(15.5, 8));
        break;
    case StandardImages::Columns:
        grid(p, kBlue, true);
        break;
    case StandardImages::Sheet:
        grid(p, kGreen, false);
        break;
    case StandardImages::Other:
        p.setPen(QPen(QColor(200, 110, 0), 1));
        p.setBrush(QColor(255, 170, 40));
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        for (qreal x : {4.5, 8.0, 11.5})
            p.drawEllipse(QPointF(x, 8), 1.3, 1.3);
        break;
    case StandardImages::Assistant:
        p.setPen(QPen(QColor(120, 30, 30), 1));
        p.setBrush(QColor(170, 50, 50));
        p.drawRect(QRectF(2.5, 1.5, 10, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 3.5, 6, 3));
        p.setPen(QPen(kYellow, 1));
        p.drawLine(QPointF(3.5, 14), QPointF(3.5, 2));
        break;
    // An index below Count that has no case leaves the pixmap fully transparent rather than null.
    default:
        break;
    }
}
}  // namespace

QPixmap StandardImages::Draw(int index) {
    if (index < 0 || index >= Count)
        return {};
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined contents, so it must be cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, index);
    return pixmap;
}
