#include "SignalExit.h"

#include "db/DbInterrupt.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

// The handler can reach nothing but this descriptor: a signal may come at any instruction.
volatile sig_atomic_t writeEnd = -1;

void onSignal(int signal) {
    const int saved = errno;
    // A statement waiting for another session would keep the event loop from reading the
    // pipe: its wait ends first, and its operation fails as a whole.
    DbInterrupt::Request();
    const unsigned char number = static_cast<unsigned char>(signal);
    if (writeEnd >= 0) {
        const ssize_t written = write(writeEnd, &number, 1);
        static_cast<void>(written);
    }
    errno = saved;
}

}  // namespace

SignalExit::SignalExit(QObject* parent) : QObject(parent) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0)
        return;
    // Set before the handlers are installed, so that the first signal already finds its
    // descriptor.
    writeEnd = fds_[1];
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalExit::readSignal);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

SignalExit::~SignalExit() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
    // The default actions are back by now, so no new signal enters the handler while the
    // descriptors are closed.
    writeEnd = -1;
    delete notifier_;
    for (const int fd : fds_)
        if (fd >= 0)
            close(fd);
}

void SignalExit::readSignal() {
    unsigned char number = 0;
    // The non-blocking read empties the socket; the first signal decides the code, so SIGTERM (15)
    // followed by SIGINT gives 143.
    while (read(fds_[0], &number, 1) == 1)
        if (!received_)
            received_ = number;
    // exit() ends a modal dialog's loop as well as the main one.
    if (received_)
        QCoreApplication::exit(128 + received_);
}
