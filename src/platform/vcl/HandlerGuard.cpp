#include "vcl/HandlerGuard.h"

#include "text/Exception.h"
#include "win/Application.h"

namespace {
void report(const QString& text) {
    if (TApplication* app = Application())
        app->MessageBox(text, app->Title, mb::ICONSTOP);
}
}

void HandlerGuard::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& e) {
        report(e.Message);
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    }
}
