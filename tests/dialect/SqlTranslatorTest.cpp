/*
 * Pins down what TranslateStatement makes of a statement for SQLite and for PostgreSQL, without
 * opening a database. Most rewriting rules are rows of one table, run for both targets and
 * compared by text, parameter names and parameter places. The other tests cover the errors for
 * malformed text, the nesting limit, the telling of queries from changes and of batches from
 * single statements, and the cache. The cache tests compare the address of the text: copies of a
 * QString share one buffer, so an equal address means the same cached translation, and an equal
 * text alone would not prove it.
 */
#include "db/dialect/SqlTranslator.h"
#include "SuiteStatements.h"
#include "text/Exception.h"
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// One row of the table. The members after sqlite have defaults, so a row can stop early; a row
// that needs parameters but has no PostgreSQL text of its own puts {} in between.
struct Case {
    const char* name;
    QString input;
    QString sqlite;
    QString postgres = {};  // empty: the same as for SQLite
    // The names without their colon, once each, in the order they first appear and in the spelling
    // used there. The index plus one is the number in the text: index 0 is $1.
    QStringList parameters = {};
    // One entry for each place where a parameter stands, giving its index in parameters.
    // TemplateUpdate uses TxtCode first and last, so its five places over four names read 0, 1, 2,
    // 3, 0.
    QList<int> occurrences = {};
};

