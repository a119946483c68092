#pragma once
// Replaces the message-box presenter of an application for the recorder's lifetime:
// keeps every box (text, caption, flags) and answers from a script. Unscripted boxes
// answer IDYES when they ask Yes or No, else IDOK. The previous presenter comes back
// when the recorder goes.
#include "win/Application.h"

#include <QList>
#include <QString>

#include <deque>

struct RecordedMessage {
    QString text;
    QString caption;
    int flags = 0;
};

class MessageRecorder final {
public:
    explicit MessageRecorder(TApplication* app = Application());
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Queues the answer for the next unanswered box.
    MessageRecorder& Answer(int code);

    const QList<RecordedMessage>& Messages() const { return messages_; }
    // Just the texts, in order.
    QStringList Texts() const;
    // The last box; fails the test when there was none.
    RecordedMessage Last() const;
    void Clear() { messages_.clear(); }

private:
    int present(const QString& text, const QString& caption, int flags);

    TApplication* app_;
    MessagePresenter previous_;
    QList<RecordedMessage> messages_;
    std::deque<int> answers_;
};
