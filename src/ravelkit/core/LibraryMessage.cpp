/*
 * Shows a message through the given application or, without one, the global one.
 */
#include "core/LibraryMessage.h"

#include "win/Application.h"

void ShowLibraryMessage(TApplication* app, const QString& text, int flags) {
    if (!app)
        app = Application();
    if (app)
        app->MessageBox(text, QStringLiteral("Nivoral商业信息管理系统"), flags);
}
