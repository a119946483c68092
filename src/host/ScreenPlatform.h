#pragma once
// The Qt platform the program is asked to show its windows on. A signed-in session must not
// be served to the network: Qt's own vnc and webgl platforms listen on every interface and
// ask no one for a password.
#include <QString>

namespace ScreenPlatform {

// The platform of QT_QPA_PLATFORM's value (any of its ";"-separated choices, without the
// ":options") that serves the screen to the network; empty when there is none.
QString NetworkServed(const QString& platformVariable);
// What the user reads when the program refuses to start on such a platform.
QString RefusalText(const QString& platform);

}  // namespace ScreenPlatform
