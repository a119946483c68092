/*
 * Folds two bevel settings into one QFrame style and paints a caption inside the frame. The bevel
 * setters store their value and rerun applyBevel, while caption and alignment changes only ask for
 * a repaint.
 */
#include "vcl/TPanel.h"

#include "vcl/TAlignLayout.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
    applyBevel();
}

void TPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPanel::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void TPanel::SetBevelOuter(TBevelCut cut) {
    outer_ = cut;
    applyBevel();
}

void TPanel::SetBevelInner(TBevelCut cut) {
    inner_ = cut;
    applyBevel();
}

void TPanel::applyBevel() {
    const int cuts = (outer_ != TBevelCut::bvNone) + (inner_ != TBevelCut::bvNone);
    const TBevelCut shown = outer_ != TBevelCut::bvNone ? outer_ : inner_;
    if (shown == TBevelCut::bvNone) {
        setFrameStyle(QFrame::NoFrame);
        return;
    }
    setFrameStyle(QFrame::Panel | (shown == TBevelCut::bvLowered ? QFrame::Sunken : QFrame::Raised));
    setLineWidth(cuts);
}

void TPanel::SetAlign(TAlign align) { TAlignLayout::SetAlign(this, align); }

void TPanel::SetColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // Without auto-fill a child widget lets its parent show through and the colour would not
    // appear.
    setAutoFillBackground(true);
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter p(this);
    p.drawText(contentsRect().adjusted(4, 0, -4, 0), int(alignment_ | Qt::AlignVCenter), caption_);
}
