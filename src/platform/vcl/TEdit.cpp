/*
 * Limits what the user types or pastes by its length in GBK bytes, not characters. Qt asks the
 * validator before it accepts a change, and FitInput compares the new text with accepted_, the
 * last text that textChanged reported. SetText raises programText_, so text from the program skips
 * the limit.
 */
#include "vcl/TEdit.h"

#include "text/Gbk.h"
#include "vcl/HandlerGuard.h"
#include "win/Application.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QValidator>

namespace {
// Keeps the box within its byte limit (TEdit::FitInput).
class ByteLimitValidator final : public QValidator {
public:
    explicit ByteLimitValidator(TEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int& position) const override {
        return edit_->FitInput(input, position) ? Acceptable : Invalid;
    }

private:
    TEdit* edit_;
};
}  // namespace

TEdit::TEdit(QWidget* parent, const QString& name) : QLineEdit(parent) {
    setObjectName(name);
    setValidator(new ByteLimitValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        accepted_ = text;
        if (OnChange)
            HandlerGuard::Run([this] { OnChange(this); });
    });
}

void TEdit::SetText(const QString& text) {
    const QScopedValueRollback programText(programText_, true);
    setText(text);
}

// Cuts only the inserted part. With a limit of 5 and "xyz" pasted into "abcd" after "ab", head and
// tail are 2, the text takes 7 bytes and room is 5 - (7 - 3) = 1, so "abxcd" remains with the
// caret at 3.
bool TEdit::FitInput(QString& text, int& position) const {
    const int limit = EffectiveMaxLength();
    if (programText_ || limit <= 0 || text == accepted_)
        return true;
    const int bytes = Gbk::byteLength(text);
    // A text that was already longer (set by the program) may still shrink.
    if (bytes <= limit || bytes < Gbk::byteLength(accepted_))
        return true;
    // The change inserted what lies between the start and the end it kept of the old text.
    qsizetype head = 0;
    while (head < accepted_.size() && head < text.size() && accepted_[head] == text[head])
        ++head;
    // Two different characters can share a high surrogate; stepping back keeps the pair whole.
    if (head > 0 && text[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = 0;
    // The tail may not overlap the head: "aa" grown to "aaa" gives head 2, tail 0 and one inserted
    // character.
    while (tail < accepted_.size() - head && tail < text.size() - head
           && accepted_[accepted_.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    if (tail > 0 && text[text.size() - tail].isLowSurrogate())
        --tail;
    const QString inserted = text.mid(head, text.size() - head - tail);
    const int room = limit - (bytes - Gbk::byteLength(inserted));
    const QString kept = room > 0 ? Gbk::truncateToBytes(inserted, room) : QString();
    if (TApplication* app = Application())
        app->Beep();
    else
        QApplication::beep();
    // When nothing fits, Qt rejects the change and the old text stays.
    if (kept.isEmpty())
        return false;
    text = text.left(head) + kept + text.right(tail);
    position = int(head + kept.size());
    return true;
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
    // Returning to the window or closing a popup doesn't count as entering the box.
    if (OnEnter && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        HandlerGuard::Run([this] { OnEnter(this); });
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (OnExit && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        HandlerGuard::Run([this] { OnExit(this); });
}
