#pragma once
// Turns the terminal's echo off on standard input while it lives, so a typed password is
// not shown; a signal that ends the program meanwhile (Ctrl+C, Ctrl+\, a hang-up, a kill
// that can be caught) turns it back on first.
#include <array>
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
    std::array<struct sigaction, 4> previous_{};
};
