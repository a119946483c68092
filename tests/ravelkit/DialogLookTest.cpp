// How the dialogs come up on screen, opened through the real library: where Tab goes,
// where the focus starts, and that no caption is cut off at the size they open with.
#include "RavelkitLibrary.h"
#include "TestGrid.h"
#include "testkit/BackendDatabase.h"
#include "testkit/MessageRecorder.h"
#include "testkit/ModalDriver.h"
#include "testkit/NamedChild.h"
#include "testkit/UserSettingsDir.h"
#include "win/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using QueryFn = const char* const*(TApplication*, const char*);
using GridFn = const char* const*(TApplication*, TDBGridEh*);

// The widgets Tab visits from start on, by object name, until it comes round again.
QStringList TabChain(QWidget* start) {
    // The body runs before the loop test, so start itself is listed first, and the walk ends when
    // the focus chain, which is a ring, comes back to it.
    QStringList names;
    QWidget* w = start;
    do {
        // The ring also holds hidden and disabled widgets and ones that take focus by click alone,
        // and Tab passes over all of these. A widget belonging to another window is left out too.
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == start->window())
            names.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != start && names.size() < 100);
    return names;
}

// Captions (labels, buttons, check boxes) shown smaller than they ask for, by text.
QStringList Clipped(QWidget* dialog) {
    QStringList clipped;
    // The search goes through the children at every depth, so captions inside nested panels count.
    // Hidden ones are skipped, so this has to run while the dialog is on screen.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            continue;
        const QSize hint = w->sizeHint();
        // One dimension short is enough: a caption that asks for 80 by 20 and gets 80 by 18 is
        // listed.
        if (w->width() < hint.width() || w->height() < hint.height()) {
            const auto* label = qobject_cast<QLabel*>(w);
            // The cast holds because the test at the top of the loop lets through nothing but
            // labels and abstract buttons.
            clipped.append(label ? label->text() : static_cast<QAbstractButton*>(w)->text());
        }
    }
    return clipped;
}

void Click(QWidget* dialog, const char* name) {
    // click() does nothing on a disabled button, so a handler that relies on a click has to check
    // its effect.
    if (auto* button = Child<QPushButton>(dialog, name))
        button->click();
}

// Members are destroyed in reverse order: the recorder first, then the library, then the database
// and the settings folder, so the library never outlives the database it was tested with.
class DialogLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(settingsDir_.isValid());
        InsertTemplates(db_, SampleTemplates());
    }
    UserSettingsDir settingsDir_;
    BackendDatabase db_{QStringLiteral("sqlite")};
    RavelkitLibrary library_;
    MessageRecorder messages_;
};

