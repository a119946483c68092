#pragma once
// Turns the terminal's echo off on standard input while it lives, so a typed password is
// not shown; an interrupt meanwhile turns it back on before the program ends.
#include <signal.h>
#include <termios.h>

class EchoOff final {
public:
    EchoOff();
    ~EchoOff();
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved_{};
    bool changed_ = false;
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};
