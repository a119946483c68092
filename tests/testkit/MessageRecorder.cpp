/*
 * Installs a lambda as the application's presenter that records each box and answers at once, so
 * no event loop waits for a user. Scripted answers are used up in the order given.
 */
#include "MessageRecorder.h"

#include <gtest/gtest.h>

MessageRecorder::MessageRecorder(TApplication* app) : app_(app) {
    if (!app_) {
        ADD_FAILURE() << "MessageRecorder needs a current application";
        return;
    }
    previous_ = app_->messagePresenter();
    // The lambda holds this, so the destructor must put previous_ back before the recorder is
    // gone.
    app_->SetMessagePresenter(
        [this](const QString& text, const QString& caption, int flags) { return present(text, caption, flags); });
}

MessageRecorder::~MessageRecorder() {
    if (app_)
        app_->SetMessagePresenter(previous_);
}

MessageRecorder& MessageRecorder::Answer(int code) {
    answers_.push_back(code);
    return *this;
}

QStringList MessageRecorder::Texts() const {
    QStringList texts;
    for (const RecordedMessage& m : messages_)
        texts << m.text;
    return texts;
}

RecordedMessage MessageRecorder::Last() const {
    if (messages_.isEmpty()) {
        ADD_FAILURE() << "no message box was shown";
        return {};
    }
    return messages_.last();
}

int MessageRecorder::present(const QString& text, const QString& caption, int flags) {
    messages_.append({text, caption, flags});
    if (!answers_.empty()) {
        const int code = answers_.front();
        answers_.pop_front();
        return code;
    }
    // Masking leaves only the button type, so icon bits in flags do not hide a Yes/No box.
    return (flags & mb::TYPEMASK) == mb::YESNO ? mb::IDYES : mb::IDOK;
}
