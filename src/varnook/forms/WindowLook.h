#pragma once
// The look the module's windows share: text in 宋体 at a pixel height, and a window
// background in the button face colour.
#include <QFont>
#include <QPalette>
#include <QString>
#include <QWidget>

inline QFont SongTi(int pixelHeight = 12) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelHeight);
    return font;
}

inline void PaintButtonFace(QWidget& window) {
    QPalette face = window.palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    window.setPalette(face);
    window.setAutoFillBackground(true);
}
