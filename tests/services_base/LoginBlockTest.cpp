/*
 * Checks how the login block, a file of fixed layout mapped into memory, is opened, read and
 * closed. The fixture plays the host and writes bytes into the file; OpenLoginBlock() maps that
 * file or creates an empty one, and the field functions decode GBK text from the mapping at each
 * call. The mapping is state shared by the whole process, so it must be closed between tests. A
 * failed open raises an exception with one of two texts, one for the open step and one for the
 * mapping step, and the tests tell the causes apart by them.
 */
#include "services/LoginBlock.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/ScopedPlatformId.h"
#include "text/Exception.h"
#include "win/LoginBlockLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LoginBlockTest : public ::testing::Test {
protected:
    // An open block keeps its first mapping even when OpenLoginBlock() is called again, so without
    // this the next test would read the file of this one.
    void TearDown() override { CloseLoginBlock(); }

    static QStringList allFields() {
        return {DbPassword(), DbAlias(), OperatorCode(), OperatorName(), RightsUserCode(), InputMethodName()};
    }

    // The message OpenLoginBlock raises, or an empty text when it opens.
    static QString openError() {
        try {
            OpenLoginBlock();
        } catch (const Exception& e) {
            return e.Message;
        }
        return {};
    }

    LoginBlockFixture block;
};

// All six values differ, so two fields that were swapped would show. The leading zeros prove that
// codes stay text, and the Chinese names exercise the GBK decoding.
const LoginFields kSample{QStringLiteral("secret"), QStringLiteral("nivoral"), QStringLiteral("0012"),
                          QStringLiteral("张三"),   QStringLiteral("0099"),    QStringLiteral("微软拼音")};

}  // namespace

TEST_F(LoginBlockTest, WithoutAHostTheModuleCreatesAnEmptyBlock) {
    ASSERT_TRUE(OpenLoginBlock());
    EXPECT_TRUE(LoginBlockCreated());
    for (const QString& value : allFields())
        EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(LoginBlockLayout::ReadStatusWord(LoginBlock()), 0);
    // The whole file is compared, so its length counts as well as its bytes.
    EXPECT_EQ(block.Contents(), QByteArray(LoginBlockLayout::Size, '\0'));
}

TEST_F(LoginBlockTest, ReadsTheHostsFieldsAndLeavesTheStatusWordAlone) {
    block.Write(kSample);
    // Four different non-zero bytes make any write to the status word visible. The copy for the
    // comparison is taken after this patch and before the open.
    block.Patch(LoginBlockLayout::StatusWordOffset, QByteArray("\x01\x02\x03\x04", 4));
    const QByteArray before = block.Contents();
    ASSERT_TRUE(OpenLoginBlock());
    EXPECT_FALSE(LoginBlockCreated());
    EXPECT_EQ(allFields(), (QStringList{kSample.dbPassword, kSample.dbAlias, kSample.operatorCode, kSample.operatorName,
                                        kSample.rightsUserCode, kSample.inputMethodName}));
    EXPECT_EQ(block.Contents(), before);
}

TEST_F(LoginBlockTest, NulAndSpacePaddingReadTheSame) {
    block.Write(kSample, '\0');
    ASSERT_TRUE(OpenLoginBlock());
    const QStringList nulPadded = allFields();
    // The block is rewritten while it is still open, so the second read sees the space padding
    // through the mapping made earlier.
    block.Write(kSample, ' ');
    EXPECT_EQ(allFields(), nulPadded);
    EXPECT_EQ(DbAlias(), QStringLiteral("nivoral"));
}

TEST_F(LoginBlockTest, BlanksAndControlCharactersAreTrimmedOnBothEndsOnly) {
    block.Write({});
    // The spaces, the tab and the \x01 in front go, as do the line-end characters behind, while
    // the space inside "nv main" stays.
    block.Patch(LoginBlockLayout::DbAlias.offset, QByteArrayLiteral("  \t\x01nv main\r\n"));
    // The length of 6 is one space, two GBK characters of two bytes each, and one space.
    block.Patch(LoginBlockLayout::OperatorName.offset, QByteArray(" \xD5\xC5\xC8\xFD ", 6));
    ASSERT_TRUE(OpenLoginBlock());
    EXPECT_EQ(DbAlias(), QStringLiteral("nv main"));
    EXPECT_EQ(OperatorName(), QStringLiteral("张三"));
}

