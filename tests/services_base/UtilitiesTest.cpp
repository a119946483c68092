/*
 * Checks the text helpers for splitting at a separator, with a table of cases, and for writing
 * dates and times in a fixed form.
 */
#include "services/Utilities.h"

#include <gtest/gtest.h>

TEST(Utilities, SplitByChar) {
    const struct {
        const char16_t* s;
        char16_t sep;
        char16_t side;
        const char16_t* result;
    } cases[] = {
        {u"0-部门", u'-', u'L', u"0"},  {u"0-部门", u'-', u'R', u"部门"}, {u"a|b|c", u'|', u'L', u"a"},
        {u"a|b|c", u'|', u'R', u"b|c"}, {u"a|b|c", u'|', u'l', u"a"},     {u"a|b|c", u'|', u'r', u"b|c"},
        {u"|abc", u'|', u'L', u""},     {u"|abc", u'|', u'R', u"abc"},    {u"abc|", u'|', u'L', u"abc"},
        {u"abc|", u'|', u'R', u""},     {u"abc", u'|', u'L', u"abc"},     {u"abc", u'|', u'R', u"abc"},
        {u"a|b", u'|', u'X', u"a|b"},   {u"a|b", u'|', u' ', u"a|b"},     {u"", u'|', u'L', u""},
        {u"", u'|', u'R', u""},         {u"", u'|', u'Q', u""},
    };
    // The cut is at the first separator, so the right side of "a|b|c" is "b|c". A text without the
    // separator comes back whole for either side, and so does any text when the side is neither L
    // nor R in upper or lower case.
    for (const auto& c : cases) {
        EXPECT_EQ(SplitByChar(QString::fromUtf16(c.s), QChar(c.sep), QChar(c.side)), QString::fromUtf16(c.result))
            << QString::fromUtf16(c.s).toStdString() << " side " << char(c.side);
    }
}

TEST(Utilities, DateAndTimeTexts) {
    // One-digit months, days, hours and minutes show that zeros are filled in; the evening value
    // shows the 24-hour clock.
    const QDateTime morning(QDate(2003, 1, 1), QTime(9, 5, 0));
    EXPECT_EQ(FormatDateStr(morning), QStringLiteral("2003-01-01"));
    EXPECT_EQ(FormatTimeStr(morning), QStringLiteral("09:05:00"));
    const QDateTime evening(QDate(2024, 12, 31), QTime(23, 59, 7));
    EXPECT_EQ(FormatDateStr(evening), QStringLiteral("2024-12-31"));
    EXPECT_EQ(FormatTimeStr(evening), QStringLiteral("23:59:07"));
}
