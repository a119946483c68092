#pragma once
// What the application does with an error that no handler of the window caught: the error
// box with the error's text under the application's title. Handlers run from Qt's event
// dispatch call this at their edge, since an exception must not cross the event loop.
#include "text/Exception.h"
#include "win/Application.h"

inline void ReportToApplication(const Exception& e) {
    if (TApplication* app = Application())
        app->MessageBox(e.Message, app->Title, mb::ICONSTOP);
}
