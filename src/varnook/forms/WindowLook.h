#pragma once
// The look the module's windows share: text in 宋体 at a pixel height, a window
// background in the button face colour, and read-only boxes.
#include <QFont>
#include <QLineEdit>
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

// A box the user reads but does not type into: read-only and out of the tab order, with
// dark text on the button face (a disabled box would grey its text out).
inline void ShowReadOnly(QLineEdit& box) {
    box.setReadOnly(true);
    box.setFocusPolicy(Qt::ClickFocus);
    QPalette look = box.palette();
    look.setColor(QPalette::Base, look.color(QPalette::Button));
    look.setColor(QPalette::Text, look.color(QPalette::WindowText));
    box.setPalette(look);
}
