/*
 * Calls the handler and passes the text of an exception to ShowException, after which Run returns
 * normally.
 */
#include "vcl/HandlerGuard.h"

#include "text/Exception.h"
#include "win/Application.h"

void HandlerGuard::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& e) {
        ShowException(e.Message);
    } catch (const std::exception& e) {
        ShowException(QString::fromUtf8(e.what()));
    }
}
