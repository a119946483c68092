/*
 * The destructors and what() are defined here out of line; what() returns bytes that live with the
 * exception.
 */
#include "text/Exception.h"

Exception::Exception(const QString& message) : Message(message.constData(), message.size()), utf8_(Message.toUtf8()) {}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return utf8_.constData(); }

EDatabaseError::~EDatabaseError() = default;

EInOutError::~EInOutError() = default;
EAbort::~EAbort() = default;
