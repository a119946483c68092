// Filters built from composed lines, applied by the data set itself.
#include "TestGrid.h"
#include "core/FilterBuilder.h"
#include "testkit/BackendDatabase.h"
#include "text/Exception.h"

#include <gtest/gtest.h>

namespace {

using Op = CompareOperator;

// RecordCount and the row numbers follow the active filter, so the codes returned are those of the
// rows that pass, in the data set's order.
QStringList Visible(TQuery& query) {
    QStringList codes;
    for (int r = 0; r < query.RecordCount(); ++r)
        codes << query.DisplayText(r, query.FieldByName("TxtCode").Index());
    return codes;
}

TEST(FilterBuilder, FiltersTheDataSetByTheLines) {
    BackendDatabase db(QStringLiteral("sqlite"));
    QList<TemplateRow> rows = SampleTemplates();
    // This name and the next share their first character, so a star taken as a wildcard would
    // match both. Their missing last values also count as empty in the last case.
    rows.append({QStringLiteral("06"), QStringLiteral("星*"), QString(), QString()});
    rows.append({QStringLiteral("07"), QStringLiteral("星星"), QString(), QString()});
    InsertTemplates(db, rows);
    TestGrid grid(db.Database().DatabaseName());
    // A line names its field by position in this list: 0 is TxtCode, 1 is TxtName and 2 is ZyName.
    const FilterBuilder builder({QStringLiteral("TxtCode"), QStringLiteral("TxtName"), QStringLiteral("ZyName")});
    struct Case {
        QList<ConditionLine> lines;
        QStringList codes;
    };
    const QList<Case> cases{
        {{{ConditionJoin::And, 1, Op::Equal, QStringLiteral("O'Brien 合同")}}, {"02"}},
        {{{ConditionJoin::And, 1, Op::Equal, QStringLiteral("折扣100%")}}, {"03"}},
        // A star at the end is part of the value, not a prefix match.
        {{{ConditionJoin::And, 1, Op::Equal, QStringLiteral("星*")}}, {"06"}},
        {{{ConditionJoin::And, 1, Op::StartsWith, QStringLiteral("星")}}, {"06", "07"}},
        {{{ConditionJoin::And, 1, Op::StartsWith, QStringLiteral("折扣")},
          {ConditionJoin::And, 0, Op::NotEqual, QStringLiteral("03")}},
         {"04"}},
        {{{ConditionJoin::And, 0, Op::Less, QStringLiteral("02")},
          {ConditionJoin::Or, 2, Op::Equal, QStringLiteral("a_b")}},
         {"01", "04"}},
        {{{ConditionJoin::And, 2, Op::IsEmpty, {}}}, {"05", "06", "07"}},
    };
    // One grid serves all cases; each filter replaces the one before. In the case with Or, the
    // code below 02 gives 01 and the value a_b gives 04.
    for (const Case& c : cases) {
        const QString filter = builder.Filter(c.lines);
        grid.Query().SetFilter(filter);
        grid.Query().SetFiltered(true);
        EXPECT_EQ(Visible(grid.Query()), c.codes) << filter.toStdString();
    }
    // Contains is refused with an exception instead of being turned into a filter that means
    // something else.
    EXPECT_THROW(builder.Filter({{ConditionJoin::And, 0, Op::Contains, QStringLiteral("x")}}), Exception);
    try {
        // A try block is used because the message is compared as well; the failure line is reached
        // only when nothing is thrown.
        builder.Filter({{ConditionJoin::And, 1, Op::Equal, QStringLiteral("星") + QChar(u'\0')}});
        ADD_FAILURE() << "a NUL would cut the answer where it crosses to the module";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("过滤的值不能含有空字符（代码为 0 的字符）。"));
    }
}

}  // namespace
