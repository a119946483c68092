#pragma once
// The library's message boxes, shown through the application object's presenter.
#include <QString>

class TApplication;

// flags as the MB_ constants (16 error, 48 warning, 64 information). Without an
// application object nothing is shown.
void ShowLibraryMessage(TApplication* app, const QString& text, int flags);
