#pragma once
// TLabel: a line of text; an opaque label paints its own background colour.
#include <QLabel>

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TLabel(QWidget* parent, const QString& name = {}, const QString& caption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    void SetTransparent(bool transparent) { setAutoFillBackground(!transparent); }
    void SetColor(const QColor& color);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    int tag_ = 0;
};
