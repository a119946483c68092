/*
 * Keeps the latest answer's UTF-8 bytes in static storage, so they outlive the call that made
 * them.
 */
#include "core/AnswerText.h"

#include <QByteArray>

namespace {
QByteArray& Buffer() {
    static QByteArray buffer;
    return buffer;
}
const char* pointer = nullptr;
}  // namespace

const char* const* AnswerText::Set(const QString& answer) {
    Buffer() = answer.toUtf8();
    // Taken again after each assignment, which may move the bytes.
    pointer = Buffer().constData();
    return &pointer;
}
