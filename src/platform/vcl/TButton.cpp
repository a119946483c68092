/*
 * Turns Qt's clicked signal into OnClick followed by the modal result. Esc takes the same path,
 * because its shortcut calls click().
 */
#include "vcl/TButton.h"

#include "vcl/HandlerGuard.h"
#include "vcl/TForm.h"

#include <QPointer>
#include <QShortcut>

TButton::TButton(QWidget* parent, const QString& name, const QString& caption) : QPushButton(caption, parent) {
    setObjectName(name);
    // Otherwise a button in a QDialog could become the default one and react to Enter.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TButton::clickedButton);
}

void TButton::SetCancel(bool cancel) {
    if (cancel == Cancel())
        return;
    if (!cancel) {
        delete escape_;
        escape_ = nullptr;
        return;
    }
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(escape_, &QShortcut::activated, this, [this] {
        if (isVisible() && isEnabled())
            click();
    });
}

void TButton::SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

void TButton::clickedButton() {
    // The handler may delete this button; the guarded pointer then becomes null and no member is
    // touched afterwards.
    QPointer<TButton> self(this);
    if (OnClick)
        HandlerGuard::Run([this] { OnClick(this); });
    if (self && modalResult_ != mrNone)
        if (TForm* form = TForm::FormOf(this))
            form->SetModalResult(modalResult_);
}
