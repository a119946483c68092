// Filters and locates compare text fields on their stored UTF-8 bytes where the bytes can tell;
// every answer must be the one the decoded text gives.
#include "testkit/BackendDatabase.h"

#include "db/DbResult.h"
#include "db/FilterExpression.h"
#include "db/TQuery.h"
#include "db/Utf8Key.h"

#include <optional>
#include <vector>

namespace {

// Kept as a result keeps them, so the text is what the dataset reads.
QString Decoded(const QByteArray& bytes) {
    // Builds a result of one column and one row. The length is passed explicitly, so malformed
    // bytes go in just as they are, and EndRow completes the row before it is read.
    DbResult result({DbColumn{QStringLiteral("V")}});
    result.AddCell(0, bytes.constData(), std::size_t(bytes.size()));
    result.EndRow();
    return result.Text(0, 0);
}

// QString::compare promises only the sign of its result, while the key's Compare is checked
// against exactly -1, 0 or 1.
int Sign(int order) { return order < 0 ? -1 : (order > 0 ? 1 : 0); }

TEST(Utf8Key, EveryAnswerOnBytesIsTheAnswerOnText) {
    // Besides plain and Chinese text, these hold sequences that are not valid UTF-8: a stray byte,
    // a cut-off character, an encoded surrogate and an overlong zero. Another cell starts with a
    // byte order mark, and its literal is split before A01 because the hex escape would otherwise
    // swallow those characters as further digits.
    const QList<QByteArray> cells{
        "",
        "A01",
        "a01",
        "A0",
        "A011",
        "apple",
        "APPLE",
        "苹果",
        "苹果A",
        "苹",
        "A\xe8\x8b\xb9",
        "\U00020000",
        "\uFF21",
        "\u212A",
        "k",
        "K",
        "\xff",
        "A\xc3",
        "\xef\xbb\xbf"
        "A01",
        "\xed\xa0\x80",
        "\xc0\x80",
    };
    // Null and empty strings are both here, since Qt can tell them apart. U+FFFD is what malformed
    // bytes decode to, so it can equal a cell whose bytes differ from its own, and the lone
    // surrogate has no valid UTF-8 form at all.
    const QStringList values{
        QString(),
        QStringLiteral(""),
        QStringLiteral("A01"),
        QStringLiteral("a"),
        QStringLiteral("A"),
        QStringLiteral("apple"),
        QStringLiteral("苹果"),
        QStringLiteral("苹"),
        QString::fromUtf8("\U00020000"),
        QString::fromUtf8("\uFF21"),
        QStringLiteral("k"),
        QString(QChar(0xFFFD)),
        QString(QChar(0xFEFF)) + "A01",
        QString(QChar(0xD800)),
    };
    int decidedOnBytes = 0;
    for (const QByteArray& cell : cells) {
        // The expected answers come from this decoded text, so the key is measured against what a
        // user of the dataset would read.
        const QString text = Decoded(cell);
        const std::string_view bytes(cell.constData(), std::size_t(cell.size()));
        for (const QString& value : values) {
            SCOPED_TRACE(cell.toHex().toStdString() + " / " + value.toStdString());
            const Utf8Key key(value);
            const auto check = [&](auto answer, auto expected) {
                // Tests whether there is an answer, not whether the answer is true: false still
                // counts as decided and is compared. An empty optional means the bytes could not
                // tell, which is allowed here and only leaves the counter unchanged.
                if (answer) {
                    ++decidedOnBytes;
                    EXPECT_EQ(*answer, expected);
                }
            };
            check(key.Equals(bytes), text == value);
            check(key.StartsWith(bytes), text.startsWith(value));
            check(key.Compare(bytes), Sign(text.compare(value)));
            check(key.EqualsIgnoringCase(bytes), text.compare(value, Qt::CaseInsensitive) == 0);
            check(key.StartsWithIgnoringCase(bytes), text.startsWith(value, Qt::CaseInsensitive));
        }
    }
    // The common cases are decided on bytes, and the cases where bytes and text differ are not.
    EXPECT_GT(decidedOnBytes, 200);
    const auto at = [](const char* utf8) { return std::string_view(utf8); };
    EXPECT_EQ(Utf8Key(QStringLiteral("A01")).Equals(at("A01")), true);
    EXPECT_EQ(Utf8Key(QStringLiteral("苹果")).Equals(at("A01")), false);
    EXPECT_EQ(Utf8Key(QStringLiteral("Ap")).StartsWith(at("Apple")), true);
    // The sign places the cell against the key, not the other way round: the cell A sorts before
    // the key B, hence -1.
    EXPECT_EQ(Utf8Key(QStringLiteral("B")).Compare(at("A")), -1);
    EXPECT_EQ(Utf8Key(QStringLiteral("ap")).StartsWithIgnoringCase(at("APPLE")), true);
    // Case folding turns the Kelvin sign into k, although one takes three bytes and the other a
    // single byte, so a mismatch in bytes proves nothing here.
    EXPECT_EQ(Utf8Key(QStringLiteral("k")).EqualsIgnoringCase(at("\u212A")), std::nullopt);
    // The two orders disagree. In UTF-16 the cell starts with the surrogate D840, below FF21, but
    // in UTF-8 it starts with F0, above the EF of the key.
    EXPECT_EQ(Utf8Key(QString::fromUtf8("\uFF21")).Compare(at("\U00020000")), std::nullopt);
    // The byte FF decodes to U+FFFD and so equals the key as text, though the bytes differ.
    EXPECT_EQ(Utf8Key(QString(QChar(0xFFFD))).Equals(at("\xff")), std::nullopt);
    EXPECT_EQ(Utf8Key(QString()).StartsWith(at("")), std::nullopt);
}

// Rows of every kind of text, filtered and located on bytes, against the same filter evaluated on
// the decoded text and against QString's own comparisons.
class Utf8CompareTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        // R06 holds an empty name, while R07 leaves the column out of its insert, so filters can
        // be checked on both. R10 starts with the Kelvin sign and stands before the plain KIWI of
        // R11, which lets a locate without case show whether the sign was folded.
        const QList<QPair<QString, std::optional<QString>>> rows{
            {"R01", QStringLiteral("Apple")},
            {"R02", QStringLiteral("apple")},
            {"R03", QStringLiteral("苹果")},
            {"R04", QStringLiteral("苹果Apple")},
            {"R05", QStringLiteral("Apple苹果")},
            {"R06", QString()},
            {"R07", std::nullopt},
            {"R08", QString::fromUtf8("\U00020000字")},
            {"R09", QString::fromUtf8("\uFF21")},
            {"R10", QString::fromUtf8("\u212Aiwi")},
            {"R11", QStringLiteral("KIWI")},
            {"R12", QStringLiteral("苹")},
        };
        for (const auto& [code, name] : rows) {
            if (name)
                Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('%1','%2')").arg(code, *name));
            else
                Db().Exec(QStringLiteral("insert into tHtText(TxtCode) values('%1')").arg(code));
        }
        query.SetDatabaseName(Db().AliasName());
        query.SQL() = QStringList{QStringLiteral("select TxtCode, TxtName from tHtText order by TxtCode")};
        query.Open();
        // Names and nulls are read back from the dataset instead of copied from the list above, so
        // the expectations rest on what was really stored. This happens before a filter is set,
        // and the order by TxtCode makes the list index equal to the row number: R01 is 0 and R12
        // is 11.
        for (query.First(); !query.Eof(); query.Next()) {
            codes.append(query.FieldByName(QStringLiteral("TxtCode")).AsString());
            names.append(query.FieldByName(QStringLiteral("TxtName")).AsString());
            nulls.append(query.FieldByName(QStringLiteral("TxtName")).IsNull());
        }
    }
    QStringList Visible() const {
        QStringList visible;
        for (int row = 0; row < query.RecordCount(); ++row)
            visible.append(query.DisplayText(row, 0));
        return visible;
    }
    // The filter on the decoded text of each row.
    QStringList OnText(const QString& expression) const {
        // The position in this name list is the field number handed to the two callbacks below: 0
        // asks for the code and 1 for the name, the only one reported as null.
        const FilterExpression filter(expression, {QStringLiteral("TxtCode"), QStringLiteral("TxtName")},
                                      {false, false});
        QStringList matched;
        for (int i = 0; i < codes.size(); ++i)
            if (filter.Matches([&](int field) { return field == 0 ? codes[i] : names[i]; },
                               [&](int field) { return field == 1 && nulls[i]; }))
                matched.append(codes[i]);
        return matched;
    }

    TQuery query;
    // Run parallel to nulls, with one entry for each row in TxtCode order.
    QStringList codes, names;
    QList<bool> nulls;
};