// googletest finds this by argument lookup and prints the name of the case where it would
// otherwise dump the bytes of the struct. It has to stay in the namespace of Case to be found.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using SuiteStatements::lines;

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores. The expected texts are exact to the blank: spacing, line breaks and the case of
// words such as INSERT are kept from the input, and only what a rule rewrites may differ.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"RightsSums",
         SuiteStatements::Rights,
         lines({
             " select sum(CAST(R.IsAccess AS INTEGER)) AS IsAccess, sum(CAST(R.IsInsert AS INTEGER)) AS IsInsert,",
             "  sum(CAST(R.IsUpdate AS INTEGER)) AS IsUpdate, sum(CAST(R.IsDelete AS INTEGER)) AS IsDelete,",
             "  sum(CAST(R.IsQuery AS INTEGER)) AS IsQuery, sum(CAST(R.IsPrint AS INTEGER)) AS IsPrint,",
             "  sum(CAST(R.IsConvert AS INTEGER)) AS IsCOnvert, sum(CAST(R.IsCheck AS INTEGER)) AS IsCheck,",
             "  sum(CAST(R.IsExtend AS INTEGER)) AS IsExtend",
             " from tXtRightFunc R, tXtUserSub S, tXtUserGrp G",
             " where R.UGrpCode=S.UGrpCode",
             " and R.UGrpCode=G.UGrpCode",
             " and G.IsForbid='0'",
             " and S.UserCode=$1",
             " and R.FunCode=$2",
         }),
         lines({
             " select sum(CAST(R.IsAccess AS smallint)) AS IsAccess, sum(CAST(R.IsInsert AS smallint)) AS IsInsert,",
             "  sum(CAST(R.IsUpdate AS smallint)) AS IsUpdate, sum(CAST(R.IsDelete AS smallint)) AS IsDelete,",
             "  sum(CAST(R.IsQuery AS smallint)) AS IsQuery, sum(CAST(R.IsPrint AS smallint)) AS IsPrint,",
             "  sum(CAST(R.IsConvert AS smallint)) AS IsCOnvert, sum(CAST(R.IsCheck AS smallint)) AS IsCheck,",
             "  sum(CAST(R.IsExtend AS smallint)) AS IsExtend",
             " from tXtRightFunc R, tXtUserSub S, tXtUserGrp G",
             " where R.UGrpCode=S.UGrpCode",
             " and R.UGrpCode=G.UGrpCode",
             " and G.IsForbid='0'",
             " and S.UserCode=$1",
             " and R.FunCode=$2",
         }),
         {"sUCode", "sFunCode"},
         {0, 1}},
        {"DepartmentRight",
         SuiteStatements::DeptRight,
         lines({
             " select distinct D.DepCode",
             " from tXtRightDept R,tBmDept D",
             " where D.DepCode like ltrim(rtrim(R.DepCode))||'%'",
             " and R.UserCode=$1",
             " and D.DepCode=$2",
             " ",
         }),
         {},
         {"sUserCode", "sDepCode"},
         {0, 1}},
        {"ScopeList", SuiteStatements::ScopeList,
         lines({
             "Select H.ManaCode AS ManaCode,H.HtCode AS HtCode,N.SupCode AS SupCode,HtName,JyMode,JsCode,H.Remark AS "
             "Remark,ManaType,",
             "Case Manatype ",
             "when '0' then ( select DepName from tBmDept where DepCode=ManaCode) ",
             "when '1' then ( select ClsName from tBmClass where ClsCode=ManaCode) ",
             "when '2' then ( select BrandName from tBmBrand where BrandCode=ManaCode) ",
             "else  ( select PluName from tXtPlu where PluCode=ManaCode) ",
             "end AS ManaName ",
             "From tHtManaItem H,tHtContract  N",
             "where H.HtCode=N.HtCode ",
             "Order by HtCode,ManaType ",
         })},
        {"DeleteWithoutFrom",
         SuiteStatements::TemplateDelete,
         "delete from tHtText\nwhere TxtCode=$1",
         {},
         {"TxtCode"},
         {0}},
        {"StarGluedToFrom",
         SuiteStatements::ScopeExists,
         "select  *from tHtManaItem \nwhere   HtCode=$1 \nand ManaType=$2 \nand ManaCode=$3 ",
         {},
         {"HtCode", "ManaType", "ManaCode"},
         {0, 1, 2}},
        {"RepeatedParameterReusesItsNumber",
         SuiteStatements::TemplateUpdate,
         "update tHtText\nset TxtCode=$1,TxtName=$2,TxtContent=$3,ZyName=$4\nwhere TxtCode=$1",
         {},
         {"TxtCode", "TxtName", "TxtContent", "ZyName"},
         {0, 1, 2, 3, 0}},
        {"ParameterNamesIgnoreCase",
         "select a from t where a=:Code or b=:CODE or c=:other_2",
         "select a from t where a=$1 or b=$1 or c=$2",
         {},
         {"Code", "other_2"},
         {0, 0, 1}},
        {"ScopeModifyKeepsItsSetList",
         SuiteStatements::ScopeModify,
         lines({"update tHtManaItem", "set", "  ManaCode = $1,", "  Remark = $2", "where", "  ManaType = $3 and",
                "  HtCode = $4 and", "  ManaCode = $5"}),
         {},
         {"ManaCode", "Remark", "OLD_ManaType", "OLD_HtCode", "OLD_ManaCode"},
         {0, 1, 2, 3, 4}},
        {"InsertWithoutInto",
         "insert tHtText(TxtCode) values(:c)",
         "insert into tHtText(TxtCode) values($1)",
         {},
         {"c"},
         {0}},
        {"InsertValuesWithoutInto", "INSERT tXtSysLog values ('a', 'b')", "INSERT into tXtSysLog values ('a', 'b')"},
        {"InsertIntoAndDeleteFromStay", "insert into t values (1);\ndelete from t",
         "insert into t values (1);\ndelete from t"},
        {"EachStatementOfABatch", "delete t where a=1; insert t values (2)",
         "delete from t where a=1; insert into t values (2)"},
        {"DoubleQuotedLiterals", "select \"it's\", \"a\"\"b\", 'c''d' from t where x=\"\"",
         "select 'it''s', 'a\"b', 'c''d' from t where x=''"},
        {"NationalLiteral", "select a from t where b=N'合同'", "select a from t where b='合同'"},
        {"StringsKeepWhatLooksLikeSyntax", "select 'a:b ?c -- d /* e */ + f' from t where x=':y'",
         "select 'a:b ?c -- d /* e */ + f' from t where x=':y'"},
        {"CommentsDropped",
         "select a -- the code :p ?\nfrom t /* :q ? 'x */ where b=:r",
         "select a\nfrom t where b=$1",
         {},
         {"r"},
         {0}},
        {"CommentBetweenTokensStillSeparates", "select a/**/from t", "select a from t"},
        {"TextPlusLiteral", "select a+'x', 'y' + b from t", "select a||'x', 'y' || b from t"},
        {"TextPlusTextFunctions", "select rtrim(a)+b, upper(a) + lower(b), substring(a,1,2)+c from t",
         "select rtrim(a)||b, upper(a) || lower(b), substring(a,1,2)||c from t"},
        {"WholeChainJoinsTexts", "select a + b + 'x' + c from t", "select a || b || 'x' || c from t"},
        {"ConcatenationIsText", "select (a+'x')+b from t", "select (a||'x')||b from t"},
        {"CastToTextIsText", "select convert(varchar(10), n) + 'x' from t",
         "select CAST(n AS varchar(10)) || 'x' from t"},
        {"NumericPlusStays", "select a+1, 2 + 3, x.Qty + y.Qty, -a + +b, len(a+'x') + 1 from t",
         "select a+1, 2 + 3, x.Qty + y.Qty, -a + +b, len(a||'x') + 1 from t"},
        {"PlusWithParameterAndText",
         "select a from t where b = :p + '%'",
         "select a from t where b = $1 || '%'",
         {},
         {"p"},
         {0}},
        {"ConvertWithNestedParentheses", "select convert(smallint, (a+1)*(b)) from t",
         "select CAST((a+1)*(b) AS INTEGER) from t", "select CAST((a+1)*(b) AS smallint) from t"},
        {"ConvertOfOtherTypes", "select CONVERT ( int , x ), convert(bigint,y) from t",
         "select CAST(x AS INTEGER), CAST(y AS INTEGER) from t", "select CAST(x AS int), CAST(y AS bigint) from t"},
        {"NameEqualsAliases", "select X = 1, Y=a.b , Z =(select max(c) from u) from t",
         "select 1 AS X, a.b AS Y , (select max(c) from u) AS Z from t"},
        {"TrailingNameAliases", "select a.b c, count(*) n, 'x' Label, d as e, f from t",
         "select a.b AS c, count(*) AS n, 'x' AS Label, d as e, f from t"},
        {"AliasAfterDistinct", "select distinct a b from t", "select distinct a AS b from t"},
        {"AliasAfterTop", "select top 10 a b from t", "select top 10 a AS b from t"},
        {"AliasesInSubqueryAndUnion", "select a from t where a in (select b c from u) union select d e from v",
         "select a from t where a in (select b AS c from u) union select d AS e from v"},
        {"AliasWithoutBlank", "select count(*)n from t", "select count(*) AS n from t"},
        {"ComparisonsOutsideSelectListsStay", "update t set a=1, b=(select c from u where d=e) where f=g",
         "update t set a=1, b=(select c from u where d=e) where f=g"},
        {"QualifiedStar", "select H.*, N.HtName from tHtManaItem H, tHtContract N",
         "select H.*, N.HtName from tHtManaItem H, tHtContract N"},
        {"OperatorsKeptWhole", "select a from t where a<>1 and b>=2 and c<=3 and d!=4",
         "select a from t where a<>1 and b>=2 and c<=3 and d!=4"},
    };
    return all;
}

