/*
 * Switches the terminal's ECHO flag off in the constructor and back in the destructor, with
 * handlers for SIGINT and SIGTERM in between.
 */
#include "EchoOff.h"

#include <unistd.h>

namespace {

// Only async-signal-safe calls: the echo comes back, then the signal ends the program as it would have.
void RestoreEchoAndDie(int signal) {
    // A handler cannot reach the object's saved mode, so it reads the current one and sets just
    // ECHO.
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
    // Handlers go in before echo goes off, leaving no moment when a signal could end the program
    // with echo off.
    struct sigaction restore {};
    restore.sa_handler = &RestoreEchoAndDie;
    sigemptyset(&restore.sa_mask);
    sigaction(SIGINT, &restore, &previousInterrupt_);
    sigaction(SIGTERM, &restore, &previousTerminate_);
    termios quiet = saved_;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    changed_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
}

EchoOff::~EchoOff() {
    if (changed_)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
}
