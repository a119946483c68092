// The main of the test executables without widgets (nvtestmain_core): an application object
// only, which the data layer's event loop and Qt's SQL driver plugins need.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
