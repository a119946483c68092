// Statements, parameters and the fields of a result.
#include "testkit/BackendDatabase.h"

#include "db/TQuery.h"
#include "text/Exception.h"

namespace {

// Statements go through TQuery in a fixed order: Prepare closes the query and gives it its
// database and text, the case fills the parameters by name, and Open or ExecSQL runs it. Results
// are read back through the query's fields, or through Db().Column when the check should not
// depend on the query under test. The FieldLookupTest cases need no database, since they define
// fields on a query that is never opened. StreamedQueryTest reuses Prepare for selects that run on
// PostgreSQL alone.
class QueryTest : public BackendTest {
protected:
    void Prepare(TQuery& query, const QStringList& lines) {
        // A query may be prepared a second time, as StreamedQueryTest does after a failed Open, so
        // any earlier result is closed before the text changes.
        query.Close();
        query.SetDatabaseName(Db().AliasName());
        query.SQL() = lines;
    }
};

TEST_P(QueryTest, ParameterValuesAreStoredUnchanged) {
    // These values hold quotes, a comment mark, three styles of placeholder and Chinese text. They
    // would break or change the statement if they were pasted into it instead of being sent as
    // values.
    const QStringList values{QStringLiteral("it's"), QStringLiteral("say \"hi\""), QStringLiteral("100% ;--"),
                             QStringLiteral("?1 $1 :x"), QStringLiteral("合同范本")};
    int n = 0;
    for (const QString& value : values) {
        TQuery insert;
        Prepare(insert, {QStringLiteral("insert into tHtText(TxtCode,TxtName,TxtContent,ZyName)"),
                         QStringLiteral("values(:TxtCode,:TxtName,:TxtContent,:ZyName)")});
        // Numbers the rows "1" to "5", which the second loop expects as i + 1.
        insert.ParamByName(QStringLiteral("TxtCode")).SetAsString(QString::number(++n));
        insert.ParamByName(QStringLiteral("TxtName")).SetAsString(value);
        // The line break must come back as the same two characters, CR and LF.
        insert.ParamByName(QStringLiteral("TxtContent")).SetAsMemo(value + QStringLiteral("\r\nline 2"));
        insert.ParamByName(QStringLiteral("ZyName")).SetAsString(value);
        insert.ExecSQL();
        EXPECT_EQ(insert.RowsAffected(), 1);
    }
    TQuery query;
    Prepare(query, {QStringLiteral("select * from tHtText where TxtName=:Name")});
    for (int i = 0; i < values.size(); ++i) {
        query.Close();
        // The statement says :Name and the parameter is asked for as "name": parameter names
        // ignore case.
        query.ParamByName(QStringLiteral("name")).SetAsString(values[i]);
        // One query runs for all five values; closing it and opening it again sends the statement
        // with the new value.
        query.Open();
        ASSERT_EQ(query.RecordCount(), 1) << values[i].toStdString();
        EXPECT_EQ(query.FieldByName(QStringLiteral("TxtCode")).AsString(), QString::number(i + 1));
        EXPECT_EQ(query.FieldByName(QStringLiteral("TxtContent")).AsString(), values[i] + QStringLiteral("\r\nline 2"));
    }
}

// What follows a ";" never runs unseen: a batch is refused alike on both backends.
TEST_P(QueryTest, MoreThanOneStatementIsRefusedBeforeAnyRuns) {
    Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('A1','kept')"));
    for (const QString& sql : {QStringLiteral("select TxtCode from tHtText; delete from tHtText"),
                               QStringLiteral("update tHtText set TxtName='x'; delete from tHtText")}) {
        SCOPED_TRACE(sql.toStdString());
        TQuery query;
        Prepare(query, {sql});
        try {
            // Open and ExecSQL are separate ways into the database, and both must refuse the
            // batch.
            if (sql.startsWith(QLatin1String("select")))
                query.Open();
            else
                query.ExecSQL();
            ADD_FAILURE() << "no error raised";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message, QStringLiteral("SQL 语句只能有一条，分号之后不能再有语句"));
        }
    }
    // The row shows that neither half ran: the update would have left 'x', and either delete an
    // empty table.
    EXPECT_EQ(Db().Column(QStringLiteral("select TxtName from tHtText")), QStringList{"kept"});
}

