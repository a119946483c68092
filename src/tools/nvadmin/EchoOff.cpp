/*
 * Saves the terminal's mode, takes over four ending signals and only then clears ECHO, so that a
 * signal arriving while the echo is off finds a handler that restores it. The destructor goes back
 * in the opposite order: the echo first, then the earlier handlers.
 */
#include "EchoOff.h"

#include <unistd.h>

namespace {

constexpr std::array<int, 4> EndingSignals = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

// Only async-signal-safe calls: the echo comes back, then the signal ends the program as it would have.
void RestoreEchoAndDie(int signal) {
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) == 0) {
        mode.c_lflag |= ECHO;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &mode);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

EchoOff::EchoOff() {
    if (tcgetattr(STDIN_FILENO, &saved_) != 0)
        return;
    struct sigaction restore {};
    restore.sa_handler = &RestoreEchoAndDie;
    sigemptyset(&restore.sa_mask);
    // Holds back the other ending signals while one is handled, so the restoring is not
    // interrupted halfway.
    for (int signal : EndingSignals)
        sigaddset(&restore.sa_mask, signal);
    for (size_t i = 0; i < EndingSignals.size(); ++i)
        sigaction(EndingSignals[i], &restore, &previous_[i]);
    termios quiet = saved_;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    changed_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
}

EchoOff::~EchoOff() {
    if (changed_)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    for (size_t i = 0; i < EndingSignals.size(); ++i)
        sigaction(EndingSignals[i], &previous_[i], nullptr);
}
