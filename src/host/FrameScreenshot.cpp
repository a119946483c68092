#include "FrameScreenshot.h"

#include "text/Exception.h"
#include "text/SystemError.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cerrno>

namespace {

QPixmap WithTitleBar(QWidget& window) {
    const QPixmap body = window.grab();
    const int titleHeight = QFontMetrics(window.font()).height() + 10;
    // One pixel of border at the left, right and bottom: an 800x600 body under a 27-pixel title
    // gives 802x628.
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
    // The painter must let go of the pixmap before it is converted.
    painter.end();
    return picture.toImage();
}

void FrameScreenshot::Save(QMainWindow& frame, const QString& path) {
    // The picture is encoded in memory first: the PNG encoder cannot recover from a write that
    // fails halfway, and a full disk shows only when the file is flushed anyway.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!Render(frame).save(&buffer, "PNG"))
        throw Exception(QStringLiteral("无法写入截图 %1：%2").arg(path, QStringLiteral("图片无法编码")));
    QFile file(path);
    errno = 0;
    bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size() && file.flush();
    const int cause = errno;
    const QString reason = cause ? SystemError::Reason(cause) : file.errorString();
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    if (written)
        return;
    if (QFileInfo(path).isFile())
        QFile::remove(path);
    throw Exception(QStringLiteral("无法写入截图 %1：%2").arg(path, reason));
}
