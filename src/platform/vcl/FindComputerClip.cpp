#include "vcl/FindComputerClip.h"

#include <QPainter>
#include <QtMath>

QPixmap FindComputerClip::Frame(int index) {
    const int frame = ((index % FrameCount) + FrameCount) % FrameCount;
    QPixmap pixmap(Width, Height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // The computer: a monitor with a blue screen on a stand, a keyboard in front.
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(215, 215, 205));
    p.drawRoundedRect(QRectF(10.5, 8.5, 26, 20), 2, 2);
    p.setBrush(QColor(30, 80, 170));
    p.drawRect(QRectF(13.5, 11.5, 20, 14));
    p.setBrush(QColor(190, 190, 180));
    p.drawRect(QRectF(20.5, 28.5, 6, 4));
    p.drawRoundedRect(QRectF(8.5, 33.5, 30, 6), 1.5, 1.5);
    // A line of light sweeping the screen, in step with the glass.
    p.setPen(QPen(QColor(120, 200, 255), 1));
    const qreal scan = 12.5 + 12.0 * frame / (FrameCount - 1);
    p.drawLine(QPointF(14, scan), QPointF(33, scan));

    // The magnifying glass on a circle around the screen's centre.
    const qreal angle = 2 * M_PI * frame / FrameCount;
    const QPointF centre(23.5 + 11 * qCos(angle), 19 + 9 * qSin(angle));
    p.setPen(QPen(QColor(110, 70, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(4, 4), centre + QPointF(9, 9));
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(200, 235, 255, 170));
    p.drawEllipse(centre, 5.5, 5.5);
    return pixmap;
}