TEST_F(LoginBlockTest, AValueOfFullWidthIsUsedWhole) {
    // A full field has no room for a terminator, so its end must come from the field width. The
    // width counts bytes, not characters: the four characters of 欧阳明月 take eight bytes in GBK.
    const LoginFields full{QStringLiteral("0123456789"), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"),
                           QStringLiteral("OP0001"),     QStringLiteral("欧阳明月"),
                           QStringLiteral("RU0001"),     QStringLiteral("中文(简体)-微软拼音输入法 3")};
    block.Write(full);
    ASSERT_TRUE(OpenLoginBlock());
    EXPECT_EQ(DbPassword(), full.dbPassword);
    EXPECT_EQ(DbAlias(), full.dbAlias);
    EXPECT_EQ(OperatorCode(), full.operatorCode);
    EXPECT_EQ(OperatorName(), full.operatorName);
    EXPECT_EQ(RightsUserCode(), full.rightsUserCode);
    EXPECT_EQ(InputMethodName(), full.inputMethodName);
}

TEST_F(LoginBlockTest, AFieldDoesNotRunIntoItsNeighbour) {
    block.Write(kSample);
    // OperatorCode is followed directly by OperatorName: no terminator between them.
    block.WriteField(LoginBlockLayout::OperatorCode, QStringLiteral("ABCDEF"));
    // Both fields are now full. A read that went on to the next NUL would return "ABCDEFGHIJKLMN"
    // or more for OperatorCode.
    block.WriteField(LoginBlockLayout::OperatorName, QStringLiteral("GHIJKLMN"));
    ASSERT_TRUE(OpenLoginBlock());
    EXPECT_EQ(OperatorCode(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(OperatorName(), QStringLiteral("GHIJKLMN"));
}

TEST_F(LoginBlockTest, AChangeByTheHostShowsInTheNextRead) {
    block.Write(kSample);
    ASSERT_TRUE(OpenLoginBlock());
    EXPECT_EQ(OperatorCode(), QStringLiteral("0012"));
    // Written after the open and read without another one, which proves that the field functions
    // keep no copy of the value.
    block.WriteField(LoginBlockLayout::OperatorCode, QStringLiteral("0345"));
    EXPECT_EQ(OperatorCode(), QStringLiteral("0345"));
}

TEST_F(LoginBlockTest, InvalidGbkBytesReadAsReplacementCharacters) {
    block.Write({});
    // The literal is split after \xFF because a and b are hex digits and would otherwise be taken
    // into the escape. The first bad byte must not swallow the "a" behind it: four bytes in, four
    // characters out.
    block.Patch(LoginBlockLayout::OperatorName.offset, QByteArray("\xFF"
                                                                  "ab\xFF",
                                                                  4));
    ASSERT_TRUE(OpenLoginBlock());
    EXPECT_EQ(OperatorName(), QStringLiteral("\uFFFDab\uFFFD"));
}

TEST_F(LoginBlockTest, OpenAndCloseRunOnce) {
    ASSERT_TRUE(OpenLoginBlock());
    char* view = LoginBlock();
    // The view stays the one mapped first, even when the file is gone meanwhile.
    ASSERT_TRUE(QFile::remove(block.FilePath()));
    // A second open must return at once. If it went to the file again, it would find none and map
    // a new one at another view.
    EXPECT_TRUE(OpenLoginBlock());
    EXPECT_EQ(LoginBlock(), view);
    CloseLoginBlock();
    EXPECT_EQ(LoginBlock(), nullptr);
    // Reading a field with no block open gives an empty text and does not touch the null view.
    EXPECT_TRUE(DbAlias().isEmpty());
    CloseLoginBlock();
    EXPECT_EQ(LoginBlock(), nullptr);
}

TEST_F(LoginBlockTest, AShortSectionCannotBeMapped) {
    // 200 bytes are fewer than the layout needs. The file opens, so the failure belongs to the
    // mapping step; reading a mapping past the end of its file would crash the process.
    block.WriteFile(QByteArray(200, ' '));
    EXPECT_EQ(openError(), QStringLiteral("Error Mapping the memory file"));
    EXPECT_EQ(LoginBlock(), nullptr);
}

TEST_F(LoginBlockTest, ASectionThatIsNoFileCannotBeMapped) {
    // A fifo can be opened but has no contents to map, hence the mapping text and not the opening
    // one.
    ASSERT_EQ(mkfifo(QFile::encodeName(block.FilePath()).constData(), 0600), 0);
    EXPECT_EQ(openError(), QStringLiteral("Error Mapping the memory file"));
}

TEST_F(LoginBlockTest, ASectionThatCannotBeOpenedIsReported) {
    // A directory under the section's name makes the open itself fail, which gives the other text.
    ASSERT_TRUE(QDir(block.Directory()).mkdir(QLatin1String(LoginBlockLayout::SectionName)));
    EXPECT_EQ(openError(), QStringLiteral("Error creating or open memory mapped file"));
    EXPECT_EQ(LoginBlock(), nullptr);
}

// What another local user could plant or read is not taken for the host's block.
TEST_F(LoginBlockTest, ABlockThatIsNotTheUsersPrivateFileIsNotRead) {
    // Each case first writes a valid block and then changes a single property of the file, so the
    // refusal can only come from that property.
    struct Case {
        const char* name;
        void (*plant)(LoginBlockFixture& block, const QString& elsewhere);
    } cases[] = {
        {"open to all",
         [](LoginBlockFixture& block, const QString&) {
             block.Write(kSample);
             ASSERT_EQ(chmod(QFile::encodeName(block.FilePath()).constData(), 0666), 0);
         }},
        {"another user's",
         [](LoginBlockFixture& block, const QString&) {
             block.Write(kSample);
             ASSERT_EQ(chown(QFile::encodeName(block.FilePath()).constData(), 65534, 65534), 0);
         }},
        {"a link",
         [](LoginBlockFixture& block, const QString& elsewhere) {
             block.Write(kSample);
             // The contents stay intact and reachable through the link; only the entry at the
             // expected path is no longer a regular file.
             ASSERT_TRUE(QFile::rename(block.FilePath(), elsewhere));
             ASSERT_TRUE(QFile::link(elsewhere, block.FilePath()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Giving a file to another owner needs root, so the case is left out for other users. The
        // QByteArray makes this a comparison of text and not of pointers.
        if (QByteArray(c.name) == "another user's" && geteuid() != 0)
            continue;
        LoginBlockFixture planted;
        QTemporaryDir dir;
        c.plant(planted, dir.filePath(QStringLiteral("block")));
        EXPECT_EQ(openError(), QStringLiteral("Error creating or open memory mapped file"));
        EXPECT_EQ(LoginBlock(), nullptr);
        // The planted block holds a password, so an empty text shows that none of it was read.
        EXPECT_TRUE(DbPassword().isEmpty());
    }
}

TEST_F(LoginBlockTest, ARuntimeDirectoryOthersMayReachIsNotUsed) {
    // Mode 0755 lets other users enter the directory. The refusal must come before the file is
    // created, which the check for its absence confirms.
    ASSERT_EQ(chmod(QFile::encodeName(block.Directory()).constData(), 0755), 0);
    EXPECT_EQ(openError(), QStringLiteral("Error creating or open memory mapped file"));
    EXPECT_FALSE(QFile::exists(block.FilePath()));
    chmod(QFile::encodeName(block.Directory()).constData(), 0700);
}

TEST_F(LoginBlockTest, AnotherPlatformCreatesNoSection) {
    // The changed platform id lasts until the end of the test. It matters only when the section
    // has to be created; the next test writes the file first and opens it under the same id.
    ScopedPlatformId other(3);
    EXPECT_EQ(openError(), QStringLiteral("Error creating or open memory mapped file"));
    EXPECT_FALSE(QFile::exists(block.FilePath()));
}

TEST_F(LoginBlockTest, AnotherPlatformStillOpensTheHostsSection) {
    block.Write(kSample);
    ScopedPlatformId other(3);
    ASSERT_TRUE(OpenLoginBlock());
    EXPECT_EQ(DbAlias(), kSample.dbAlias);
}
