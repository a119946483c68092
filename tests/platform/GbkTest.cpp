#include "text/Gbk.h"

#include <gtest/gtest.h>

TEST(Gbk, RoundTripsChineseAndAscii) {
    const QString text = QStringLiteral("合同范本 HT01");
    const QByteArray bytes = Gbk::encode(text);
    EXPECT_EQ(bytes, QByteArray("\xBA\xCF\xCD\xAC\xB7\xB6\xB1\xBE HT01"));
    EXPECT_EQ(Gbk::decode(bytes), text);
    EXPECT_EQ(Gbk::byteLength(text), bytes.size());
}

TEST(Gbk, InvalidBytesDecodeAsReplacementCharacters) {
    const QString r(QChar(0xFFFD));
    const struct {
        QByteArray in;
        QString out;
    } cases[] = {
        {QByteArray("\xFF"), r},
        {QByteArray("A\xFF"
                    "B"),
         QStringLiteral("A") + r + QStringLiteral("B")},
        // Code page 936 keeps the euro sign in the single byte 0x80.
        {QByteArray("\x80"), QStringLiteral("\u20AC")},
        // A lead byte cut off at the end of the field.
        {QByteArray("ab\xBA"), QStringLiteral("ab") + r},
        // A lead byte followed by a byte that cannot trail it: only the lead is lost.
        {QByteArray("\xBA\x20"
                    "x"),
         r + QStringLiteral(" x")},
        {QByteArray("\xBA\xCF\xFF\xCD\xAC"), QStringLiteral("合") + r + QStringLiteral("同")},
        {QByteArray(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gbk::decode(c.in), c.out) << c.in.toHex().constData();
}

TEST(Gbk, AnyByteSequenceDecodesWithoutFailing) {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; j += 17)
            all.append(static_cast<char>(i)).append(static_cast<char>(j));
    const QString text = Gbk::decode(all);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_LE(text.size(), all.size());
}

TEST(Gbk, CharactersOutsideGbkEncodeAsQuestionMarks) {
    EXPECT_EQ(Gbk::encode(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
}

TEST(Gbk, TruncationNeverSplitsACharacter) {
    const QString text = QStringLiteral("合同AB");
    EXPECT_EQ(Gbk::truncateToBytes(text, 3), QStringLiteral("合"));
    EXPECT_EQ(Gbk::truncateToBytes(text, 4), QStringLiteral("合同"));
    EXPECT_EQ(Gbk::truncateToBytes(text, 5), QStringLiteral("合同A"));
    EXPECT_EQ(Gbk::truncateToBytes(text, 0), QString());
}