// PostgreSQL text cannot hold a NUL and would keep the value only up to it; so that a value
// is stored and found alike on both backends, a NUL in a value or a statement is refused.
TEST_P(QueryTest, ANulInAValueOrAStatementIsRefusedAndNothingIsWritten) {
    // Eight characters with the NUL in second place; cut off there, the value would be stored as
    // "c".
    const QString withNul = QStringLiteral("c") + QChar(u'\0') + QStringLiteral("ontent");
    const QString refusal = QStringLiteral("输入的内容含有空字符（代码为 0 的字符），数据库不能接受这样的内容。");
    const struct {
        const char* name;
        QStringList sql;
        QString value;
    } cases[] = {
        {"memo value",
         {QStringLiteral("insert into tHtText(TxtCode,TxtName,TxtContent) values('A1','n',:v)")},
         withNul},
        {"text value", {QStringLiteral("insert into tHtText(TxtCode,TxtName) values('A2',:v)")}, withNul},
        {"key value",
         {QStringLiteral("insert into tHtText(TxtCode,TxtName) values(:v,'n')")},
         QStringLiteral("A") + QChar(u'\0')},
        {"condition value", {QStringLiteral("select * from tHtText where TxtName=:v")}, withNul},
        {"literal",
         {QStringLiteral("insert into tHtText(TxtCode,TxtName) values('A3','") + withNul + QStringLiteral("')")},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TQuery query;
        Prepare(query, c.sql);
        // The "literal" case has the NUL in the statement itself and no :v, so its null value
        // means that there is no parameter to set.
        if (!c.value.isNull())
            query.ParamByName(QStringLiteral("v")).SetAsMemo(c.value);
        try {
            if (c.sql.front().startsWith(QLatin1String("select")))
                query.Open();
            else
                query.ExecSQL();
            ADD_FAILURE() << "no error raised";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message, refusal);
        }
    }
    // Four of the five cases are inserts, so one that got through, even with a shortened value,
    // would show up here.
    EXPECT_EQ(Db().Column(QStringLiteral("select TxtCode from tHtText")), QStringList{});
}

TEST_P(QueryTest, ARepeatedParameterTakesOneValue) {
    Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('A1','old')"));
    TQuery update;
    Prepare(update, {QStringLiteral("update tHtText"),
                     QStringLiteral("set TxtCode=:TxtCode,TxtName=:TxtName,TxtContent=:TxtContent,ZyName=:ZyName"),
                     QStringLiteral("where TxtCode=:TxtCode")});
    // :TxtCode stands in both the set list and the condition. This one assignment has to fill both
    // places, or the condition would not find A1.
    update.ParamByName(QStringLiteral("TxtCode")).SetAsString(QStringLiteral("A1"));
    update.ParamByName(QStringLiteral("TxtName")).SetAsString(QStringLiteral("new"));
    update.ParamByName(QStringLiteral("TxtContent")).SetAsMemo(QStringLiteral("text"));
    update.ParamByName(QStringLiteral("ZyName")).SetAsString(QString());
    update.ExecSQL();
    EXPECT_EQ(update.RowsAffected(), 1);
    EXPECT_EQ(Db().Column(QStringLiteral("select TxtName from tHtText where TxtCode='A1'")), QStringList{"new"});
}

