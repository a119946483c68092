// Column layouts kept per key and user: saved, loaded, and fitted to a grid that changed.
#include "TestGrid.h"
#include "core/ColumnState.h"
#include "core/LayoutStore.h"
#include "grid/GridLayout.h"
#include "testkit/BackendDatabase.h"
#include "testkit/UserSettingsDir.h"
#include "win/Library.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

class LayoutTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test saves a layout when
    // the settings folder is not valid.
    void SetUp() override { ASSERT_TRUE(settingsDir_.isValid()); }
    UserSettingsDir settingsDir_;
};

// Gives field names in grid order and marks hidden ones, as in "TxtCode(hidden)", so one
// comparison covers both order and visibility.
QStringList Shown(const TDBGridEh& grid) {
    QStringList shown;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const TColumnEh* c = grid.Columns(i);
        shown << c->FieldName() + (c->Visible() ? QString() : QStringLiteral("(hidden)"));
    }
    return shown;
}

TEST_F(LayoutTest, MergeKeepsTheGridSoundWhateverWasStored) {
    // Each entry is a field name, whether it is visible, and its width.
    const ColumnLayout grid{{"A", true, 50}, {"B", true, 60}, {"C", true, 70}};
    // Stored order, a column the grid lost, a repeat, a column the grid gained (C), a bad width.
    const ColumnLayout stored{{"b", false, 90}, {"Gone", true, 40}, {"A", true, 2}, {"B", true, 10}};
    // "b" matches B without regard to case and takes the grid's spelling, hidden at 90. Gone is
    // dropped, A keeps the grid's 50 because 2 is too narrow, the second B is ignored, and C
    // follows at the end as the grid has it.
    EXPECT_EQ(MergeColumnLayout(stored, grid), (ColumnLayout{{"B", false, 90}, {"A", true, 50}, {"C", true, 70}}));
    // Nothing visible would be no grid at all.
    EXPECT_EQ(MergeColumnLayout({{"A", false, 50}, {"B", false, 60}, {"C", false, 70}}, grid), grid);
    EXPECT_EQ(MergeColumnLayout({}, grid), grid);
}

TEST_F(LayoutTest, SavedLayoutComesBackThroughTheLibrary) {
    BackendDatabase db(QStringLiteral("sqlite"));
    TestGrid first(db.Database().DatabaseName());
    // The order is now ZyName, TxtCode, TxtName, and the indexes below count in it: 1 hides
    // TxtCode and 2 widens TxtName.
    first.Grid().MoveColumn(2, 0);
    first.Grid().Columns(1)->SetVisible(false);
    first.Grid().Columns(2)->SetWidth(123);

    const HMODULE library = LoadLibrary(QStringLiteral("ravelkit.dll"));
    ASSERT_NE(library, nullptr) << LastLibraryError().toStdString();
    using Layout = void (*)(TDBGridEh*, const char*);
    auto save = reinterpret_cast<Layout>(GetProcAddress(library, "SaveCurrentColumns"));
    auto load = reinterpret_cast<Layout>(GetProcAddress(library, "LoadCurrentColumns"));
    // Both pointers are called below, so a missing export has to end the test here.
    ASSERT_TRUE(save && load);
    save(&first.Grid(), "HtMana");

    TestGrid second(db.Database().DatabaseName());
    load(&second.Grid(), "HtText");  // another key: nothing stored, nothing changes
    EXPECT_EQ(Shown(second.Grid()), (QStringList{"TxtCode", "TxtName", "ZyName"}));
    load(&second.Grid(), "HtMana");
    EXPECT_EQ(Shown(second.Grid()), (QStringList{"ZyName", "TxtCode(hidden)", "TxtName"}));
    // The width travelled with TxtName to its new place at index 2.
    EXPECT_EQ(second.Grid().Columns(2)->Width(), 123);

    // A grid that lost a column and gained one still loads.
    TestGrid third(db.Database().DatabaseName());
    // Index 2 is ZyName, which the stored layout puts first. Its entry is passed over, the other
    // two keep their stored order, and the new TxtContent goes last and visible.
    third.Grid().RemoveColumn(2);
    third.Grid().AddColumn(QStringLiteral("TxtContent"));
    load(&third.Grid(), "HtMana");
    EXPECT_EQ(Shown(third.Grid()), (QStringList{"TxtCode(hidden)", "TxtName", "TxtContent"}));
    // The save and load pointers are dead after this, so it comes after the last call.
    FreeLibrary(library);
}

TEST_F(LayoutTest, LayoutsAreKeptPerUserAndKey) {
    // The two kinds share a key, and the loads below show that saving one does not overwrite the
    // other.
    LayoutStore::Save(QStringLiteral("HtMana"), LayoutStore::Kind::Default, {{"A", true, 10}});
    LayoutStore::Save(QStringLiteral("HtMana"), LayoutStore::Kind::Current, {{"B", false, 20}});
    EXPECT_EQ(LayoutStore::Load(QStringLiteral("HtMana"), LayoutStore::Kind::Default), (ColumnLayout{{"A", true, 10}}));
    EXPECT_EQ(LayoutStore::Load(QStringLiteral("HtMana"), LayoutStore::Kind::Current),
              (ColumnLayout{{"B", false, 20}}));
    // QSettings treats a slash as a group separator, so such a key is worth trying. With nothing
    // stored, Load gives no value, which differs from an empty layout.
    EXPECT_FALSE(LayoutStore::Load(QStringLiteral("a/b"), LayoutStore::Kind::Current).has_value());
    QSettings settings(QStringLiteral("Nivoral"), QStringLiteral("ravelkit"));
    // Each user has a top-level group, so the user name must appear among the child groups.
    EXPECT_TRUE(settings.childGroups().contains(LayoutStore::UserName()));
}

}  // namespace
