/*
 * Merges a button's own caption, image and visibility with those of its action and applies the
 * result to the QToolButton. The setters store their value and call Sync, and the action's changed
 * signal and the bar's SetImages lead there too. Separators take a shortcut through Sync and paint
 * themselves.
 */
#include "vcl/TToolButton.h"

#include "vcl/HandlerGuard.h"
#include "vcl/TAction.h"
#include "vcl/TImageList.h"
#include "vcl/TToolBar.h"

#include <QPainter>

TToolButton::TToolButton(TToolBar* bar, const QString& name, TToolButtonStyle style)
    : QToolButton(bar), bar_(bar), style_(style) {
    setObjectName(name);
    setAutoRaise(true);
    // Clicking the button leaves the keyboard focus in the control that had it.
    setFocusPolicy(Qt::NoFocus);
    if (style_ == TToolButtonStyle::tbsSeparator) {
        setEnabled(false);
        setFixedWidth(8);
    }
    connect(this, &QToolButton::clicked, this, &TToolButton::clickedButton);
    if (bar_)
        bar_->AddButton(this);
    Sync();
}

void TToolButton::SetAction(TAction* action) {
    // Otherwise the previous action would go on triggering Sync. On the first call the connection
    // is still empty and this does nothing.
    disconnect(actionConnection_);
    action_ = action;
    if (action)
        actionConnection_ = connect(action, &QAction::changed, this, &TToolButton::Sync);
    Sync();
}

QString TToolButton::Caption() const {
    // Null means no own caption was set; an empty but non-null one counts as own and hides the
    // action's text.
    if (!ownCaption_.isNull() || !action_)
        return ownCaption_;
    return action_->text();
}

void TToolButton::SetCaption(const QString& caption) {
    ownCaption_ = caption.isNull() ? QString(QLatin1String("")) : caption;
    Sync();
}

int TToolButton::ImageIndex() const {
    // A negative index means no own image: own 2 with the action's 5 gives 2, own -1 gives 5.
    if (ownImage_ >= 0 || !action_)
        return ownImage_;
    return action_->ImageIndex();
}

void TToolButton::SetImageIndex(int index) {
    ownImage_ = index;
    Sync();
}

void TToolButton::SetVisible(bool visible) {
    ownVisible_ = visible;
    Sync();
}

void TToolButton::Sync() {
    if (style_ == TToolButtonStyle::tbsSeparator) {
        setVisible(ownVisible_);
        return;
    }
    setText(Caption());
    TImageList* images = bar_ ? bar_->Images() : nullptr;
    setIcon(images ? images->Icon(ImageIndex()) : QIcon());
    if (action_) {
        setEnabled(action_->isEnabled());
        // The tip follows the action's text even when the button has its own caption; "&Open"
        // becomes "Open".
        setToolTip(QString(action_->text()).remove(QLatin1Char('&')).trimmed());
    }
    setVisible(ownVisible_ && (!action_ || action_->isVisible()));
}

void TToolButton::clickedButton() {
    if (action_)
        action_->trigger();
    else if (OnClick)
        HandlerGuard::Run([this] { OnClick(this); });
}

void TToolButton::paintEvent(QPaintEvent* event) {
    if (style_ != TToolButtonStyle::tbsSeparator) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    // Two lines side by side, dark then light, look like a groove: at width 8 they stand at x = 4
    // and 5.
    const int x = width() / 2;
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(x, 4, x, height() - 4);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(x + 1, 4, x + 1, height() - 4);
}
