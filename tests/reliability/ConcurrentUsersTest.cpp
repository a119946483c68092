// Two users of one database, each with the module in a process of its own: this test
// process is the first user, reliab_peer the second.
#include "Peer.h"
#include "ReliabilityFixture.h"

#include "db/TQuery.h"
#include "services/SysLog.h"
#include "templates/HtTextSet.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TButton.h"
#include "vcl/TDBEdit.h"
#include "vcl/TEdit.h"
#include "vcl/TMemo.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Drives the scope item editor, the template editor and the operation log in this process while
// Peer processes change the same database. Peer::Run returns the finished result of one command,
// which puts the other user's change at an exact point between two steps here. A Peer object runs
// alongside this process until Finish() collects its result, as the log test and the race need.
// The conflict tests then compare the message boxes, the input still in the editor and the stored
// rows.
const QString ChangedByOther = QStringLiteral("该记录已被其他用户修改或删除，没有写入");

QString Joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// Accepts the wording of either backend: PostgreSQL reports "duplicate key", SQLite "UNIQUE
// constraint". The comparison is case-sensitive.
bool SaysDuplicate(const QString& text) {
    return text.contains(QLatin1String("duplicate key")) || text.contains(QLatin1String("UNIQUE constraint"));
}

using ConcurrentUsersTest = ReliabilityTest;

// The other user saves the same item while this user's editor is open: the duplicate test
// at OK refuses it and the row stays pending as typed.
TEST_P(ConcurrentUsersTest, TheSameScopeItemSavedByTheOtherUserFirstIsRefusedAndTheInputKept) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Choose(dialog.cboManaType, 0);
        Enter(dialog.dedtCode, QStringLiteral("0101"));
        Enter(dialog.dedtRemark, QStringLiteral("甲的"));
        // Runs to its end after this user has typed and before OK, so the row is already stored
        // when the duplicate test looks for it.
        const PeerResult other = Peer::Run({QStringLiteral("scope-add"), QStringLiteral("HT0001"), QStringLiteral("0"),
                                            QStringLiteral("0101"), QStringLiteral("乙的")});
        ASSERT_EQ(other.exitCode, 0) << Joined(other.lines).toStdString();
        EXPECT_TRUE(other.Boxes().isEmpty()) << Joined(other.lines).toStdString();
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("输入信息重复,请重新录入或选择")});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(EditedRow(), QStringLiteral("HT0001/0/0101/甲的"));
        // Either state means the input is not lost: the row is posted into the cache and waits to
        // be applied, or it is still being inserted.
        EXPECT_TRUE(window.qryManaItem->UpdatesPending() || window.qryManaItem->State() == TDataSetState::dsInsert);
        dialog.btnClose->click();
    });
    // The list has a single element, so this also proves that no second row with the code was
    // stored.
    EXPECT_EQ(Db().Column(QStringLiteral("select rtrim(Remark) from tHtManaItem where ManaCode='0101'")),
              QStringList{QStringLiteral("乙的")});
}

// The other user saves the code after this user's code test and before OK: the insert is
// the database's to refuse, and the editor keeps what was typed.
TEST_P(ConcurrentUsersTest, TheSameTemplateCodeSavedByTheOtherUserFirstIsRefusedByTheDatabase) {
    OpenWindow();  // the host's application becomes current, and with it the recorder
    auto* editor = TForm::Create<TfrmHtTextSet>(nullptr);
    // The isNull() check after OK reads this pointer, so it has to name the editor before the
    // button is pressed.
    frmHtTextSet = editor;
    editor->FOpenMode = TfrmHtTextSet::AddOpen;
    editor->Show();
    editor->edtTxtCode->SetText(QStringLiteral("T2"));
    // SetText moves no focus, so the exit handler is called by hand. It must run while T2 is still
    // free, that is before the peer adds it; otherwise the code test would refuse the code and the
    // insert would never be reached.
    editor->edtTxtCode->OnExit(editor->edtTxtCode);
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << "the code is new when it is left";

    const PeerResult other = Peer::Run(
        {QStringLiteral("text-add"), QStringLiteral("T2"), QStringLiteral("乙的合同"), QStringLiteral("乙的正文")});
    ASSERT_EQ(other.exitCode, 0) << Joined(other.lines).toStdString();
    EXPECT_EQ(other.Boxes(), QStringList{QStringLiteral("新增成功！")});

    editor->edtTxtName->SetText(QStringLiteral("甲的合同"));
    editor->memTxtContent->SetText(QStringLiteral("甲的正文"));
    editor->bbtnOk->click();
    // Carries out deletions that are still queued. Without it an editor that had closed and
    // released itself could still look alive in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(frmHtTextSet.isNull()) << "a refused save keeps the editor open";
    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("新增合同范例失败！")});
    EXPECT_EQ(editor->edtTxtName->Text(), QStringLiteral("甲的合同"));
    EXPECT_EQ(editor->memTxtContent->Text(), QStringLiteral("甲的正文"));
    editor->Free();

    EXPECT_EQ(Templates(), (QStringList{QStringLiteral("T1|购销合同"), QStringLiteral("T2|乙的合同")}));
    const QStringList log = LogRows();
    ASSERT_FALSE(log.isEmpty());
    // The box only says that adding failed; the cause is in the log, whose newest row starts with
    // E and the name of the operation.
    EXPECT_TRUE(log.back().startsWith(QStringLiteral("E|新增合同范例|"))) << log.back().toStdString();
    EXPECT_TRUE(SaysDuplicate(log.back())) << "the database's own message is logged: " << log.back().toStdString();
}

