/*
 * Reads a password as raw bytes and decodes it only once the line is complete. A terminal gets two
 * hidden prompts whose answers must match; any other input gives one line, and both ways end in
 * the same UTF-8 check.
 */
#include "PasswordInput.h"

#include "EchoOff.h"

#include "PasswordHash.h"

#include "text/Exception.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// One line of standard input without its line end; false at the end of the input.
bool ReadLine(std::string& line) {
    line.clear();
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c == '\n')
            return true;
        line.push_back(char(c));
    }
    // A last line without a line end still counts; false means that nothing at all was left.
    return !line.empty();
}

QString Decoded(const std::string& line) {
    const auto text = PasswordHash::FromUtf8(QByteArray::fromStdString(line));
    if (!text)
        throw Exception(QStringLiteral("the password is no valid UTF-8 text; nothing changed"));
    return *text;
}

QString Ask(const char* prompt) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    std::string line;
    bool read = false;
    {
        // The inner block brings the echo back before anything below prints or raises.
        const EchoOff quiet;
        read = ReadLine(line);
    }
    // The Enter the user pressed was not echoed either.
    std::fputc('\n', stderr);
    if (!read)
        throw Exception(QStringLiteral("no password given"));
    return Decoded(line);
}

}  // namespace

QString PasswordInput::Read() {
    if (isatty(STDIN_FILENO)) {
        const QString first = Ask("New password: ");
        if (Ask("New password again: ") != first)
            throw Exception(QStringLiteral("the two passwords differ; nothing changed"));
        return first;
    }
    std::string line;
    if (!ReadLine(line))
        throw Exception(QStringLiteral("no password on standard input; nothing changed"));
    // Input with CRLF line ends would otherwise add a carriage return to the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return Decoded(line);
}