class TranslationTable : public testing::TestWithParam<Case> {};

TEST_P(TranslationTable, GivesEachBackendItsStatement) {
    const Case& c = GetParam();
    for (const SqlTarget target : {SqlTarget::SQLite, SqlTarget::PostgreSQL}) {
        SCOPED_TRACE(target == SqlTarget::SQLite ? "SQLite" : "PostgreSQL");
        // An empty postgres member falls back to the SQLite text, so a row cannot expect an empty
        // statement from PostgreSQL alone.
        const QString expected = target == SqlTarget::PostgreSQL && !c.postgres.isEmpty() ? c.postgres : c.sqlite;
        const TranslatedStatement& t = TranslateStatement(c.input, target);
        // Compared as standard strings, which googletest prints as text when they differ.
        EXPECT_EQ(t.text.toStdString(), expected.toStdString());
        EXPECT_EQ(t.parameters, c.parameters);
        EXPECT_EQ(t.occurrences, c.occurrences);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialect, TranslationTable, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// In 'it''s from t the doubled quote is an escaped quote and does not close the literal, which
// therefore runs to the end. The blank in "b=: c" leaves the colon without a name. The two convert
// cases have three arguments and one, where the translation takes exactly a type and a value.
TEST(SqlTranslator, MalformedStatementsRaise) {
    // Faults in the text itself also stop IsSelectStatement; an unsupported convert does not.
    const struct {
        QString sql;
        // A part of the message that must occur in it; for the convert cases that is just the word
        // convert.
        QString message;
        bool lexical = true;
    } bad[] = {
        {"select 'abc from t", "SQL 语句有未结束的引号"},
        {"select \"abc from t", "SQL 语句有未结束的引号"},
        {"select 'it''s from t", "SQL 语句有未结束的引号"},
        {"select a /* note from t", "SQL 语句有未结束的注释"},
        {"select (a from t", "SQL 语句的括号不配对"},
        {"select a) from t", "SQL 语句的括号不配对"},
        {"select a from t where b=: c", "SQL 语句的冒号后缺少参数名"},
        {"select convert(varchar, d, 120) from t", "convert", false},
        {"select convert(smallint) from t", "convert", false},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.sql.toStdString());
        for (const SqlTarget target : {SqlTarget::SQLite, SqlTarget::PostgreSQL}) {
            try {
                TranslateStatement(b.sql, target);
                // Reached only when nothing was thrown. It records the failure and lets the loop
                // go on to the remaining statements; an exception of another type would pass the
                // catch below and end the test.
                ADD_FAILURE() << "no error raised";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.Message.contains(b.message)) << e.Message.toStdString();
            }
        }
        if (b.lexical) {
            EXPECT_THROW(IsSelectStatement(b.sql), EDatabaseError);
        }
    }
}

