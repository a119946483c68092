/*
 * Checks which arguments the print class passes to its library, in what order it loads, calls,
 * restores the application and releases, and what the caller sees when the library fails. The
 * fixture fills in dataset, grid and title, and its helper builds the matching log entry, so a
 * test alters only the fields it is about. Unlike the dialog wrappers, the print class lets errors
 * through to its caller, and it shows no box for them or for a refused load. PreviewBySelf keeps a
 * reference to the library, so the test that checks this gives it back for later tests.
 */
#include "BridgeFixture.h"

#include "gridservices/TdbGridEhPrn.h"

#include "text/Exception.h"
#include "win/Library.h"

#include <QCoreApplication>
#include <QDir>

#include <dlfcn.h>

namespace {

class PrintBridgeTest : public BridgeTest {
protected:
    PrintBridgeTest() {
        prn.FDataSet = &data;
        prn.FGrid = &grid;
        prn.FTitle = QStringLiteral("合同经营范围");
    }

    // The ten arguments the print class hands over, as the stand-in writes them down.
    QStringList expectedArgs(const QString& flag = QStringLiteral("1"),
                             const QStringList& values = {"5", "5", "5", "5"}) {
        // Ten arguments make thirteen log entries, so indexes into this list count entries: 4 is
        // the title and 7 the text of the first line. The addresses of FGrid and FLines are those
        // of this fixture's own object, so the call must be made on it.
        return QStringList{app(),
                           StandinScript::Pointer(&prn.FGrid),
                           gridArg(),
                           StandinScript::Pointer(&data),
                           QStringLiteral("合同经营范围"),
                           StandinScript::Pointer(&prn.FLines),
                           QStringLiteral("1"),
                           QString()}
               + values + QStringList{flag};
    }

    TdbGridEhPrn prn;
};

TEST_F(PrintBridgeTest, AFreshObjectHandsOverOneEmptyLineFivesAndTrue) {
    prn.Preview();
    EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("DbGridEhPreview")), expectedArgs());
    EXPECT_EQ(prn.FLines, QStringList{QString()});
    EXPECT_EQ(StandinScript::CallNames(), (QStringList{"quillet:attach", "quillet:DbGridEhPreview",
                                                       "quillet:SetOldApplication", "quillet:detach"}));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(PrintBridgeTest, SettingsTheCallerChangedAreHandedOver) {
    prn.FValue1 = 1;
    prn.FValue2 = -2;
    prn.FValue3 = 30;
    prn.FValue4 = 400;
    prn.FSwitch = false;
    prn.FLines = QStringList{QStringLiteral("第一行")};
    // Clearing a QString makes it null, and the title then arrives as "<null>", while an empty
    // line is logged as empty text.
    prn.FTitle.clear();
    prn.Preview();
    QStringList expected = expectedArgs(QStringLiteral("0"), {"1", "-2", "30", "400"});
    expected[4] = QStringLiteral("<null>");
    expected[7] = QStringLiteral("第一行");
    EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("DbGridEhPreview")), expected);
}

// Four calls leave just one empty line, so the line is added to an empty list and not again. It is
// added before the closed dataset ends the operation.
TEST_F(PrintBridgeTest, AClosedDataSetMakesNoCallButTheLineIsStillAdded) {
    data.Close();
    prn.Print();
    prn.Preview();
    prn.PrintBySelf();
    prn.PreviewBySelf();
    EXPECT_TRUE(StandinScript::CallNames().isEmpty());
    EXPECT_EQ(prn.FLines, QStringList{QString()});
}

