// What the data layer raises reaches users in boxes and log rows: every text leads in
// Chinese, and the database's own message follows where the database refused.
#include "testkit/BackendDatabase.h"

#include "db/DbAlias.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "text/Exception.h"

#include <functional>

namespace {

// Looks at the first UTF-16 unit alone, with both ends of the range included: 数 is U+6570 and
// passes, while a text that opens with a quotation mark, a digit or a Latin letter fails. The
// empty check has to come first, because front() needs at least one character.
bool LeadsInChinese(const QString& text) {
    return !text.isEmpty() && text.front() >= QChar(0x4E00) && text.front() <= QChar(0x9FFF);
}

// Each test starts with rows D1 and D2 in the table and a query that is set up but still closed.
// The cases open it themselves, since several of them depend on the closed state or on what
// happens between two opens.
class UserMessagesTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts would still be attempted.
        if (IsSkipped() || HasFailure())
            return;
        Db().Exec(
            QStringLiteral("insert into tHtManaItem(ManaType,HtCode,ManaCode,Remark) values('0','H1','D1','first')"));
        Db().Exec(
            QStringLiteral("insert into tHtManaItem(ManaType,HtCode,ManaCode,Remark) values('0','H1','D2','second')"));
        // The where clause goes by the three key columns alone. Once another statement has deleted
        // the row, the update matches nothing, and that is what the lost-change case provokes.
        update.ModifySQL = {"update tHtManaItem",
                            "set",
                            "  Remark = :Remark",
                            "where",
                            "  ManaType = :OLD_ManaType and",
                            "  HtCode = :OLD_HtCode and",
                            "  ManaCode = :OLD_ManaCode"};
        query.SetDatabaseName(Db().AliasName());
        // Keeps edits in the dataset until ApplyUpdates, so the lost-change case can set a field
        // without an error and meet the conflict only when it writes.
        query.SetCachedUpdates(true);
        query.SetUpdateObject(&update);
        query.SQL() =
            QStringList{QStringLiteral("select ManaType, HtCode, ManaCode, Remark from tHtManaItem order by ManaCode")};
    }
    TField& Remark() { return query.FieldByName(QStringLiteral("Remark")); }

    // Declared before the query, so it is destroyed after it: the query holds a pointer to this
    // object.
    TUpdateSQL update;
    TQuery query;
};

TEST_P(UserMessagesTest, EveryRefusalLeadsInChineseAndTheDatabaseSaysWhyAfterIt) {
    // The cases share one query and one table and run in this order. D2 is gone after the bookmark
    // case and D1 after the lost-change case, and SQL set by one case stays in place for those
    // that follow.
    const struct {
        const char* name;
        std::function<void()> fails;
        const char* text;  // the whole message, or nullptr where only the lead is fixed
    } cases[] = {
        {"an operation on a closed list", [&] { query.Next(); }, "数据集已关闭，不能进行此操作"},
        {"a field set outside edit",
         [&] {
             query.Open();
             Remark().SetAsString(QStringLiteral("x"));
         },
         "数据集不在编辑或新增状态"},
        {"a bookmark of a row that is gone",
         [&] {
             query.Open();
             query.Last();
             // Taken on D2, the last row by ManaCode. The delete and the reopen then leave a
             // result without that row.
             const TBookmark last = query.GetBookmark();
             Db().Exec(QStringLiteral("delete from tHtManaItem where ManaCode='D2'"));
             query.Close();
             query.Open();
             query.GotoBookmark(last);
         },
         "找不到记录"},
        {"a change another user got in first",
         [&] {
             query.Open();
             // Runs after Open, so the dataset still holds D1 and lets it be edited although the
             // table no longer has it.
             Db().Exec(QStringLiteral("delete from tHtManaItem where ManaCode='D1'"));
             query.Edit();
             Remark().SetAsString(QStringLiteral("changed"));
             query.ApplyUpdates();
         },
         "该记录已被其他用户修改或删除，没有写入"},
        {"a field set on a closed list", [&] { Remark().SetAsString(QStringLiteral("x")); }, nullptr},
        {"a field that is not there", [&] { query.FieldByName(QStringLiteral("NoSuchField")); }, nullptr},
        {"an edit of an empty list",
         [&] {
             query.SQL() =
                 QStringList{QStringLiteral("select ManaType, HtCode, ManaCode, Remark from tHtManaItem where 1=0")};
             query.Open();
             query.Edit();
         },
         nullptr},
        {"a delete from an empty list",
         [&] {
             query.SQL() =
                 QStringList{QStringLiteral("select ManaType, HtCode, ManaCode, Remark from tHtManaItem where 1=0")};
             query.Open();
             query.Delete();
         },
         nullptr},
        {"a locate with too few values",
         [&] {
             query.Open();
             // Two field names against a single value.
             query.Locate(QStringLiteral("ManaType;HtCode"), {QStringLiteral("0")}, {});
         },
         nullptr},
        {"a malformed filter",
         [&] {
             query.Open();
             query.SetFilter(QStringLiteral("Remark = 'open"));
             query.SetFiltered(true);
         },
         nullptr},
        {"a select that is run as a statement",
         [&] {
             query.SQL() = QStringList{QStringLiteral("update tHtManaItem set Remark='x' where 1=0")};
             query.Open();
         },
         nullptr},
        {"an unknown alias", [] { DbAlias::Lookup(QStringLiteral("NoSuchAlias")); }, nullptr},
        {"an unknown database name",
         [&] {
             query.SetDatabaseName(QStringLiteral("NoSuchDatabase"));
             query.Open();
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a closed dataset, which the first one and the closed-list field case
        // rely on.
        query.Close();
        try {
            c.fails();
            ADD_FAILURE() << "nothing was raised";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(LeadsInChinese(e.Message)) << e.Message.toStdString();
            if (c.text) {
                EXPECT_EQ(e.Message.toStdString(), c.text);
            }
        }
        // Undoes the name set by the unknown database case.
        query.SetDatabaseName(Db().AliasName());
    }
}

TEST_P(UserMessagesTest, AStatementTheDatabaseRefusesCarriesItsOwnMessage) {
    query.SQL() = QStringList{QStringLiteral("select NoSuchColumn from tHtManaItem")};
    try {
        query.Open();
        ADD_FAILURE() << "nothing was raised";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(LeadsInChinese(e.Message)) << e.Message.toStdString();
        // Compared without case because a backend may fold unquoted names, as PostgreSQL does to
        // lower case.
        EXPECT_TRUE(e.Message.contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive)) << e.Message.toStdString();
    }
}

NV_INSTANTIATE_BACKENDS(UserMessagesTest);

}  // namespace
