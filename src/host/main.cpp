#include "HostLogin.h"
#include "MainFrame.h"

#include "text/Exception.h"
#include "win/Application.h"
#include "win/QtMessageBox.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    TApplication app;
    app.Title = QStringLiteral("Nivoral商业信息管理系统");
    app.SetMessagePresenter(&QtMessageBox::Show);
    SetApplication(&app);

    std::unique_ptr<HostLoginBlock> loginBlock;
    try {
        loginBlock = std::make_unique<HostLoginBlock>(HostLogin::FromCommandLine(QApplication::arguments()));
    } catch (const Exception& e) {
        std::fprintf(stderr, "nivoral-contract: %s\n", e.what());
        return 2;
    }

    MainFrame frame;
    app.SetMainForm(&frame);
    frame.show();
    return qapp.exec();
}
