#pragma once
// TPanel: a container with an optional bevel and caption. Its children are placed with
// TAlignLayout::SetAlign or by their own geometry.
#include "vcl/VclTypes.h"

#include <QFrame>

class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TPanel(QWidget* parent, const QString& name = {});

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetAlignment(Qt::Alignment alignment);
    TBevelCut BevelOuter() const { return outer_; }
    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return inner_; }
    void SetBevelInner(TBevelCut cut);
    void SetAlign(TAlign align);
    void SetColor(const QColor& color);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyBevel();

    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    TBevelCut outer_ = TBevelCut::bvRaised;
    TBevelCut inner_ = TBevelCut::bvNone;
    int tag_ = 0;
};
