#pragma once
// The text an answering export hands back: the library holds it until the next answer,
// the caller copies it at once.
#include <QString>

namespace AnswerText {
// The address of the library's pointer to the answer's UTF-8 text.
const char* const* Set(const QString& answer);
}  // namespace AnswerText
