#include "ScopeFixture.h"
#include "testkit/ModalDriver.h"
#include "testkit/UserSettingsDir.h"

#include "db/TQuery.h"
#include "vcl/TAction.h"
#include "vcl/TColumnEh.h"
#include "vcl/TDBGridEh.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The window with the real companion libraries: the layout it stores when it closes is the
// one the next window gets.
class RealCompanionsTest : public ScopeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        ScopeTest::SetUp();
    }

    UserSettingsDir settingsDir;
};

TEST_P(RealCompanionsTest, TheColumnLayoutComesBackInTheNextWindow) {
    TfrmHtManaItem& first = OpenWindow();
    first.ActRefresh->trigger();
    EXPECT_EQ(first.qryManaItem->RecordCount(), 5);
    ASSERT_EQ(first.dgrdHead->ColumnCount(), 9);
    EXPECT_EQ(first.dgrdHead->Columns(3)->Width(), 37);
    first.dgrdHead->Columns(1)->SetWidth(222);
    first.Close();
    EXPECT_EQ(closeCalls, 1);

    TfrmHtManaItem& second = OpenWindow();
    EXPECT_EQ(second.dgrdHead->Columns(1)->Width(), 222);
    EXPECT_EQ(second.dgrdHead->Columns(7)->Width(), 175);
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
}

// The print-out read back: every value that identifies a row is there whole, also the long
// ones the grid shows in narrow columns.
TEST_P(RealCompanionsTest, ThePrintOutHoldsEveryContractNumberCodeAndCaptionWhole) {
    Db().Exec(QStringLiteral("insert into tHtContract values ('HT00000123', '金源食品2020年经销合同', '01', '0', 'S001', '2', '06')"));
    Db().Exec(QStringLiteral("insert into tXtPlu (PluCode, PluName) values ('6900123450017', '华源经典红烧牛肉面105g×5')"));
    Db().Exec(QStringLiteral("insert into tHtManaItem values ('3', 'HT00000123', '6900123450017', '促销期间有效')"));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray previousHome = qgetenv("HOME"), previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));

    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    ASSERT_EQ(window.qryManaItem->RecordCount(), 6);
    ModalDriver driver;
    driver.Expect("QPrintDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    window.actPrint->trigger();
    EXPECT_TRUE(driver.Done());
    qputenv("HOME", previousHome);
    qputenv("XDG_CONFIG_HOME", previousConfig);

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), home.filePath(QStringLiteral("Documents/合同经营范围.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    ASSERT_EQ(pdftotext.exitCode(), 0) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).remove(QLatin1Char(' '));
    EXPECT_FALSE(text.contains(QStringLiteral("…")));
    TQuery* rows = window.qryManaItem;
    for (int r = 0; r < rows->RecordCount(); ++r) {
        for (const char* field : {"HtCode", "SupCode", "JyModeD", "JsCodeD", "ManaTypeName", "ManaCode", "ManaName"}) {
            const QString value = rows->DisplayText(r, rows->FieldByName(QLatin1String(field)).Index());
            EXPECT_TRUE(text.contains(value)) << field << " " << value.toStdString();
        }
    }
}

NV_INSTANTIATE_BACKENDS(RealCompanionsTest);

}  // namespace
