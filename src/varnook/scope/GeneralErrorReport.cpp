/*
 * Shows the message through the application object, and does nothing while there is none.
 */
#include "scope/GeneralErrorReport.h"

#include "text/Exception.h"
#include "win/Application.h"

void ReportGeneralError(const Exception& Error) {
    if (TApplication* app = Application())
        app->MessageBox(Error.Message, app->Title, mb::ICONSTOP);
}
