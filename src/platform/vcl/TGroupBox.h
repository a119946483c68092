#pragma once
// TGroupBox: a framed group of controls with a caption.
#include <QGroupBox>

class TGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TGroupBox(QWidget* parent, const QString& name = {}, const QString& caption = {})
        : QGroupBox(caption, parent) {
        setObjectName(name);
    }

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    int tag_ = 0;
};
