#include "ScopeFixture.h"
#include "testkit/ModalDriver.h"
#include "testkit/NamedChild.h"
#include "testkit/RealMessageBoxes.h"
#include "testkit/UserSettingsDir.h"

#include "db/TQuery.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TColumnEh.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGridEh.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mman.h>

#include <utility>

#include <gtest/gtest.h>

namespace {

using AddressRange = std::pair<quintptr, quintptr>;

// Where a shared object is mapped now.
QList<AddressRange> MappedRanges(const QByteArray& fileName) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QList<AddressRange> ranges;
    if (!maps.open(QIODevice::ReadOnly))
        return ranges;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (!line.endsWith('/' + fileName))
            continue;
        const QList<QByteArray> bounds = line.left(line.indexOf(' ')).split('-');
        ranges.append({bounds[0].toULongLong(nullptr, 16), bounds[1].toULongLong(nullptr, 16)});
    }
    return ranges;
}

// Takes the address ranges that nothing is mapped at any more, as the libraries a program
// loads later do; a range still mapped is left alone. Reading the taken ranges faults.
class TakenRanges final {
public:
    explicit TakenRanges(const QList<AddressRange>& ranges) {
        for (const auto& [begin, end] : ranges) {
            void* want = reinterpret_cast<void*>(begin);
            void* got = mmap(want, end - begin, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            if (got == want)
                taken_.append({begin, end});
            else if (got != MAP_FAILED)
                munmap(got, end - begin);
        }
    }
    ~TakenRanges() {
        for (const auto& [begin, end] : taken_)
            munmap(reinterpret_cast<void*>(begin), end - begin);
    }
    TakenRanges(const TakenRanges&) = delete;
    TakenRanges& operator=(const TakenRanges&) = delete;

private:
    QList<AddressRange> taken_;
};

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
    Db().Exec(QStringLiteral(
        "insert into tHtContract values ('HT00000123', '金源食品2020年经销合同', '01', '0', 'S001', '2', '06')"));
    Db().Exec(
        QStringLiteral("insert into tXtPlu (PluCode, PluName) values ('6900123450017', '华源经典红烧牛肉面105g×5')"));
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
    pdftotext.start(
        QStringLiteral("pdftotext"),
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

// The query dialog keeps its lines in the settings the layouts use; the companions are
// released after every call, and the layout stored at close writes those settings out. In
// between, other libraries take the place where the grid-dialog companion was.
TEST_P(RealCompanionsTest, AWindowClosesSafelyAfterAQueryAndAPrintTimeAfterTime) {
    for (int round = 0; round < 12; ++round) {
        TfrmHtManaItem& window = OpenWindow();
        ModalDriver driver;
        QList<AddressRange> companion;
        driver.Expect("QueryDialog", [&companion](QWidget* dialog) {
            companion = MappedRanges("libravelkit.so");
            Child<QComboBox>(dialog, "cboField0")->setCurrentIndex(0);
            Child<QComboBox>(dialog, "cboOperator0")->setCurrentText(QStringLiteral("等于"));
            Child<QLineEdit>(dialog, "edtValue0")->setText(QStringLiteral("HT0001"));
            Child<QPushButton>(dialog, "btnOk")->click();
        });
        window.actQuery->trigger();
        ASSERT_TRUE(window.qryManaItem->Active()) << round;
        EXPECT_EQ(window.qryManaItem->RecordCount(), 3) << round;
        ASSERT_FALSE(companion.isEmpty()) << round;
        const TakenRanges taken(companion);

        const bool preview = round % 2 == 0;
        driver.Expect(preview ? "QPrintPreviewDialog" : "QPrintDialog",
                      [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        (preview ? window.actPreview : window.actPrint)->trigger();
        EXPECT_TRUE(driver.Done()) << round;

        window.Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(closeCalls, round + 1);
    }
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
}

// Real keys in the real boxes and picker over the editor: Enter answers the box or picks the
// highlighted row there, and the editor keeps its focus; Esc closes the editor as 关闭 does.
TEST_P(RealCompanionsTest, TheKeysOfTheEditorsBoxesAndPickerAreTheirs) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    const RealMessageBoxes realBoxes;

    ModalDriver driver;
    QString text;
    driver.Expect("TfrmHtSetManaItem", [&text](QWidget* w) {
        auto& e = *static_cast<TfrmHtSetManaItem*>(w);
        ModalDriver inner;
        inner.PressKey("QMessageBox", Qt::Key_Return, &text);
        QTest::mouseClick(e.btnOk, Qt::LeftButton);
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.ActiveControl(), e.dedtHtCode);

        // Back on the editor once the box has gone, as the window manager makes it.
        QApplication::setActiveWindow(&e);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        inner.PressKey("SelectGridDialog", Qt::Key_Return);
        QTest::mouseClick(e.bbtnHtCode, Qt::LeftButton);
        EXPECT_EQ(e.dedtHtCode->Text(), QStringLiteral("HT0001"));
        EXPECT_EQ(e.cboManaType->Text(), QStringLiteral("0-部门"));
        EXPECT_EQ(e.ActiveControl(), e.dedtHtCode);
        EXPECT_TRUE(inner.Done());

        QApplication::setActiveWindow(&e);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        QTest::keyClick(e.ActiveControl(), Qt::Key_Escape);
        if (e.isVisible()) {
            ADD_FAILURE() << "Esc left the editor open";
            e.Close();
        }
    });
    window.actAdd->trigger();

    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(text, QStringLiteral("请输入合同号！"));
    EXPECT_EQ(window.qryManaItem->RecordCount(), 5) << "the row that was not saved is gone";
    EXPECT_EQ(StoredKeys().size(), 6);
}

NV_INSTANTIATE_BACKENDS(RealCompanionsTest);

}  // namespace
