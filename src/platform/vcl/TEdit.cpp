#include "vcl/TEdit.h"

#include "text/Gbk.h"
#include "vcl/HandlerGuard.h"

#include <QFocusEvent>
#include <QValidator>

namespace {
// Refuses a change that makes the text longer than the box's byte limit. A text that was
// already longer (set by the program) may still shrink.
class ByteLimitValidator final : public QValidator {
public:
    explicit ByteLimitValidator(TEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        return edit_->Accepts(input) ? Acceptable : Invalid;
    }

private:
    TEdit* edit_;
};
}

TEdit::TEdit(QWidget* parent, const QString& name) : QLineEdit(parent) {
    setObjectName(name);
    setValidator(new ByteLimitValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        acceptedBytes_ = Gbk::byteLength(text);
        if (OnChange)
            HandlerGuard::Run([this] { OnChange(this); });
    });
}

bool TEdit::Accepts(const QString& text) const {
    const int limit = EffectiveMaxLength();
    if (limit <= 0)
        return true;
    const int bytes = Gbk::byteLength(text);
    return bytes <= limit || bytes < acceptedBytes_;
}

void TEdit::SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

void TEdit::SetColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

bool TEdit::CanFocus() const { return isVisible() && isEnabled(); }

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (OnEnter && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        HandlerGuard::Run([this] { OnEnter(this); });
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (OnExit && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        HandlerGuard::Run([this] { OnExit(this); });
}
