// Several business-scope windows open at once, as the host's menu makes a new one at every
// click: each editor changes the list of the window that opened it, also after another
// window has closed, and the stored rows are exactly what the user entered.
#include "StandinScopeTest.h"

#include "db/TQuery.h"
#include "vcl/TAction.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

// The members are set in braces, so {"HT0002", 3, "P002", "甲窗口"} gives the key "HT0002/3/P002" and
// the row "HT0002/3/P002/甲窗口". StoredRows() builds its rows in the same form, which lets a planned
// row and a stored one be compared as plain text.
struct Item {
    const char* htCode;
    int type;  // the item of the type box, which is the type itself
    const char* code;
    const char* remark;

    QString Key() const { return QLatin1String(htCode) + u'/' + QString::number(type) + u'/' + QLatin1String(code); }
    QString Row() const { return Key() + u'/' + QString::fromUtf8(remark); }
};

// The query behind StoredRows() names no order and the tests append new rows at the end of their
// expected list, so both sides are sorted before they are compared.
QStringList Sorted(QStringList rows) {
    rows.sort();
    return rows;
}

// Rows one a line, as a failure shows them.
std::string Lines(const QStringList& rows) { return rows.join(u'\n').toStdString(); }

class SeveralWindowsTest : public StandinScopeTest {
protected:
    // A user's add: contract, type, code and remark, OK, then the editor closed.
    void Add(TfrmHtManaItem& window, const Item& item) {
        WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
            Enter(dialog.dedtHtCode, QLatin1String(item.htCode));
            Choose(dialog.cboManaType, item.type);
            Enter(dialog.dedtCode, QLatin1String(item.code));
            Enter(dialog.dedtRemark, QString::fromUtf8(item.remark));
            dialog.btnOk->click();
            EXPECT_TRUE(dialog.isVisible()) << "add mode offers the next item";
            // OK leaves an add dialog open, so it has to be closed by its own button.
            dialog.btnClose->click();
        });
    }
    // A user's change of the remark of the row with the key "HtCode/ManaType/ManaCode".
    void EditRemark(TfrmHtManaItem& window, const QString& key, const QString& remark) {
        // A failed ASSERT_TRUE returns from this helper only. The calling test goes on, and its
        // later comparison of the stored rows then fails as well.
        ASSERT_TRUE(GoTo(window, key)) << key.toStdString();
        WithEditor(window.actEdit, [&](TfrmHtSetManaItem& dialog) {
            Enter(dialog.dedtRemark, remark);
            dialog.btnOk->click();
        });
    }
    void Delete(TfrmHtManaItem& window, const QString& key) {
        ASSERT_TRUE(GoTo(window, key)) << key.toStdString();
        window.actDelete->trigger();
    }
    // The stored rows as "HtCode/ManaType/ManaCode/Remark", sorted.
    QStringList StoredRows() {
        // rtrim takes the padding off the codes so that they match Item::Key(). coalesce is needed
        // because a null remark would turn the whole joined text into null; with it such a row
        // reads "HT0001/0/01/".
        return Sorted(Db().Column(QStringLiteral("select rtrim(HtCode) + '/' + rtrim(ManaType) + '/' + rtrim(ManaCode)"
                                                 " + '/' + coalesce(Remark, '') from tHtManaItem")));
    }

private:
    static bool GoTo(TfrmHtManaItem& window, const QString& key) {
        // The key is split into one value for each named field, in the same order: "HT0001/1/K01"
        // becomes HT0001, 1 and K01. A hit makes the row current, and that is the row the edit and
        // delete actions then work on.
        return window.qryManaItem->Locate(QStringLiteral("HtCode;ManaType;ManaCode"), key.split(u'/'), {});
    }
};

// Replaces the remark of the row with the key; fails when there is none.
void SetRemark(QStringList& rows, const QString& key, const QString& remark) {
    // The slash after the key keeps a short code from matching a longer one: "HT0001/1/K0" does
    // not match "HT0001/1/K01/...". The search ends at the first hit, as a key stands for one row.
    for (QString& row : rows)
        if (row.startsWith(key + u'/')) {
            row = key + u'/' + remark;
            return;
        }
    ADD_FAILURE() << "no row " << key.toStdString();
}

// A key without a row changes nothing and reports nothing. The tests call Delete() first, which
// has already asserted that the row is in the window's list.
void RemoveRow(QStringList& rows, const QString& key) {
    rows.removeIf([&](const QString& row) { return row.startsWith(key + u'/'); });
}

