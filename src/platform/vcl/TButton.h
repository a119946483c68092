#pragma once
// TButton: a push button. A cancel button is pressed by Esc anywhere in its window; a
// button with a modal result gives it to its modal window after OnClick has run.
#include "vcl/VclTypes.h"

#include <QPushButton>

class QShortcut;

class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TButton(QWidget* parent, const QString& name = {}, const QString& caption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Cancel() const { return escape_ != nullptr; }
    void SetCancel(bool cancel);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    bool TabStop() const { return focusPolicy() & Qt::TabFocus; }
    void SetTabStop(bool tabStop);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool CanFocus() const { return isVisible() && isEnabled(); }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    TNotifyEvent OnClick;

private:
    void clickedButton();

    QShortcut* escape_ = nullptr;
    TModalResult modalResult_ = mrNone;
    int tag_ = 0;
};
