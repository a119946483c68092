// Conditions built from composed lines: their text, their hint, and what they select
// when the list statements run them on each backend.
#include "TestGrid.h"
#include "core/ConditionBuilder.h"
#include "core/QueryDefinition.h"
#include "scope/ScopeStatements.h"
#include "testkit/BackendDatabase.h"
#include "text/Exception.h"

#include <gtest/gtest.h>

namespace {

using Op = CompareOperator;
using Join = ConditionJoin;

// The tests name a field by its place in this list: 0 is TxtCode, 1 is TxtName and 2 is ZyName.
QList<QueryField> TextFields() { return QueryDefinition::Find(QStringLiteral("HtText"))->Fields(); }

// Puts field and operator first and lets value and join be left out. ConditionLine itself starts
// with the join, so the order changes in the braces.
ConditionLine Line(int field, Op op, const QString& value = {}, Join join = Join::And) {
    return {join, field, op, value};
}

TEST(ConditionBuilder, QuotesEveryValueAndReadsLinesLeftToRight) {
    const ConditionBuilder builder(TextFields());
    struct Case {
        QList<ConditionLine> lines;
        QString sql;
        QString hint;
    };
    const QList<Case> cases{
        {{}, QString(), QString()},
        {{Line(0, Op::Equal, QStringLiteral("01"))},
         QStringLiteral("(TxtCode = '01')"),
         QStringLiteral("文本编码等于“01”")},
        {{Line(1, Op::Equal, QStringLiteral("O'Brien"))},
         QStringLiteral("(TxtName = 'O''Brien')"),
         QStringLiteral("文本名称等于“O'Brien”")},
        {{Line(1, Op::Contains, QStringLiteral("100%_\\"))},
         QStringLiteral("(TxtName like '%100\\%\\_\\\\%' escape '\\')"),
         QStringLiteral("文本名称包含“100%_\\”")},
        {{Line(0, Op::StartsWith, QStringLiteral("0'"))},
         QStringLiteral("(TxtCode like '0''%' escape '\\')"),
         QStringLiteral("文本编码开头是“0'”")},
        {{Line(2, Op::IsEmpty, QStringLiteral("ignored"))},
         QStringLiteral("(ZyName is null or ZyName = '')"),
         QStringLiteral("备注说明为空")},
        {{Line(0, Op::Equal, QStringLiteral("01")), Line(0, Op::Equal, QStringLiteral("02"), Join::Or),
          Line(1, Op::Contains, QStringLiteral("合同"), Join::And)},
         QStringLiteral("(((TxtCode = '01') or (TxtCode = '02')) and (TxtName like '%合同%' escape '\\'))"),
         QStringLiteral("文本编码等于“01”，或者文本编码等于“02”，并且文本名称包含“合同”")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(builder.Sql(c.lines), c.sql);
        // The hint shows the value as typed, without doubled quotes or backslashes, since it is
        // meant for reading and not for the database.
        EXPECT_EQ(builder.Hint(c.lines), c.hint);
    }
}

// 类型 (3), 经营方式 (7) and 结算方式 (8) of the business-scope list store codes and show captions.
TEST(ConditionBuilder, CodedColumnsTakeCaptionsAndCompareCodes) {
    // The numbers passed to Line below are places in the field list of HtMana, not of HtText.
    const ConditionBuilder builder(QueryDefinition::Find(QStringLiteral("HtMana"))->Fields());
    struct Case {
        ConditionLine line;
        QString sql;
        QString hint;
    };
    // A caption is turned into its code before comparing, so 品牌 becomes '2'. Contains and
    // StartsWith search the captions and list the codes found: 保底 gives '20' and '22'. When no
    // caption matches, (1 = 0) selects nothing, where an empty list in brackets would be an SQL
    // error. A code without a known caption counts as empty, just like null.
    const QList<Case> cases{
        {Line(3, Op::Equal, QStringLiteral("品牌")), QStringLiteral("(H.ManaType = '2')"),
         QStringLiteral("类型等于“品牌”")},
        // A code, as lines remembered before the captions hold.
        {Line(3, Op::Equal, QStringLiteral("2")), QStringLiteral("(H.ManaType = '2')"),
         QStringLiteral("类型等于“品牌”")},
        {Line(7, Op::NotEqual, QStringLiteral("代销")), QStringLiteral("(N.JyMode <> '1')"),
         QStringLiteral("经营方式不等于“代销”")},
        {Line(8, Op::Contains, QStringLiteral("保底")), QStringLiteral("(N.JsCode in ('20','22'))"),
         QStringLiteral("结算方式包含“保底”")},
        {Line(8, Op::Contains, QStringLiteral("付款")), QStringLiteral("(N.JsCode in ('01','02','04'))"),
         QStringLiteral("结算方式包含“付款”")},
        {Line(8, Op::StartsWith, QStringLiteral("保底")), QStringLiteral("(N.JsCode in ('20','22'))"),
         QStringLiteral("结算方式开头是“保底”")},
        {Line(3, Op::Contains, QStringLiteral("没有")), QStringLiteral("(1 = 0)"), QStringLiteral("类型包含“没有”")},
        {Line(7, Op::IsEmpty), QStringLiteral("(N.JyMode is null or not (N.JyMode in ('0','1','2')))"),
         QStringLiteral("经营方式为空")},
        {Line(7, Op::NotEmpty), QStringLiteral("(N.JyMode in ('0','1','2'))"), QStringLiteral("经营方式不为空")},
        // A value that is no caption is a code, quoted like any value.
        {Line(3, Op::Equal, QStringLiteral("x' or '1'='1")), QStringLiteral("(H.ManaType = 'x'' or ''1''=''1')"),
         QStringLiteral("类型等于“x' or '1'='1”")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(builder.Sql({c.line}), c.sql);
        // The hint names the caption even when the line held the code: both 品牌 and 2 read
        // 类型等于“品牌”.
        EXPECT_EQ(builder.Hint({c.line}), c.hint);
    }
}

TEST(ConditionBuilder, RefusesWhatCannotBeAnsweredSafely) {
    const ConditionBuilder builder(TextFields());
    // The answer separates condition and hint with "|".
    EXPECT_THROW(builder.Sql({Line(0, Op::Equal, QStringLiteral("a|b"))}), Exception);
    // There is no field 9, and a number outside the list must raise an error instead of reading
    // past its end.
    EXPECT_THROW(builder.Sql({Line(9, Op::Equal, QStringLiteral("a"))}), Exception);
    // The answer crosses to the module as a text that ends at a NUL.
    for (const Op op : {Op::Equal, Op::Contains, Op::StartsWith}) {
        // Caught by hand because the wording counts too: the message has to name the field by its
        // caption.
        try {
            // The NUL is added as a QChar, so that it becomes part of the value and does not end a
            // literal.
            builder.Sql({Line(1, op, QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"))});
            ADD_FAILURE() << "no error raised";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, QStringLiteral("“文本名称”的值不能含有空字符（代码为 0 的字符）。"));
        }
    }
    // A number stands in the SQL without quotes, so nothing but a number may pass. "1 or 1=1" is
    // refused, and " 12.5 " is accepted with its blanks removed.
    const ConditionBuilder numbers({{QStringLiteral("数量"), QStringLiteral("Qty"), QueryFieldType::Number}});
    EXPECT_THROW(numbers.Sql({Line(0, Op::Greater, QStringLiteral("1 or 1=1"))}), Exception);
    EXPECT_EQ(numbers.Sql({Line(0, Op::Greater, QStringLiteral(" 12.5 "))}), QStringLiteral("(Qty > 12.5)"));
}

TEST(QueryDefinition, KnowsBothListsAndNothingElse) {
    ASSERT_NE(QueryDefinition::Find(QStringLiteral("HtText")), nullptr);
    // The name is found whatever its case. An unknown name gives null, so callers have to check
    // before they use the result.
    ASSERT_NE(QueryDefinition::Find(QStringLiteral("htmana")), nullptr);
    EXPECT_EQ(QueryDefinition::Find(QStringLiteral("Other")), nullptr);
    QStringList captions;
    for (const QueryField& f : QueryDefinition::Find(QStringLiteral("HtMana"))->Fields())
        captions.append(f.Caption);
    // The order matters as much as the captions, since condition lines refer to fields by
    // position: 类型 is 3, 经营方式 is 7 and 结算方式 is 8.
    EXPECT_EQ(captions, (QStringList{"合同号", "合同名称", "供应商编码", "类型", "编码", "名称", "备注", "经营方式",
                                     "结算方式"}));
}

// Runs the built conditions on a real database, once for each backend, because quoting and the
// escape clause of like must work in each of them.
class ConditionOnBackend : public BackendTest {
protected:
    QStringList Templates(const QList<ConditionLine>& lines) {
        const QString condition = ConditionBuilder(TextFields()).Sql(lines);
        // No lines give an empty condition, and then the word "where" has to go too. The sort
        // order makes the codes comparable as a list.
        return Db().Column(QStringLiteral("select TxtCode from tHtText ")
                           + (condition.isEmpty() ? QString() : QStringLiteral("where ") + condition)
                           + QStringLiteral(" order by TxtCode "));
    }
};

TEST_P(ConditionOnBackend, TemplateListSelectsExactlyWhatTheLinesSay) {
    InsertTemplates(Db(), SampleTemplates());
    struct Case {
        QList<ConditionLine> lines;
        QStringList codes;
    };
    // The sample rows contain the awkward characters themselves. "100%" finds only 03 and "_" only
    // 04, which would fail if they acted as wildcards. The last case would select every row if its
    // quotes ended the string, but it selects none.
    const QList<Case> cases{
        {{}, {"01", "02", "03", "04", "05"}},
        {{Line(1, Op::Equal, QStringLiteral("O'Brien 合同"))}, {"02"}},
        {{Line(1, Op::Contains, QStringLiteral("'"))}, {"02"}},
        {{Line(1, Op::Contains, QStringLiteral("100%"))}, {"03"}},
        {{Line(2, Op::Contains, QStringLiteral("_"))}, {"04"}},
        {{Line(1, Op::StartsWith, QStringLiteral("折扣"))}, {"03", "04"}},
        {{Line(2, Op::IsEmpty)}, {"05"}},
        {{Line(0, Op::Greater, QStringLiteral("03"))}, {"04", "05"}},
        {{Line(3, Op::Contains, QStringLiteral("第一"))}, {"01"}},
        {{Line(0, Op::Equal, QStringLiteral("01")), Line(0, Op::Equal, QStringLiteral("05"), Join::Or),
          Line(1, Op::Contains, QStringLiteral("合同"))},
         {"01", "05"}},
        {{Line(0, Op::Equal, QStringLiteral("x' or '1'='1"))}, {}},
    };
    // The SQL is added to the message, so a failure on one backend shows the statement that caused
    // it.
    for (const Case& c : cases)
        EXPECT_EQ(Templates(c.lines), c.codes) << ConditionBuilder(TextFields()).Sql(c.lines).toStdString();
}

TEST_P(ConditionOnBackend, ScopeListTakesTheConditionAfterItsJoin) {
    // Four items result: C1/D1 is a department (0), C1/B1 and C2/B1 are brands (2), and C3/K1 has
    // type 1. K1 gets no name row, and the terms '03' of C3 have no caption.
    for (const char* sql : {
             "insert into tHtContract(HtCode,HtName,DepCode,HtStatus,SupCode,JyMode,JsCode) "
             "values('C1','甲合同','01','0','S1','0','00')",
             "insert into tHtContract(HtCode,HtName,DepCode,HtStatus,SupCode,JyMode,JsCode) "
             "values('C2','乙合同','01','0','S2','1','01')",
             "insert into tBmDept(DepCode,DepName) values('D1','食品部')",
             "insert into tBmBrand(BrandCode,BrandName) values('B1','好牌')",
             "insert into tHtManaItem(ManaType,HtCode,ManaCode,Remark) values('0','C1','D1','')",
             "insert into tHtManaItem(ManaType,HtCode,ManaCode,Remark) values('2','C2','B1','')",
             "insert into tHtManaItem(ManaType,HtCode,ManaCode,Remark) values('2','C1','B1','')",
             // Terms without a caption.
             "insert into tHtContract(HtCode,HtName,DepCode,HtStatus,SupCode,JyMode,JsCode) "
             "values('C3','丙合同','01','0','S3','2','03')",
             "insert into tHtManaItem(ManaType,HtCode,ManaCode,Remark) values('1','C3','K1','')",
         })
        Db().Exec(QString::fromUtf8(sql));
    const QList<QueryField> fields = QueryDefinition::Find(QStringLiteral("HtMana"))->Fields();
    // Runs the list statement with the condition and returns each row as contract/item, in the
    // order of the query. C1/B1 is expected before C2/B1 although it was inserted later, so the
    // sorting is tested as well.
    auto scope = [&](const QList<ConditionLine>& lines) {
        const QStringList sql = ScopeStatements::List(ConditionBuilder(fields).Sql(lines), {});
        QStringList rows;
        TQuery query;
        // The query uses the database the rows were inserted into, so the statement runs on the
        // backend under test.
        query.SetDatabaseName(Db().Database().DatabaseName());
        query.SQL() = sql;
        query.Open();
        for (; !query.Eof(); query.Next())
            rows << query.FieldByName("HtCode").AsString() + QLatin1Char('/')
                        + query.FieldByName("ManaCode").AsString();
        return rows;
    };
    // An "or" must not escape the join condition.
    EXPECT_EQ(scope({Line(0, Op::Equal, QStringLiteral("C1")), Line(0, Op::Equal, QStringLiteral("C2"), Join::Or)}),
              (QStringList{"C1/D1", "C1/B1", "C2/B1"}));
    // Field 5 is the name shown for an item, which comes from the brand table here and from the
    // department table in the next line.
    EXPECT_EQ(scope({Line(5, Op::Equal, QStringLiteral("好牌"))}), (QStringList{"C1/B1", "C2/B1"}));
    EXPECT_EQ(scope({Line(5, Op::Contains, QStringLiteral("食品"))}), (QStringList{"C1/D1"}));
    EXPECT_EQ(scope({Line(1, Op::StartsWith, QStringLiteral("乙"))}), (QStringList{"C2/B1"}));
    EXPECT_EQ(scope({Line(7, Op::Equal, QStringLiteral("1")), Line(3, Op::Equal, QStringLiteral("2"))}),
              (QStringList{"C2/B1"}));
    // Only the contract code is searched: the 1 in D1 and B1 plays no part, or C2/B1 would appear
    // too.
    EXPECT_EQ(scope({Line(0, Op::Contains, QStringLiteral("1"))}), (QStringList{"C1/D1", "C1/B1"}));
    // Coded columns by the captions the list shows.
    EXPECT_EQ(scope({Line(3, Op::Equal, QStringLiteral("品牌"))}), (QStringList{"C1/B1", "C2/B1"}));
    // 部门 is type 0, so both brands and the item of type 1 remain.
    EXPECT_EQ(scope({Line(3, Op::NotEqual, QStringLiteral("部门"))}), (QStringList{"C1/B1", "C2/B1", "C3/K1"}));
    EXPECT_EQ(scope({Line(7, Op::Equal, QStringLiteral("代销"))}), (QStringList{"C2/B1"}));
    // 付款 stands for the codes 01, 02 and 04, and only C2 has one of them.
    EXPECT_EQ(scope({Line(8, Op::Contains, QStringLiteral("付款"))}), (QStringList{"C2/B1"}));
    // The terms 00 of C1 match 先款 and the mode 2 of C3 matches 联. Joined by "or", they give all
    // items of both contracts.
    EXPECT_EQ(
        scope({Line(8, Op::Contains, QStringLiteral("先款")), Line(7, Op::Contains, QStringLiteral("联"), Join::Or)}),
        (QStringList{"C1/D1", "C1/B1", "C3/K1"}));
    // The 03 of C3 is stored but has no caption, so the list shows nothing there and the condition
    // treats it as empty. The next line must select exactly the other three rows.
    EXPECT_EQ(scope({Line(8, Op::IsEmpty)}), (QStringList{"C3/K1"}));
    EXPECT_EQ(scope({Line(8, Op::NotEmpty)}), (QStringList{"C1/D1", "C1/B1", "C2/B1"}));
}

// Tests written with TEST_P do not run until they are instantiated for a set of parameters, here
// the backends.
NV_INSTANTIATE_BACKENDS(ConditionOnBackend);

}  // namespace
