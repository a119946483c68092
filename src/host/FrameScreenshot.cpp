#include "FrameScreenshot.h"

#include "text/Exception.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

QPixmap WithTitleBar(QWidget& window) {
    const QPixmap body = window.grab();
    const int titleHeight = QFontMetrics(window.font()).height() + 10;
    QPixmap framed(body.width() + 2, body.height() + titleHeight + 1);
    framed.fill(QColor(0x3a, 0x5f, 0x8f));
    QPainter painter(&framed);
    painter.drawPixmap(1, titleHeight, body);
    painter.setPen(Qt::white);
    painter.setFont(window.font());
    painter.drawText(QRect(8, 0, framed.width() - 16, titleHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    return framed;
}

}  // namespace

QImage FrameScreenshot::Render(QMainWindow& frame) {
    QPixmap picture = WithTitleBar(frame);
    QPainter painter(&picture);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &frame || !window->isVisible() || window->windowType() == Qt::Popup
            || window->windowType() == Qt::ToolTip)
            continue;
        const QPixmap shot = WithTitleBar(*window);
        painter.drawPixmap((picture.width() - shot.width()) / 2, (picture.height() - shot.height()) / 2, shot);
    }
    painter.end();
    return picture.toImage();
}

void FrameScreenshot::Save(QMainWindow& frame, const QString& path) {
    if (!Render(frame).save(path, "PNG"))
        throw Exception(QStringLiteral("无法写入截图 %1").arg(path));
}