// A change of a row the other user deleted or changed meanwhile affects no row; that is an
// error the user reads, never a quiet success.
struct StaleCase {
    const char* name;
    // The first element is the peer's command, which the row count check at the end of the loop
    // reads again.
    QStringList other;  // the other user's operation
    // The order must match the field list given to Locate, and joined with slashes these values
    // form the key looked up in StoredKeys().
    QStringList row;    // HtCode, ManaType, ManaCode of the row this user acts on
    bool edit;          // this user edits the row (else deletes it)
    QStringList storedAfterOther;
};

TEST_P(ConcurrentUsersTest, ChangesOfRowsTheOtherUserDeletedOrChangedAreReported) {
    // The cases run on one database without a reset, so each names a row that the earlier ones
    // left alone. In the second the peer turns code 01 into 0101: the old key disappears although
    // the row itself remains.
    const StaleCase cases[] = {
        {"edit after delete",
         {QStringLiteral("scope-delete"), QStringLiteral("HT0001"), QStringLiteral("1"), QStringLiteral("K01")},
         {QStringLiteral("HT0001"), QStringLiteral("1"), QStringLiteral("K01")},
         true,
         {}},
        {"edit after the code changed",
         {QStringLiteral("scope-edit"), QStringLiteral("HT0001"), QStringLiteral("0"), QStringLiteral("01"),
          QStringLiteral("0101"), QStringLiteral("乙改")},
         {QStringLiteral("HT0001"), QStringLiteral("0"), QStringLiteral("01")},
         true,
         {}},
        {"delete after delete",
         {QStringLiteral("scope-delete"), QStringLiteral("HT0002"), QStringLiteral("3"), QStringLiteral("P001")},
         {QStringLiteral("HT0002"), QStringLiteral("3"), QStringLiteral("P001")},
         false,
         {}},
    };
    TfrmHtManaItem& window = OpenWindow();
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloads the list after the previous case, so that the row to act on is current until the
        // peer changes it.
        window.ActRefresh->trigger();
        ASSERT_TRUE(window.qryManaItem->Locate(QStringLiteral("HtCode;ManaType;ManaCode"), c.row, {}));
        const QStringList before = StoredKeys();
        Boxes().Clear();
        // Called at a different moment in each branch: after typing for an edit, before the
        // command for a delete. An ASSERT inside it returns from this lambda only, and the caller
        // goes on.
        const auto runOther = [&] {
            const PeerResult other = Peer::Run(c.other);
            ASSERT_EQ(other.exitCode, 0) << Joined(other.lines).toStdString();
            ASSERT_FALSE(other.Has(QStringLiteral("NOTFOUND")));
            // The peer gets the confirmation question only when it deletes; an edit is expected to
            // show no box.
            EXPECT_TRUE(other.Boxes().isEmpty()
                        || other.Boxes() == QStringList{QStringLiteral("确定要删除当前的记录吗?")})
                << Joined(other.lines).toStdString();
        };
        const QString key = c.row.join(QLatin1Char('/'));
        if (c.edit) {
            WithEditor(window.actEdit, [&](TfrmHtSetManaItem& dialog) {
                Enter(dialog.dedtRemark, QStringLiteral("甲改"));
                runOther();
                dialog.btnOk->click();
                EXPECT_EQ(Boxes().Texts(), QStringList{ChangedByOther});
                EXPECT_TRUE(dialog.isVisible()) << "the editor stays open";
                dialog.btnClose->click();
            });
        } else {
            // The list here is not refreshed afterwards, so it still shows the deleted row. The
            // user is therefore asked to confirm first, and the refusal comes only when the delete
            // reaches the database.
            runOther();
            window.actDelete->trigger();
            EXPECT_EQ(Boxes().Texts(), (QStringList{QStringLiteral("确定要删除当前的记录吗?"), ChangedByOther}));
        }
        const QStringList after = StoredKeys();
        EXPECT_FALSE(after.contains(key)) << "the other user's change stands";
        // A deletion by the peer takes away one row, its edit none, so a row removed or added by
        // this user's refused change would show in the count.
        EXPECT_EQ(after.size(), before.size() - (c.other[0] == QLatin1String("scope-delete") ? 1 : 0));
        // The text typed in the edit cases must not have reached any row, including the one the
        // peer gave a new code.
        EXPECT_TRUE(Db().Column(QStringLiteral("select HtCode from tHtManaItem where Remark='甲改'")).isEmpty());
    }
}