// The reproducer of fuzz/corpus/translator_fuzzer/deep-parentheses once overflowed the stack.
TEST(SqlTranslator, NestingDeeperThanTwoHundredGroupsRaisesInsteadOfOverflowing) {
    // Two levels give "select ((1))".
    const auto nested = [](int levels) {
        return QStringLiteral("select ") + QString(levels, u'(') + u'1' + QString(levels, u')');
    };
    for (const SqlTarget target : {SqlTarget::SQLite, SqlTarget::PostgreSQL}) {
        // 200 levels are the last that pass, and the text comes back unchanged because nothing in
        // it needs rewriting.
        EXPECT_EQ(TranslateStatement(nested(200), target).text, nested(200));
        // 201 is the first depth refused, which fixes the limit exactly; 30000 shows that the
        // count stops the descent long before the stack runs out.
        for (const int levels : {201, 30000}) {
            try {
                TranslateStatement(nested(levels), target);
                ADD_FAILURE() << levels << " levels: no error raised";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.Message, QStringLiteral("SQL 语句的括号嵌套超过 200 层"));
            }
        }
    }
    // IsSelectStatement is called directly as well, so it must keep the same limit as the
    // translation.
    EXPECT_THROW(IsSelectStatement(nested(30000)), EDatabaseError);
    EXPECT_TRUE(IsSelectStatement(nested(200)));
}

// Leading blanks, comments and opening parentheses do not hide the select. An empty statement is
// no query. The last two checks make sure that the isSelect flag of a translation gives the same
// kind of answer as the function.
TEST(SqlTranslator, TellsQueriesFromChanges) {
    EXPECT_TRUE(IsSelectStatement(SuiteStatements::ScopeList));
    EXPECT_TRUE(IsSelectStatement("  -- list\n SELECT 1"));
    EXPECT_TRUE(IsSelectStatement("(select a from t) union (select b from u)"));
    EXPECT_FALSE(IsSelectStatement(SuiteStatements::TemplateDelete));
    EXPECT_FALSE(IsSelectStatement(SuiteStatements::TemplateUpdate));
    EXPECT_FALSE(IsSelectStatement(SuiteStatements::TemplateInsert));
    EXPECT_FALSE(IsSelectStatement(""));
    EXPECT_TRUE(TranslateStatement(SuiteStatements::ScopeExists, SqlTarget::SQLite).isSelect);
    EXPECT_FALSE(TranslateStatement(SuiteStatements::ScopeDelete, SqlTarget::PostgreSQL).isSelect);
}

// A semicolon at the end, even with a comment after it, still leaves one statement, and one inside
// quotes does not count. Anything else after the first semicolon makes a batch, even a second
// semicolon with nothing before it.
TEST(SqlTranslator, TellsABatchFromOneStatement) {
    const struct {
        const char* sql;
        bool several;
    } cases[] = {
        {"select 1", false},
        {"select 1;", false},
        {"select 1; -- the one statement\n", false},
        {"select ';' from t where a=\";\"", false},
        {"select (1); delete from tHtText", true},
        {"delete from tHtText where TxtCode=:c;\n;", true},
        {"select 1 ; /* note */ insert into t values (1)", true},
    };
    for (const auto& c : cases)
        for (const SqlTarget target : {SqlTarget::SQLite, SqlTarget::PostgreSQL})
            EXPECT_EQ(TranslateStatement(c.sql, target).severalStatements, c.several) << c.sql;
}