TEST_P(Utf8CompareTest, FiltersOnBytesAnswerAsOnText) {
    ASSERT_EQ(codes.size(), 12);
    const QString fullwidthA = QString::fromUtf8("\uFF21"), beyondBmp = QString::fromUtf8("\U00020000");
    // A trailing * asks for a prefix, and a null name compares as an empty one, so R06 and R07
    // appear together. Order goes by UTF-16 units with case kept: Apple (0041) sorts below apple
    // (0061), and 苹 is below 苹果 because it is the shorter prefix. In the last case R10 stays
    // visible, since the Kelvin sign is not K when case counts.
    const struct {
        QString expression;
        QStringList codes;
    } cases[] = {
        {"TxtName = 'Apple'", {"R01"}},
        {"TxtName = '苹果'", {"R03"}},
        {"TxtName <> '苹果'", {"R01", "R02", "R04", "R05", "R06", "R07", "R08", "R09", "R10", "R11", "R12"}},
        {"TxtName = ''", {"R06", "R07"}},
        {"TxtName = 'Apple*'", {"R01", "R05"}},
        {"TxtName = '苹*'", {"R03", "R04", "R12"}},
        {"TxtName <> '苹*'", {"R01", "R02", "R05", "R06", "R07", "R08", "R09", "R10", "R11"}},
        {"TxtName < 'apple'", {"R01", "R05", "R06", "R07", "R11"}},
        {"TxtName >= '苹果'", {"R03", "R04", "R08", "R09"}},
        // UTF-16 order: a character beyond the BMP sorts below U+FF21, by code point it is above.
        {QStringLiteral("TxtName > '%1'").arg(fullwidthA), {}},
        {QStringLiteral("TxtName < '%1'").arg(beyondBmp),
         {"R01", "R02", "R03", "R04", "R05", "R06", "R07", "R10", "R11", "R12"}},
        {"TxtName <= 'Apple苹果' and TxtCode > 'R02'", {"R05", "R06", "R07"}},
        {"not (TxtName = 'a*' or TxtName = 'K*')",
         {"R01", "R03", "R04", "R05", "R06", "R07", "R08", "R09", "R10", "R12"}},
    };
    // Stays on through the loop, so each new filter has to take effect on the open dataset.
    query.SetFiltered(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        query.SetFilter(c.expression);
        EXPECT_EQ(Visible(), c.codes);
        // The written lists pin the meaning of each expression, while this comparison ties the
        // dataset's answer to the same expression evaluated on decoded text.
        EXPECT_EQ(Visible(), OnText(c.expression));
    }
}

