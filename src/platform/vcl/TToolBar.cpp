/*
 * Lines up tool buttons and passes the bar's shared settings on to them: a new image list makes
 * each button Sync, a new size or caption mode restyles each. Buttons join through AddButton,
 * called from their own constructor, and drop out of the list when destroyed.
 */
#include "vcl/TToolBar.h"

#include "vcl/TToolButton.h"

#include <QHBoxLayout>

TToolBar::TToolBar(QWidget* parent, const QString& name) : QWidget(parent), layout_(new QHBoxLayout(this)) {
    setObjectName(name);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TToolBar::~TToolBar() {
    // The buttons outlive this part of the bar; they must not reach the list any more.
    for (TToolButton* b : buttons_)
        disconnect(b, nullptr, this, nullptr);
}

void TToolBar::SetImages(TImageList* images) {
    images_ = images;
    for (TToolButton* b : buttons_)
        b->Sync();
}

void TToolBar::SetButtonSize(int width, int height) {
    buttonSize_ = QSize(width, height);
    for (TToolButton* b : buttons_)
        styleButton(b);
}

void TToolBar::SetShowCaptions(bool show) {
    showCaptions_ = show;
    for (TToolButton* b : buttons_)
        styleButton(b);
}

TToolButton* TToolBar::AddSeparator(const QString& name, int width) {
    // The constructor already adds the separator to the bar, with a default width that SetWidth
    // then replaces.
    auto* separator = new TToolButton(this, name, TToolButtonStyle::tbsSeparator);
    separator->SetWidth(width);
    return separator;
}

void TToolBar::AddButton(TToolButton* button) {
    buttons_.append(button);
    // By the time destroyed is emitted the button part is gone; the pointer serves only for
    // comparison.
    connect(button, &QObject::destroyed, this, [this, button] { buttons_.removeOne(button); });
    // The stretch from the constructor stays last and keeps the buttons packed to the left. With
    // three buttons count() is 4, so the new one goes to index 3.
    layout_->insertWidget(layout_->count() - 1, button);
    styleButton(button);
}

void TToolBar::styleButton(TToolButton* button) {
    if (button->Style() == TToolButtonStyle::tbsSeparator) {
        // Only the height follows the bar; a separator keeps its own width.
        button->setFixedHeight(buttonSize_.height());
        return;
    }
    button->setFixedSize(buttonSize_);
    button->setToolButtonStyle(showCaptions_ ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}