TEST_F(PrintBridgeTest, PrintAndPrintBySelfMakeTheSameCall) {
    prn.Print();
    const QList<StandinCall> printCalls = StandinScript::Calls();
    StandinScript::Reset();
    prn.PrintBySelf();
    const QList<StandinCall> bySelfCalls = StandinScript::Calls();

    // The size is asserted before the loop indexes the lists; entry 1 is the export, straight
    // after the attach.
    ASSERT_EQ(printCalls.size(), 4);
    ASSERT_EQ(bySelfCalls.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(printCalls[i].name, bySelfCalls[i].name);
        EXPECT_EQ(printCalls[i].args, bySelfCalls[i].args);
    }
    EXPECT_EQ(printCalls[1].name, QStringLiteral("DbGridEhPrnBySelf"));
    EXPECT_EQ(printCalls[1].args, expectedArgs());
}

TEST_F(PrintBridgeTest, OnlyPreviewBySelfLeavesTheLibraryLoaded) {
    const QByteArray path =
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/libquillet.so"));
    prn.Print();
    prn.Preview();
    prn.PrintBySelf();
    EXPECT_EQ(StandinScript::LoadDepth(QStringLiteral("quillet")), 0);

    prn.PreviewBySelf();
    EXPECT_EQ(StandinScript::LoadDepth(QStringLiteral("quillet")), 1);
    // The log still holds the three earlier operations, so only its tail is compared. The missing
    // fourth entry is the detach.
    EXPECT_EQ(StandinScript::CallNames().mid(StandinScript::CallNames().size() - 3),
              (QStringList{"quillet:attach", "quillet:DbGridEhPreviewBySelf", "quillet:SetOldApplication"}));

    // The loader's handle is the dynamic loader's (the image stays mapped once loaded). Give
    // the one reference back so that later tests in this process see a released library.
    void* h = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(h, nullptr);
    // Opening with RTLD_NOLOAD loads nothing but still counts a reference, which is dropped here
    // at once. FreeLibrary then takes the depth from 1 to 0, and its second call must fail.
    dlclose(h);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_FALSE(FreeLibrary(h)) << "PreviewBySelf left exactly one reference";
    EXPECT_EQ(StandinScript::LoadDepth(QStringLiteral("quillet")), 0);
}

// In all three rounds the application is restored and the library released before the error
// reaches the caller. The dialogs, by contrast, skip the restore when their export raises.
TEST_F(PrintBridgeTest, AnErrorOfTheLibraryReachesTheCallerAfterTheCleanUp) {
    const QStringList cleanedUp{"quillet:attach", "quillet:DbGridEhPrnBySelf", "quillet:SetOldApplication",
                                "quillet:detach"};
    StandinScript::SetFailure(QStringLiteral("DbGridEhPrnBySelf"), StandinScript::Failure::PlatformError,
                              QStringLiteral("纸张用完"));
    try {
        prn.Print();
        // Without this line a Print that returned normally would pass the test unnoticed.
        ADD_FAILURE() << "Print returned";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("纸张用完"));
        EXPECT_EQ(StandinScript::CallNames(), cleanedUp);
    }

    // The library is gone by the time the caller reads the error; class and text survive.
    StandinScript::Reset();
    StandinScript::SetFailure(QStringLiteral("DbGridEhPrnBySelf"), StandinScript::Failure::LibraryTextError);
    try {
        prn.Print();
        ADD_FAILURE() << "Print returned";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("打印机没有准备好"));
        EXPECT_EQ(StandinScript::CallNames(), cleanedUp);
    }

    StandinScript::Reset();
    StandinScript::SetFailure(QStringLiteral("DbGridEhPrnBySelf"), StandinScript::Failure::ForeignError);
    // An error that is not an Exception keeps its type too: the int arrives as an int.
    EXPECT_THROW(prn.Print(), int);
    EXPECT_EQ(StandinScript::CallNames(), cleanedUp);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Nothing was loaded, so there is neither an application to restore nor a library to release, and
// the log holds the refusal alone.
TEST_F(PrintBridgeTest, ALibraryThatCannotBeLoadedMakesTheOperationDoNothing) {
    StandinScript::SetRefuseLoad(QStringLiteral("quillet"), true);
    EXPECT_NO_THROW(prn.Preview());
    EXPECT_EQ(StandinScript::CallNames(), QStringList{"quillet:refused"});
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

}  // namespace