TEST_F(DialogLookTest, ConditionLinesAreTabbedInTheirOrderBeforeTheButtons) {
    auto* query = library_.Get<QueryFn>("xtShowQry");
    ModalDriver driver;
    QStringList chain, clipped;
    // The starting values are the opposite of what is expected, here and in the two columns (-1
    // against -2), so the test also fails if the handler never runs.
    bool firstJoinShown = true;
    int fieldColumn0 = -1, fieldColumn1 = -2;
    QString focus;
    // The handler is queued before the call that opens the dialog, because that call does not
    // return until the dialog closes. It works on locals by reference, which are still alive then.
    driver.Expect("QueryDialog", [&](QWidget* dialog) {
        focus = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        clipped = Clipped(dialog);
        // Lines made after the buttons, as when the user starts over.
        Click(dialog, "btnClear");
        Click(dialog, "btnAdd");
        Click(dialog, "btnAdd");
        // Pending layout and show events must run first, or the positions and visibility read
        // below could be stale.
        QApplication::processEvents();
        chain = TabChain(Child<QWidget>(dialog, "cboField0"));
        firstJoinShown = Child<QWidget>(dialog, "cboJoin0")->isVisible();
        fieldColumn0 = Child<QWidget>(dialog, "cboField0")->x();
        fieldColumn1 = Child<QWidget>(dialog, "cboField1")->x();
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(Answer(query, Application(), "HtMana"), QStringLiteral("0"));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(focus, QStringLiteral("edtValue0"));
    // cboJoin0 is absent because it is hidden, while cboJoin1 comes before the field of its own
    // line. The buttons follow the last line although they were created before both.
    EXPECT_EQ(chain, (QStringList{"cboField0", "cboOperator0", "edtValue0", "cboJoin1", "cboField1", "cboOperator1",
                                  "edtValue1", "btnAdd", "btnRemove", "btnClear", "btnOk", "btnCancel"}));
    // The first line joins nothing; its fields still line up with the others.
    EXPECT_FALSE(firstJoinShown);
    EXPECT_EQ(fieldColumn0, fieldColumn1);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char(',')).toStdString();
}

TEST_F(DialogLookTest, SortTabsFromLeftToRightUnderCaptionsOfItsLists) {
    TestGrid grid(db_.Database().DatabaseName());
    auto* sort = library_.Get<GridFn>("xtShowSort");
    ModalDriver driver;
    QStringList chain, clipped, captions;
    driver.Expect("SortDialog", [&](QWidget* dialog) {
        QApplication::processEvents();
        chain = TabChain(Child<QWidget>(dialog, "lstFields"));
        clipped = Clipped(dialog);
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            captions.append(label->text());
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(Answer(sort, Application(), &grid.Grid()), QStringLiteral("0"));
    EXPECT_TRUE(driver.Done());
    // Tab goes through the field list, the buttons between the lists, the chosen order and then
    // the closing buttons.
    EXPECT_EQ(chain, (QStringList{"lstFields", "btnAdd", "btnRemove", "btnDirection", "btnUp", "btnDown", "btnStandard",
                                  "lstOrder", "btnOk", "btnCancel"}));
    // The ampersand marks the shortcut letter and is part of the text that a label returns.
    EXPECT_EQ(captions, (QStringList{"可选字段(&F)：", "排序顺序(&O)："}));
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char(',')).toStdString();
}

// Titled with the menu's word for it (定位), not a second one.
TEST_F(DialogLookTest, LocateHasRoomForANameAndStartsInTheValue) {
    TestGrid grid(db_.Database().DatabaseName());
    auto* locate = library_.Get<GridFn>("xtShowLocate");
    ModalDriver driver;
    QStringList chain, clipped;
    QString title;
    int valueWidth = 0, twentyCharacters = 0;
    driver.Expect("LocateDialog", [&](QWidget* dialog) {
        QApplication::processEvents();
        auto* value = Child<QWidget>(dialog, "edtValue");
        chain = TabChain(Child<QWidget>(dialog, "cboField"));
        clipped = Clipped(dialog);
        valueWidth = value->width();
        // The measure is twenty copies of one Chinese character in the box's own font, so the
        // limit follows the font in use and not a fixed pixel count.
        twentyCharacters = value->fontMetrics().horizontalAdvance(QString(20, QChar(0x540D)));
        title = dialog->windowTitle();
        // Compared inside the handler, since the widget pointers are of no use once the dialog has
        // closed.
        EXPECT_EQ(dialog->focusWidget(), value);
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(Answer(locate, Application(), &grid.Grid()), QStringLiteral("0"));
    EXPECT_TRUE(driver.Done());
    EXPECT_GE(valueWidth, twentyCharacters);
    EXPECT_EQ(title, QStringLiteral("定位"));
    EXPECT_EQ(chain, (QStringList{"cboField", "edtValue", "chkCase", "chkPartial", "btnOk", "btnCancel"}));
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char(',')).toStdString();
}

TEST_F(DialogLookTest, ColumnChoiceTabsAsItIsLaidOut) {
    TestGrid grid(db_.Database().DatabaseName());
    // This export returns nothing, so it is called directly and not through Answer.
    auto* columns = library_.Get<void(TApplication*, TDBGridEh*, const char*)>("xtShowColumn");
    ModalDriver driver;
    QStringList chain, clipped;
    driver.Expect("ColumnDialog", [&](QWidget* dialog) {
        QApplication::processEvents();
        chain = TabChain(Child<QWidget>(dialog, "lstColumns"));
        clipped = Clipped(dialog);
        Click(dialog, "btnCancel");
    });
    columns(Application(), &grid.Grid(), "HtText");
    EXPECT_TRUE(driver.Done());
    // The width box hands Tab on to its own editor.
    chain.removeAll(QStringLiteral("qt_spinbox_lineedit"));
    // What is left after the removal is the spin box itself, once, between the default button and
    // OK.
    EXPECT_EQ(chain, (QStringList{"lstColumns", "btnUp", "btnDown", "btnDefault", "spnWidth", "btnOk", "btnCancel"}));
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char(',')).toStdString();
}

}  // namespace