TEST_P(SeveralWindowsTest, EachWindowsEditorWritesWhatItsUserEntersAndNothingElse) {
    TfrmHtManaItem& first = OpenWindow();
    first.ActRefresh->trigger();
    TfrmHtManaItem& second = OpenWindow();
    second.ActRefresh->trigger();
    // Kept to show later that an add made through the first window does not reach this list.
    const QStringList listedInSecond = ListedKeys(second);
    ASSERT_EQ(listedInSecond.value(0), QStringLiteral("HT0001/0/01")) << "the row current in the newer window";
    // The expected rows start from what is stored now, and each user action is then repeated on
    // this list. The test therefore depends on the few rows it names and not on the full starting
    // data.
    QStringList expected = StoredRows();

    const Item inFirst{"HT0002", 3, "P002", "甲窗口"};
    Add(first, inFirst);
    expected << inFirst.Row();
    EXPECT_EQ(Lines(StoredRows()), Lines(Sorted(expected)));
    EXPECT_TRUE(ListedKeys(first).contains(inFirst.Key()));
    EXPECT_EQ(Lines(ListedKeys(second)), Lines(listedInSecond)) << "the other window's list is left alone";
    EXPECT_FALSE(second.qryManaItem->UpdatesPending());

    const Item inSecond{"HT0001", 2, "K01", "乙窗口"};
    Add(second, inSecond);
    expected << inSecond.Row();
    // The older window edits after the newer one has added a row, and the newer one then deletes.
    // Taking turns like this would show an editor or action that works on the window opened last
    // instead of its own.
    EditRemark(first, QStringLiteral("HT0001/1/K01"), QStringLiteral("甲改"));
    SetRemark(expected, QStringLiteral("HT0001/1/K01"), QStringLiteral("甲改"));
    Delete(second, QStringLiteral("HT0002/3/P001"));
    RemoveRow(expected, QStringLiteral("HT0002/3/P001"));
    EXPECT_EQ(Lines(StoredRows()), Lines(Sorted(expected)));
    // The list must hold exactly one text, so the adds and the edit have to pass without any
    // message box.
    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("确定要删除当前的记录吗?")});
    EXPECT_TRUE(ListedKeys(second).contains(inSecond.Key()));
    EXPECT_FALSE(ListedKeys(first).contains(inSecond.Key())) << "each list shows its own changes";
    EXPECT_FALSE(first.qryManaItem->UpdatesPending());
    EXPECT_FALSE(second.qryManaItem->UpdatesPending());

    first.Close();
    second.Close();
}

TEST_P(SeveralWindowsTest, AfterEitherWindowClosesTheOtherWorksOn) {
    // closeLatest picks the window that goes; the add, the edit and the delete are then all done
    // in the one that stays.
    struct Case {
        bool closeLatest;
        Item add;
        const char* edited;
        const char* deleted;
    };
    // Both cases run in one test on the same stored data, so the second must not need a row the
    // first has deleted. The first removes HT0001/1/K01; the second works on HT0001/0/01 and
    // HT0002/3/P001.
    const Case cases[] = {
        {false, {"HT0002", 0, "0101", "部门一"}, "HT0001/2/B01", "HT0001/1/K01"},
        {true, {"HT0002", 1, "K01", "品类一"}, "HT0001/0/01", "HT0002/3/P001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeLatest ? "the latest window closed" : "the older window closed");
        // A QPointer turns null when its window is destroyed, which is how the check on the
        // surviving window below can notice that the wrong one went.
        QPointer<TfrmHtManaItem> older = &OpenWindow();
        older->ActRefresh->trigger();
        QPointer<TfrmHtManaItem> latest = &OpenWindow();
        latest->ActRefresh->trigger();
        const QPointer<TfrmHtManaItem> other = c.closeLatest ? older : latest;
        (c.closeLatest ? latest : older)->Close();
        // Deletions queued by deleteLater() wait for an event loop, and the test runs none here,
        // so they are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frmHtManaItem.isNull()) << "closing either window clears the reference";
        ASSERT_TRUE(other);

        // Drops the texts of the previous round; otherwise the second round would find two
        // confirmations instead of one.
        Boxes().Clear();
        QStringList expected = StoredRows();
        Add(*other, c.add);
        expected << c.add.Row();
        EditRemark(*other, QLatin1String(c.edited), QStringLiteral("改过"));
        SetRemark(expected, QLatin1String(c.edited), QStringLiteral("改过"));
        Delete(*other, QLatin1String(c.deleted));
        RemoveRow(expected, QLatin1String(c.deleted));
        EXPECT_EQ(Lines(StoredRows()), Lines(Sorted(expected)));
        EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("确定要删除当前的记录吗?")});
        EXPECT_TRUE(ListedKeys(*other).contains(c.add.Key()));

        other->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A TEST_P body runs only when its suite is instantiated, so without this line neither test would
// be executed.
NV_INSTANTIATE_BACKENDS(SeveralWindowsTest);

}  // namespace
