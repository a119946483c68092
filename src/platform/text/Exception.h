#pragma once
// The platform's exception classes. They live in a shared library with default
// visibility, so a catch in one library recognises what another threw.
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : Message(std::move(message)), utf8_(Message.toUtf8()) {}
    const char* what() const noexcept override { return utf8_.constData(); }
    // The text a user reads.
    QString Message;

private:
    QByteArray utf8_;
};

// Raised by the dataset layer: connections, statements, fields, cached updates.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// Raised by file input and output (the error log).
class EInOutError : public Exception {
public:
    using Exception::Exception;
};
