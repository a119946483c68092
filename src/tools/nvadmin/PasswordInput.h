#pragma once
// Where nvadmin takes a new password from; never the command line, where other users of
// the machine could read it.
#include <QString>

class PasswordInput final {
public:
    // At a terminal: asks twice without echo (the prompts go to standard error) and wants
    // the same answer both times. Otherwise the first line of standard input, without its
    // line end. Raises Exception when there is none, it is no valid UTF-8 or the two answers
    // differ.
    static QString Read();
};