TEST_P(ConcurrentUsersTest, AChangeOfATemplateTheOtherUserDeletedIsAFailedSave) {
    OpenWindow();  // the host's application becomes current, and with it the recorder
    auto* editor = TForm::Create<TfrmHtTextSet>(nullptr);
    frmHtTextSet = editor;
    // In this mode the test fills in code and name itself, standing for the template that was
    // opened; T1 has to exist until the peer deletes it below.
    editor->FOpenMode = TfrmHtTextSet::ModifyOpen;
    editor->edtTxtCode->SetText(QStringLiteral("T1"));
    editor->edtTxtName->SetText(QStringLiteral("购销合同"));
    editor->Show();
    const PeerResult other = Peer::Run({QStringLiteral("text-delete"), QStringLiteral("T1")});
    ASSERT_EQ(other.exitCode, 0) << Joined(other.lines).toStdString();
    // T1 is the only template at this point, so an empty list proves that the peer's delete took
    // effect before the save is tried.
    ASSERT_TRUE(Templates().isEmpty()) << Joined(other.lines).toStdString();

    editor->memTxtContent->SetText(QStringLiteral("改过的正文"));
    editor->bbtnOk->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("修改合同范例失败！")});
    ASSERT_FALSE(frmHtTextSet.isNull()) << "the editor stays open with the text";
    EXPECT_EQ(editor->memTxtContent->Text(), QStringLiteral("改过的正文"));
    editor->Free();
    EXPECT_TRUE(Templates().isEmpty());
    const QStringList log = LogRows();
    ASSERT_FALSE(log.isEmpty());
    // The logged reason has the same words as the box for a stale scope item, while the box here
    // only reports the failed change.
    EXPECT_EQ(log.back(), QStringLiteral("E|修改合同范例|") + ChangedByOther);
}

TEST_P(ConcurrentUsersTest, NeitherUserLosesALogRow) {
    constexpr int rowsEach = 150;
    Peer first({QStringLiteral("log"), QString::number(rowsEach), QStringLiteral("first-")});
    Peer second({QStringLiteral("log"), QString::number(rowsEach), QStringLiteral("second-")});
    // Runs before either Finish(), so that this process writes its rows while the peers may be
    // writing theirs.
    for (int i = 0; i < rowsEach; ++i)
        LogOperation(QStringLiteral("HT"), QStringLiteral("reliab"), QStringLiteral("here-") + QString::number(i));
    for (Peer* peer : {&first, &second}) {
        const PeerResult result = peer->Finish();
        EXPECT_EQ(result.exitCode, 0) << Joined(result.lines).toStdString();
        EXPECT_TRUE(result.Boxes().isEmpty()) << Joined(result.lines).toStdString();
    }
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Joined(Boxes().Texts()).toStdString();
    QSet<QString> contents;
    // Takes everything from the third field on, so a content with a | of its own would stay whole.
    for (const QString& row : LogRows())
        contents.insert(row.section(QLatin1Char('|'), 2));
    for (const char* tag : {"first-", "second-", "here-"})
        for (int i = 0; i < rowsEach; ++i)
            EXPECT_TRUE(contents.contains(QLatin1String(tag) + QString::number(i))) << tag << i;
    // The set hides duplicates, so the total is compared too: 3 times 150 gives 450, and a row
    // written twice would make it 451.
    EXPECT_EQ(LogRows().size(), 3 * rowsEach);
}