TEST_P(QueryTest, FixedWidthValuesComeWithoutTrailingBlanks) {
    // The name has two blanks in front and one behind: the leading ones belong to the value and
    // stay, the trailing one goes together with the column's padding.
    Db().Exec(QStringLiteral("insert into tHtContract(HtCode,HtName,HtStatus) values('H1','  合同 ','1')"));
    TQuery query;
    Prepare(query, {QStringLiteral("select HtCode, HtName, HtStatus from tHtContract")});
    query.Open();
    EXPECT_EQ(query.FieldByName(QStringLiteral("HtCode")).AsString(), QStringLiteral("H1"));
    EXPECT_EQ(query.FieldByName(QStringLiteral("HtName")).AsString(), QStringLiteral("  合同"));
    // Size is the width of the column, not the length of "H1".
    EXPECT_EQ(query.FieldByName(QStringLiteral("HtCode")).Size(), 10);
    EXPECT_EQ(query.DisplayText(0, 1), QStringLiteral("  合同"));
}

TEST_P(QueryTest, FieldsAreFoundByNameIgnoringCase) {
    Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('C1','name')"));
    TQuery query;
    Prepare(query, {QStringLiteral("select TxtCode, TxtName as TheName from tHtText")});
    query.Open();
    EXPECT_EQ(query.FieldCount(), 2);
    EXPECT_EQ(query.FieldByName(QStringLiteral("txtcode")).AsString(), QStringLiteral("C1"));
    EXPECT_EQ(query.FieldByName(QStringLiteral("THENAME")).AsString(), QStringLiteral("name"));
    // FindField answers a missing name with a null pointer, while FieldByName raises; code that is
    // not sure of a field has to use the former.
    EXPECT_EQ(query.FindField(QStringLiteral("missing")), nullptr);
    EXPECT_THROW(query.FieldByName(QStringLiteral("missing")), EDatabaseError);
    // Compared in lower case because PostgreSQL folds unquoted column names to lower case and
    // SQLite keeps them as written.
    EXPECT_EQ(query.FieldByName(QStringLiteral("TxtCode")).DisplayLabel().toLower(), QStringLiteral("txtcode"));
}

TEST(FieldLookupTest, DefinedFieldsAreFoundByNameIgnoringCaseInAnyScript) {
    // The pair that starts with \U00010400 lies outside the basic plane, so each such letter takes
    // two UTF-16 units in a QString and folding unit by unit would not match them. The three pairs
    // expected to fail are one letter too long, one too short, and equal but for the last letter.
    const struct {
        const char* defined;
        const char* asked;
        bool found;
    } cases[] = {
        {"ManaType", "MANATYPE", true}, {"JyModeD", "jymoded", true},         {"Ärger", "äRGER", true},
        {"Σίγμα", "σίγμα", true},       {"\U00010400x", "\U00010428X", true}, {"JyMode", "JyModeD", false},
        {"ManaType", "ManaTyp", false}, {"JsCode", "JsCodf", false},
    };
    for (const auto& c : cases) {
        TQuery query;
        // Takes index 0, so that finding index 1 below proves the right field was returned and not
        // just the first.
        query.AddField(QStringLiteral("First"), TFieldKind::fkData, 4);
        query.AddField(QString::fromUtf8(c.defined), TFieldKind::fkCalculated, 4);
        const TField* field = query.FindField(QString::fromUtf8(c.asked));
        EXPECT_EQ(field != nullptr, c.found) << c.defined << " / " << c.asked;
        if (field) {
            EXPECT_EQ(field->Index(), 1) << c.defined;
        }
    }
}

TEST(FieldLookupTest, FieldsDefinedAfterAClearAreFoundAtTheirNewPlaces) {
    TQuery query;
    query.AddField(QStringLiteral("HtCode"), TFieldKind::fkData, 10);
    query.AddField(QStringLiteral("ManaCode"), TFieldKind::fkData, 13);
    // ManaCode was at index 1 and is at 0 after being defined again. A lookup that remembered
    // names across the clear would give the old place, or still find HtCode.
    query.ClearFields();
    query.AddField(QStringLiteral("ManaCode"), TFieldKind::fkData, 13);
    EXPECT_EQ(query.FindField(QStringLiteral("htcode")), nullptr);
    // Stops the case here if the field is missing, as the next line would raise.
    ASSERT_NE(query.FindField(QStringLiteral("manacode")), nullptr);
    EXPECT_EQ(query.FieldByName(QStringLiteral("MANACODE")).Index(), 0);
}

