/*
 * Docks child widgets against the edges of their container. SetAlign stores the alignment as a
 * dynamic property on the control and puts the control into the parent's layout, creating that
 * layout on demand. When Qt calls setGeometry, the alignments are read back from the property and
 * the free rectangle shrinks as controls take their strips. The order of items_ decides who gets
 * the outer strip among controls with the same alignment.
 */
#include "vcl/TAlignLayout.h"

#include <QWidget>

namespace {
const char* const kAlignProperty = "Align";

QSize extent(const QLayoutItem* item) {
    const QWidget* w = item->widget();
    QSize hint = item->sizeHint();
    if (w) {
        if (hint.width() < 0)
            hint.setWidth(w->width());
        if (hint.height() < 0)
            hint.setHeight(w->height());
        // The widget's own limits have the last word: a control with a fixed height of 30 takes 30
        // whatever its hint says.
        hint = hint.expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
    }
    return hint;
}
}  // namespace

TAlignLayout::TAlignLayout(QWidget* container) : QLayout(container) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

// The layout owns its items but not the widgets in them; an item handed out by takeAt belongs to
// the caller.
TAlignLayout::~TAlignLayout() { qDeleteAll(items_); }

void TAlignLayout::SetAlign(QWidget* control, TAlign align) {
    control->setProperty(kAlignProperty, int(align));
    QWidget* container = control->parentWidget();
    if (!container)
        return;
    auto* layout = qobject_cast<TAlignLayout*>(container->layout());
    if (!layout) {
        // A container with another kind of layout keeps it; the control then only carries the
        // property.
        if (container->layout() || align == TAlign::alNone)
            return;
        layout = new TAlignLayout(container);
    }
    // Removing first prevents a second item for the same control. Aligning a control again
    // therefore moves it to the end of the order.
    layout->removeWidget(control);
    if (align != TAlign::alNone)
        layout->addWidget(control);
    layout->invalidate();
}

TAlign TAlignLayout::AlignOf(const QWidget* control) { return TAlign(control->property(kAlignProperty).toInt()); }

void TAlignLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* TAlignLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* TAlignLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

void TAlignLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    QRect free = contentsRect();
    // One pass per alignment makes top and bottom strips span the full width before the sides are
    // cut. In a 200 x 100 area, a top control 20 high and a bottom one 30 high leave y 20 to 69
    // for the rest. QRect::bottom() is top + height - 1, hence the + 1 when placing the bottom
    // control at 99 - 30 + 1 = 70.
    for (TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (QLayoutItem* item : items_) {
            QWidget* w = item->widget();
            if (!w || w->isHidden() || AlignOf(w) != pass)
                continue;
            const QSize size = extent(item);
            switch (pass) {
            case TAlign::alTop:
                item->setGeometry(QRect(free.left(), free.top(), free.width(), size.height()));
                free.setTop(free.top() + size.height());
                break;
            case TAlign::alBottom:
                item->setGeometry(QRect(free.left(), free.bottom() - size.height() + 1, free.width(), size.height()));
                free.setBottom(free.bottom() - size.height());
                break;
            case TAlign::alLeft:
                item->setGeometry(QRect(free.left(), free.top(), size.width(), free.height()));
                free.setLeft(free.left() + size.width());
                break;
            case TAlign::alRight:
                item->setGeometry(QRect(free.right() - size.width() + 1, free.top(), size.width(), free.height()));
                free.setRight(free.right() - size.width());
                break;
            case TAlign::alClient:
                // The free area is not reduced here, so several client controls would share the
                // same rectangle.
                item->setGeometry(free);
                break;
            case TAlign::alNone:
                break;
            }
        }
    }
}

QSize TAlignLayout::sizeHint() const {
    int across = 0;
    int stacked = 0;
    int side = 0;
    int middle = 0;
    for (QLayoutItem* item : items_) {
        const QWidget* w = item->widget();
        if (!w || w->isHidden())
            continue;
        const QSize size = extent(item);
        switch (AlignOf(w)) {
        case TAlign::alTop:
        case TAlign::alBottom:
            stacked += size.height();
            across = std::max(across, size.width());
            break;
        case TAlign::alLeft:
        case TAlign::alRight:
            side += size.width();
            middle = std::max(middle, size.height());
            break;
        case TAlign::alClient:
            middle = std::max(middle, size.height());
            side += size.width();
            break;
        case TAlign::alNone:
            break;
        }
    }
    // A top control of 300 x 30, a left one of 80 x 200 and a client of 400 x 150 give max(300,
    // 480) by 30 + 200, so 480 x 230.
    return {std::max(across, side), stacked + middle};
}