NV_INSTANTIATE_BACKENDS(ConcurrentUsersTest);

// Both users press OK on the same new item at once: both duplicate tests pass, both inserts
// reach the server, and the unique key lets exactly one through. A third session holds the
// table against writers until both inserts wait for it, so the race is the same every run.
using ScopeRaceTest = ReliabilityTest;

TEST_P(ScopeRaceTest, BothUsersSaveTheSameItemAtOnceAndExactlyOneRowResults) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    Peer lock({QStringLiteral("hold-lock"), QStringLiteral("2")});
    // Both inserts must start after the lock is held; an earlier one would be stored at once and
    // the other user's duplicate test would find it.
    ASSERT_TRUE(lock.WaitForLine(QStringLiteral("LOCKED")));
    Peer other({QStringLiteral("scope-add"), QStringLiteral("HT0001"), QStringLiteral("0"), QStringLiteral("0101"),
                QStringLiteral("乙的")});
    // Which user wins is left to the server, so the outcome is recorded here and the peer is then
    // expected to show the opposite one.
    bool thisUserLost = false;
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Choose(dialog.cboManaType, 0);
        Enter(dialog.dedtCode, QStringLiteral("0101"));
        Enter(dialog.dedtRemark, QStringLiteral("甲的"));
        dialog.btnOk->click();
        thisUserLost = !Boxes().Messages().isEmpty();
        if (thisUserLost) {
            EXPECT_EQ(Boxes().Messages().size(), 1);
            // This text differs from the one shown when the duplicate test at OK finds the row:
            // here that test passed and the unique key refused the insert.
            EXPECT_EQ(Boxes().Last().text,
                      QStringLiteral("其他用户刚刚增加了相同的项目，输入信息重复,请重新录入或选择"))
                << "the suite's words, not the database's";
            EXPECT_EQ(EditedRow(), QStringLiteral("HT0001/0/0101/甲的")) << "the input is kept";
            EXPECT_TRUE(window.qryManaItem->UpdatesPending());
        } else {
            // The winner's editor goes on to a new row that keeps contract HT0001 and type 0, with
            // code and remark empty.
            EXPECT_EQ(EditedRow(), QStringLiteral("HT0001/0//")) << "saved: a fresh row follows";
        }
        EXPECT_TRUE(dialog.isVisible());
        dialog.btnClose->click();
    });
    const PeerResult otherResult = other.Finish();
    const PeerResult lockResult = lock.Finish();
    ASSERT_EQ(otherResult.exitCode, 0) << Joined(otherResult.lines).toStdString();
    ASSERT_TRUE(lockResult.Has(QStringLiteral("RELEASED")));
    const QStringList otherBoxes = otherResult.Boxes();
    // The mirror of the checks in the editor: exactly one side may have a box and keep its typed
    // row, and the other must stand on a fresh row.
    if (thisUserLost) {
        EXPECT_TRUE(otherBoxes.isEmpty()) << Joined(otherResult.lines).toStdString();
        EXPECT_TRUE(otherResult.Has(QStringLiteral("ROW\tHT0001/0//")));
    } else {
        ASSERT_EQ(otherBoxes.size(), 1) << Joined(otherResult.lines).toStdString();
        EXPECT_EQ(otherBoxes.front(), QStringLiteral("其他用户刚刚增加了相同的项目，输入信息重复,请重新录入或选择"))
            << "the suite's words, not the database's";
        EXPECT_TRUE(otherResult.Has(QStringLiteral("ROW\tHT0001/0/0101/乙的"))) << "the input is kept";
        EXPECT_TRUE(otherResult.Has(QStringLiteral("OPEN")));
    }
    // One element means one stored row, and its remark tells whose insert went through; it must
    // agree with the side that saw no box.
    EXPECT_EQ(Db().Column(QStringLiteral("select rtrim(Remark) from tHtManaItem where ManaCode='0101'")),
              QStringList{thisUserLost ? QStringLiteral("乙的") : QStringLiteral("甲的")});
}

// PostgreSQL only: both inserts have to get past their duplicate tests and then wait on a held
// table, while SQLite locks the whole database file for a writer.
INSTANTIATE_TEST_SUITE_P(Postgres, ScopeRaceTest, ::testing::Values(std::string("postgresql")), Backend::ParamName);

}  // namespace
