/*
 * Stacks controls in a vertical layout; the fixed vertical size policy ties the strip's height to
 * what its bands ask for.
 */
#include "vcl/TCoolBar.h"

#include <QVBoxLayout>

TCoolBar::TCoolBar(QWidget* parent, const QString& name) : QFrame(parent), layout_(new QVBoxLayout(this)) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    layout_->setContentsMargins(2, 1, 2, 1);
    layout_->setSpacing(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TCoolBar::AddBand(QWidget* control, int minHeight) {
    // The bar now owns the control and deletes it with itself.
    control->setParent(this);
    control->setMinimumHeight(minHeight);
    layout_->addWidget(control);
    ++bands_;
}