TEST_P(QueryTest, FieldsDefinedBeforeOpenKeepTheirSettings) {
    Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('D1','n')"));
    TQuery query;
    // The fields keep this order and number although select * returns the table's own order and
    // more columns, such as TxtContent. Columns are therefore matched to fields by name.
    query.AddField(QStringLiteral("TxtName"), TFieldKind::fkData, 20, QStringLiteral("名称"));
    query.AddField(QStringLiteral("TxtCode"), TFieldKind::fkData, 4, QStringLiteral("编码"));
    query.AddField(QStringLiteral("Both"), TFieldKind::fkCalculated, 30, QStringLiteral("合"));
    query.OnCalcFields = [](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("Both"))
            .SetAsString(ds->FieldByName(QStringLiteral("TxtCode")).AsString()
                         + ds->FieldByName(QStringLiteral("TxtName")).AsString());
    };
    Prepare(query, {QStringLiteral("select * from tHtText")});
    // The second round shows that reopening neither adds fields nor loses their labels, kinds or
    // handler.
    for (int round = 0; round < 2; ++round) {
        query.Close();
        query.Open();
        ASSERT_EQ(query.FieldCount(), 3);
        EXPECT_EQ(query.Fields(0).FieldName(), QStringLiteral("TxtName"));
        EXPECT_EQ(query.Fields(1).DisplayLabel(), QStringLiteral("编码"));
        EXPECT_EQ(query.Fields(2).FieldKind(), TFieldKind::fkCalculated);
        // The handler joins code and name, "D1" and "n"; the same value must come through the
        // field and through DisplayText.
        EXPECT_EQ(query.FieldByName(QStringLiteral("both")).AsString(), QStringLiteral("D1n"));
        EXPECT_EQ(query.DisplayText(0, 2), QStringLiteral("D1n"));
    }
}

TEST_P(QueryTest, ABadStatementRaisesTheDatabasesMessageAndLeavesTheQueryClosed) {
    TQuery query;
    Prepare(query, {QStringLiteral("select nosuchcolumn from tHtText")});
    try {
        query.Open();
        FAIL() << "opened";
    } catch (const EDatabaseError& error) {
        // Looks for the column name alone, because the wording around it differs between the
        // databases.
        EXPECT_TRUE(error.Message.contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive)) << error.what();
    }
    // After a failed Open the query must be fully closed, not left half open with a state other
    // than inactive.
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.State(), TDataSetState::dsInactive);
}

NV_INSTANTIATE_BACKENDS(QueryTest);

// A server sends a select's rows as they come; one can fail after the first rows arrived.
class StreamedQueryTest : public QueryTest {};

TEST_P(StreamedQueryTest, AStatementThatFailsAfterItsFirstRowsRaisesAndLeavesTheConnectionUsable) {
    TQuery query;
    // g = 1 gives 1/2 and g = 2 gives 1/1, both fine; g = 3 divides by zero, so the error comes
    // after two good rows.
    Prepare(query, {QStringLiteral("select 1/(3-g) as V from generate_series(1,5) g")});
    try {
        query.Open();
        FAIL() << "opened";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message.contains(QStringLiteral("division by zero"), Qt::CaseInsensitive)) << error.what();
    }
    EXPECT_FALSE(query.Active());

    // The same query and connection are used again: anything left over from the failed select
    // would disturb this statement or its count of 3.
    Prepare(query, {QStringLiteral("select g as V from generate_series(1,3) g")});
    query.Open();
    EXPECT_EQ(query.RecordCount(), 3);
}

// Runs on PostgreSQL alone; the statements use its generate_series and the check expects its error
// text.
NV_INSTANTIATE_POSTGRES(StreamedQueryTest);

}  // namespace