TEST(SqlTranslator, CachesPerTextAndTarget) {
    const QString sql = QStringLiteral("select convert(smallint, a) from t where b=:b");
    // Kept by value: while these copies live, their buffers cannot be freed and used again, so the
    // addresses compared below can be relied on.
    const TranslatedStatement first = TranslateStatement(sql, SqlTarget::SQLite);
    const TranslatedStatement again = TranslateStatement(QString(sql), SqlTarget::SQLite);
    const TranslatedStatement other = TranslateStatement(sql, SqlTarget::PostgreSQL);
    // The copies share the cached text.
    EXPECT_EQ(first.text.constData(), again.text.constData());
    // The target is part of the cache key. The same input gives CAST(a AS INTEGER) for SQLite and
    // CAST(a AS smallint) for PostgreSQL, so a shared entry would hand one backend the other's
    // text.
    EXPECT_NE(first.text.constData(), other.text.constData());
    EXPECT_NE(first.text, other.text);
}

// A stream of distinct statements (conditions built from what users type) once grew the
// cache without end: it is bounded, what a caller holds stays valid, and a statement in use
// stays cached through the stream.
TEST(SqlTranslator, TheCacheIsBoundedAndKeepsWhatCallersHoldAndWhatIsInUse) {
    // This statement is asked for again throughout the stream and must stay cached; the next one
    // is translated once, then left alone, and must go.
    const QString kept = QStringLiteral("select TxtCode from tHtText where TxtCode=:TxtCode");
    const QString once = QStringLiteral("select TxtName from tHtText where TxtName=:TxtName");
    const TranslatedStatement held = TranslateStatement(once, SqlTarget::PostgreSQL);
    const QString heldText = held.text;
    const TranslatedStatement inUse = TranslateStatement(kept, SqlTarget::PostgreSQL);
    // Makes each statement of the stream 117 to 120 characters long; the running number in front
    // makes them distinct, so none of them is found in the cache.
    const QString filler = QStringLiteral("x").repeated(100);
    for (int i = 0; i < 6000; ++i) {
        TranslateStatement(QStringLiteral("select '%1%2' from t").arg(i).arg(filler), SqlTarget::PostgreSQL);
        // Asks at 0, 500 and so on up to 5500. The kept statement has to outlive 500 new ones
        // between two uses, while 6000 must be enough to drive out the unused one. A change to the
        // cache's bound has to fit both numbers.
        if (i % 500 == 0) {
            EXPECT_EQ(TranslateStatement(kept, SqlTarget::PostgreSQL).text.constData(), inUse.text.constData())
                << "a statement in use is found again at " << i;
        }
    }
    // The copy in held still owns the old buffer, so a new translation cannot land on the same
    // address. A different address therefore proves that the entry was gone and the statement was
    // translated again.
    EXPECT_NE(TranslateStatement(once, SqlTarget::PostgreSQL).text.constData(), held.text.constData())
        << "a statement no one used again has left the cache";
    // Dropping the entry must not touch what the caller received.
    EXPECT_EQ(held.text, heldText);
    EXPECT_EQ(held.parameters, QStringList{QStringLiteral("TxtName")});
}

TEST(SqlTranslator, ConcurrentCallersGetOneTranslation) {
    constexpr int statements = 200;
    // Sized before the threads start, so that it never grows under them. Thread t writes only the
    // slots from t * 200 on: thread 3 puts statement 5 into slot 605. The slots do not overlap and
    // need no lock.
    std::vector<TranslatedStatement> seen(8 * statements);
    std::vector<std::thread> threads;
    // The thread number is captured by value, because the loop changes t while the threads run.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < statements; ++i)
                seen[t * statements + i] =
                    TranslateStatement(QStringLiteral("select X=a+'%1' from t where c=:c%1").arg(i), SqlTarget::SQLite);
        });
    // The results may be read only after the joins.
    for (std::thread& t : threads)
        t.join();
    // For i = 5 the input "select X=a+'5' from t where c=:c5" must give "select a||'5' AS X from t
    // where c=$1". The slots of the other seven threads must share the buffer of thread 0, so
    // callers that race for a new statement have to end up with one translation, and a thread that
    // comes late must still find it cached.
    for (int i = 0; i < statements; ++i) {
        EXPECT_EQ(seen[i].text, QStringLiteral("select a||'%1' AS X from t where c=$1").arg(i));
        for (int t = 1; t < 8; ++t)
            EXPECT_EQ(seen[t * statements + i].text.constData(), seen[i].text.constData());
    }
}

}  // namespace
