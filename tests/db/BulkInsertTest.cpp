// Many rows written with the backend's bulk insert read back exactly: texts the backends
// quote or escape, NULL apart from the empty text, and rows beyond one statement's share.
#include "testkit/BackendDatabase.h"

#include "db/TQuery.h"

namespace {

class BulkInsertTest : public BackendTest {
protected:
    bool LoadSchema() const override { return false; }
};

// Each is the name of every n-th row, n its place in the list.
const QStringList Names{QString(),
                        QStringLiteral(""),
                        QStringLiteral("say \"hi\""),
                        QStringLiteral("back\\slash\\"),
                        QStringLiteral("a,b"),
                        QStringLiteral("{x}"),
                        QStringLiteral("NULL"),
                        QStringLiteral("it's"),
                        QStringLiteral(" 合同范本 "),
                        QStringLiteral("?1 $1 :x")};

QString Code(int row) { return QStringLiteral("%1").arg(row, 6, 10, QLatin1Char('0')); }
QString Name(int row) { return Names[row % Names.size()]; }

TEST_P(BulkInsertTest, RowsReadBackAsAddedAcrossStatements) {
    Db().Exec(QStringLiteral("create table tBulk (Code varchar(10) not null primary key, Name varchar(40))"));
    // More rows than either backend writes in one statement, and not a multiple of it.
    for (const int rows : {0, 1, 20'003}) {
        Db().Exec(QStringLiteral("delete from tBulk"));
        const auto insert = Db().Database().Driver().CreateBulkInsert(Db().Database(), QStringLiteral("tBulk"),
                                                                      {QStringLiteral("Code"), QStringLiteral("Name")});
        for (int row = 0; row < rows; ++row)
            insert->Add({Code(row), Name(row)});
        insert->Finish();
        EXPECT_EQ(insert->Count(), rows);

        TQuery query;
        query.SetDatabaseName(Db().AliasName());
        query.SQL() = QStringList{QStringLiteral("select Code, Name from tBulk order by Code")};
        query.Open();
        ASSERT_EQ(query.RecordCount(), rows);
        for (int row = 0; !query.Eof(); ++row, query.Next()) {
            ASSERT_EQ(query.FieldByName(QStringLiteral("Code")).AsString(), Code(row));
            const TField& name = query.FieldByName(QStringLiteral("Name"));
            ASSERT_EQ(name.IsNull(), Name(row).isNull()) << row;
            ASSERT_EQ(name.AsString(), Name(row).isNull() ? QString() : Name(row)) << row;
        }
    }
}

NV_INSTANTIATE_BACKENDS(BulkInsertTest);

}  // namespace
