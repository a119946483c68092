#pragma once
// TToolButton: a button of a TToolBar, usually bound to an action. It shows the action's
// enabled and visible state at all times and runs the action when clicked. A caption or
// image set on the button itself overrides the action's there only.
#include "vcl/TAction.h"

#include <QPointer>
#include <QToolButton>

#include "vcl/TToolBar.h"

enum class TToolButtonStyle { tbsButton, tbsSeparator };

class TToolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    // Appended to the bar's buttons (the bar may be null).
    explicit TToolButton(TToolBar* bar, const QString& name = {}, TToolButtonStyle style = TToolButtonStyle::tbsButton);

    TToolButtonStyle Style() const { return style_; }
    TAction* Action() const { return action_; }
    void SetAction(TAction* action);
    // The caption shown: the button's own, else the action's.
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool HasOwnCaption() const { return !ownCaption_.isNull(); }
    // The button's own image index, else the action's.
    int ImageIndex() const;
    void SetImageIndex(int index);
    // The button's own visibility; it shows only while its action is visible as well.
    bool Visible() const { return ownVisible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return isEnabled(); }
    void SetWidth(int width) { setFixedWidth(width); }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Runs when a button without an action is clicked.
    TNotifyEvent OnClick;

    void Sync();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clickedButton();

    QPointer<TToolBar> bar_;
    TToolButtonStyle style_;
    QPointer<TAction> action_;
    QMetaObject::Connection actionConnection_;
    QString ownCaption_;
    int ownImage_ = -1;
    bool ownVisible_ = true;
    int tag_ = 0;
};
