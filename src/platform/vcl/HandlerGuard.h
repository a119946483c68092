#pragma once
// Runs an event handler that Qt calls (a click, a shortcut, a show or close event) and
// reports an error it lets through the way the application reports uncaught errors: a
// stop box with the error's text. Errors must never unwind through Qt's event dispatch.
#include <functional>

class HandlerGuard final {
public:
    static void Run(const std::function<void()>& handler);
};
