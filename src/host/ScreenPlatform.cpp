/*
 * Finds a network-serving platform among the variable's choices and words the refusal to start on
 * it.
 */
#include "ScreenPlatform.h"

#include <QStringList>

QString ScreenPlatform::NetworkServed(const QString& platformVariable) {
    static const QStringList served = {QStringLiteral("vnc"), QStringLiteral("webgl")};
    for (const QString& choice : platformVariable.split(QLatin1Char(';'))) {
        // For "xcb;VNC:size=800x600" the second choice gives "vnc"; the first served name ends the
        // search.
        const QString name = choice.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
        if (served.contains(name))
            return name;
    }
    return {};
}

QString ScreenPlatform::RefusalText(const QString& platform) {
    return QStringLiteral("界面平台“%1”会把已登录的窗口不设密码地提供给网络上的任何人，程序不在它上面启动。"
                          "远程使用请按 README“Starting it”一节的 TigerVNC 方法：只监听本机、要求密码，经 ssh 连接。")
        .arg(platform);
}
