#pragma once
// The platform's exception classes. Their code lives in libnvdata (the destructors are
// out of line), so a catch in one library recognises what another threw, and an error
// raised inside a companion library stays usable after that library is unloaded.
#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    // Keeps a private copy of the text: a literal of an unloadable library must not be shared.
    explicit Exception(const QString& message);
    ~Exception() override;
    const char* what() const noexcept override;
    // The text a user reads.
    QString Message;

private:
    QByteArray utf8_;
};

// Raised by the dataset layer: connections, statements, fields, cached updates.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    ~EDatabaseError() override;
};

// Raised by file input and output (the error log).
class EInOutError : public Exception {
public:
    using Exception::Exception;
    ~EInOutError() override;
};

// Ends an operation that the user cancelled; whoever catches it shows no box for it.
class EAbort : public Exception {
public:
    using Exception::Exception;
    ~EAbort() override;
};
