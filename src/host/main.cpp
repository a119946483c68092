#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include "win/Application.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    TApplication app;
    SetApplication(&app);
    QMainWindow frame;
    frame.setCentralWidget(new QMdiArea);
    app.SetMainForm(&frame);
    frame.show();
    return qapp.exec();
}