TEST_P(Utf8CompareTest, LocateOnBytesFindsWhatTextFinds) {
    using O = TLocateOption;
    const TLocateOptions optionSets[] = {
        {}, O::loCaseInsensitive, O::loPartialKey, O::loPartialKey | O::loCaseInsensitive};
    const QStringList values{"Apple",
                             "APPLE",
                             "apple",
                             "app",
                             "苹果",
                             "苹",
                             "苹果a",
                             "",
                             "kiwi",
                             "KI",
                             QString::fromUtf8("\u212Aiwi"),
                             QString::fromUtf8("\U00020000"),
                             "Nothing"};
    for (const TLocateOptions options : optionSets) {
        const Qt::CaseSensitivity cs = options.testFlag(O::loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (const QString& value : values) {
            SCOPED_TRACE(value.toStdString() + " options " + std::to_string(options.toInt()));
            int expected = -1;
            // Stops at the first matching row, which is the one Locate must choose: apple gives
            // row 1 with case and row 0 without. An empty value gives row 0 as a partial key,
            // because each text starts with it, but row 5, the empty R06, as a whole one.
            for (int i = 0; i < names.size() && expected < 0; ++i)
                if (options.testFlag(O::loPartialKey) ? names[i].startsWith(value, cs)
                                                      : names[i].compare(value, cs) == 0)
                    expected = i;
            // Starts from row 11, so a hit further up shows that the search covers rows before the
            // cursor, and a miss can be checked to leave the cursor where it was.
            query.Last();
            EXPECT_EQ(query.Locate(QStringLiteral("TxtName"), value, options), expected >= 0);
            EXPECT_EQ(query.CurrentRow(), expected >= 0 ? expected : codes.size() - 1);
        }
    }
    // R10 comes before R11, so a search that failed to fold the Kelvin sign would stop at R11
    // instead.
    EXPECT_TRUE(query.Locate(QStringLiteral("TxtName"), QStringLiteral("KIWI"), O::loCaseInsensitive));
    EXPECT_EQ(query.FieldByName(QStringLiteral("TxtCode")).AsString(), QStringLiteral("R10"));
}

// Covers values that no longer match the bytes fetched, or never had any: a row edited in the
// dataset and a field computed by a handler.
TEST_P(Utf8CompareTest, ChangedRowsAndCalculatedFieldsAreComparedAsText) {
    query.First();
    query.Edit();
    query.FieldByName(QStringLiteral("TxtName")).SetAsString(QStringLiteral("Pear"));
    query.Post();
    query.SetFilter(QStringLiteral("TxtName = 'Pear' or TxtName = 'Apple'"));
    query.SetFiltered(true);
    EXPECT_EQ(Visible(), QStringList{"R01"});
    // Lets the locates below search all twelve rows, not just the one the filter left.
    query.SetFiltered(false);
    query.Last();
    EXPECT_TRUE(query.Locate(QStringLiteral("TxtName"), QStringLiteral("pear"), TLocateOption::loCaseInsensitive));
    EXPECT_EQ(query.CurrentRow(), 0);
    // R01 was the only row whose whole name was Apple, so a miss shows that the text from before
    // the edit is no longer compared.
    EXPECT_FALSE(query.Locate(QStringLiteral("TxtName"), QStringLiteral("Apple"), {}));

    TQuery calculated;
    calculated.SetDatabaseName(Db().AliasName());
    calculated.SQL() = QStringList{QStringLiteral("select TxtCode, TxtName from tHtText order by TxtCode")};
    // Added first so that column 0 is the code, which DisplayText(row, 0) reads below.
    calculated.AddField(QStringLiteral("TxtCode"), TFieldKind::fkData, 4);
    calculated.AddField(QStringLiteral("TxtName"), TFieldKind::fkData, 20);
    calculated.AddField(QStringLiteral("Caption"), TFieldKind::fkCalculated, 30);
    // Set before Open so that it is in place when rows are read. It wraps the name in brackets: 苹果
    // becomes [苹果], which is why the filter and the locate below include the opening bracket.
    calculated.OnCalcFields = [](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("Caption"))
            .SetAsString(QStringLiteral("[%1]").arg(ds->FieldByName(QStringLiteral("TxtName")).AsString()));
    };
    calculated.Open();
    calculated.SetFilter(QStringLiteral("Caption = '[苹*'"));
    calculated.SetFiltered(true);
    QStringList visible;
    for (int row = 0; row < calculated.RecordCount(); ++row)
        visible.append(calculated.DisplayText(row, 0));
    EXPECT_EQ(visible, (QStringList{"R03", "R04", "R12"}));
    // Needed for the next step, because R10 is not among the three rows the filter shows.
    calculated.SetFiltered(false);
    // Text folds the Kelvin sign of R10 onto k.
    EXPECT_TRUE(
        calculated.Locate(QStringLiteral("Caption"), QStringLiteral("[kiwi]"), TLocateOption::loCaseInsensitive));
    EXPECT_EQ(calculated.FieldByName(QStringLiteral("TxtCode")).AsString(), QStringLiteral("R10"));
}

NV_INSTANTIATE_BACKENDS(Utf8CompareTest);

}  // namespace
