// The host's side of the login block: one sign-in per block, a stale block wiped, a planted
// one refused, and every value either handed over as the module reads it back or refused.
#include "HostLogin.h"

#include "testkit/LoginBlockFixture.h"
#include "text/Exception.h"
#include "win/LoginBlockLayout.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rights code is the operator code with an R in front, so 0001 gives R0001 and the two cannot
// be mistaken for each other.
HostLogin Login(const QString& code, const QString& name, const QString& alias = QStringLiteral("DEMO")) {
    return {alias, QStringLiteral("db-pass"), code, name, QStringLiteral("R") + code, QStringLiteral("拼音")};
}

// The message the block raises, or an empty text when it was written.
QString Refusal(const HostLogin& login) {
    try {
        // The object lives only to the end of the try block. A successful call has therefore let
        // go of the block again before it returns, and leaves the file only if another host still
        // holds it.
        HostLoginBlock written(login);
    } catch (const Exception& e) {
        return e.Message;
    }
    return {};
}

// Asks the static check alone, so no block object is made and the answer does not depend on a
// block that is already there.
QString CheckRefusal(const HostLogin& login) {
    try {
        HostLoginBlock::Check(login);
    } catch (const Exception& e) {
        return e.Message;
    }
    return {};
}

class HostLoginBlockTest : public ::testing::Test {
protected:
    // Reads the file anew on each call, so it shows what the block holds at that moment.
    QString Field(LoginBlockLayout::Field field) const {
        return LoginBlockLayout::ReadField(block.Contents().constData(), field);
    }
    LoginBlockFixture block;
};

// Hosts in one process stand for hosts in two: each block object holds the file on its own descriptor.
TEST_F(HostLoginBlockTest, AnotherOperatorIsRefusedWithoutAChangeAndTheSameOneSharesTheBlock) {
    // Held by pointer so that the test can end the first host at a chosen point with reset().
    auto visitor = std::make_unique<HostLoginBlock>(Login(QStringLiteral("0002"), QStringLiteral("访客")));
    const QByteArray written = block.Contents();
    ASSERT_EQ(Field(LoginBlockLayout::OperatorCode), QStringLiteral("0002"));

    const QString refused = Refusal(Login(QStringLiteral("0001"), QStringLiteral("管理员")));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("另一个合同程序已以操作员“0002”登录数据库“DEMO”")))
        << refused.toStdString();
    // Code and name match the running host here and only the alias differs, so a match needs the
    // database as well as the operator.
    EXPECT_FALSE(Refusal(Login(QStringLiteral("0002"), QStringLiteral("访客"), QStringLiteral("SHOP"))).isEmpty())
        << "the same operator on another database is another sign-in";
    EXPECT_EQ(block.Contents(), written);

    // The second host comes and goes within this call while the first is alive. Its going must not
    // remove the file, which the checks below confirm.
    EXPECT_EQ(Refusal(Login(QStringLiteral("0002"), QStringLiteral("访客"))), QString());
    EXPECT_EQ(block.Contents(), written) << "the second host of the operator shares the block as it is";
    EXPECT_TRUE(QFile::exists(block.FilePath())) << "the first host still holds it";

    visitor.reset();
    EXPECT_FALSE(QFile::exists(block.FilePath())) << "the last host takes it with it";
    // The operator refused above is accepted once the other host has gone.
    EXPECT_EQ(Refusal(Login(QStringLiteral("0001"), QStringLiteral("管理员"))), QString());
}

TEST_F(HostLoginBlockTest, AStaleBlockIsWipedBeforeUseAndGoesWithTheHost) {
    // Left by a host that was killed: its hold went with it, its password did not.
    block.WriteFile(QByteArray(LoginBlockLayout::Size + 20, 'S'));
    // The stale file is 20 bytes too long, filled with S, and names operator 0003. The new host
    // must shorten it and overwrite it, and must not take 0003 for an operator who is still signed
    // in.
    block.WriteField(LoginBlockLayout::OperatorCode, QStringLiteral("0003"));
    {
        HostLoginBlock host(Login(QStringLiteral("0001"), QStringLiteral("管理员")));
        const QByteArray now = block.Contents();
        // The size is asserted first because the reads below go to fixed offsets in these bytes.
        ASSERT_EQ(now.size(), LoginBlockLayout::Size);
        // Everything in front of the password field held S before, so a single byte left over from
        // the old content fails the comparison.
        EXPECT_EQ(now.left(LoginBlockLayout::DbPassword.offset), QByteArray(LoginBlockLayout::DbPassword.offset, '\0'));
        EXPECT_EQ(LoginBlockLayout::ReadStatusWord(now.constData()), 0);
        EXPECT_EQ(Field(LoginBlockLayout::OperatorCode), QStringLiteral("0001"));
        EXPECT_EQ(Field(LoginBlockLayout::DbPassword), QStringLiteral("db-pass"));
    }
    EXPECT_FALSE(QFile::exists(block.FilePath()));
}

TEST_F(HostLoginBlockTest, APlantedBlockOrAnOpenRuntimeDirectoryIsRefusedAndNothingIsWritten) {
    // Each case supplies a function that prepares the directory or file, and a piece of the text
    // the refusal must contain.
    struct Case {
        const char* name;
        void (*plant)(LoginBlockFixture& block, const QString& elsewhere);
        QString says;
    } cases[] = {
        {"a block open to all",
         [](LoginBlockFixture& block, const QString&) {
             block.WriteFile(QByteArray(LoginBlockLayout::Size, '\0'));
             // Mode 0666 lets every user read and write the file; the size and content are
             // otherwise acceptable, so the mode is what gets it refused.
             chmod(QFile::encodeName(block.FilePath()).constData(), 0666);
         },
         QStringLiteral("不是当前用户的私有文件")},
        {"another user's block",
         [](LoginBlockFixture& block, const QString&) {
             block.WriteFile(QByteArray(LoginBlockLayout::Size, '\0'));
             // A fatal assertion leaves only this lambda, so the loop below still goes on with the
             // case after a failure here.
             ASSERT_EQ(chown(QFile::encodeName(block.FilePath()).constData(), 65534, 65534), 0);
         },
         QStringLiteral("不是当前用户的私有文件")},
        {"a link to a file elsewhere",
         [](LoginBlockFixture& block, const QString& elsewhere) {
             // The target does not exist. Opening the link for writing with creation would make
             // the file elsewhere, which the loop checks for.
             ASSERT_TRUE(QFile::link(elsewhere, block.FilePath()));
         },
         QStringLiteral("不是当前用户的私有文件")},
        {"a runtime directory others may enter",
         [](LoginBlockFixture& block, const QString&) {
             // No block is planted here; the directory's mode alone must be enough for a refusal.
             chmod(QFile::encodeName(block.Directory()).constData(), 0755);
         },
         QStringLiteral("运行目录")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Giving a file to another user needs root, so this case is passed over for ordinary
        // users.
        if (QByteArray(c.name) == "another user's block" && geteuid() != 0)
            continue;
        // A new fixture for each case keeps a planted file or changed mode from reaching the next
        // one.
        LoginBlockFixture planted;
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(QStringLiteral("block"));
        c.plant(planted, elsewhere);
        // Taken after planting, so that the comparison below can show that the refusal left the
        // content as it was.
        const QByteArray before = planted.Contents();
        const QString refused = Refusal(Login(QStringLiteral("0001"), QStringLiteral("管理员")));
        EXPECT_TRUE(refused.contains(c.says)) << refused.toStdString();
        EXPECT_TRUE(refused.contains(QStringLiteral("请"))) << "it says what to do";
        // The message may be shown to the operator, so the database password from the login must
        // not appear in it.
        EXPECT_FALSE(refused.contains(QStringLiteral("db-pass")));
        EXPECT_EQ(planted.Contents(), before) << "nothing was written into it";
        EXPECT_FALSE(QFile::exists(elsewhere)) << "a link is not followed";
        // Restores owner-only access, which the last case takes away, before the fixture goes.
        chmod(QFile::encodeName(planted.Directory()).constData(), 0700);
    }
}

TEST(HostLoginBlockCheckTest, AValueTheModuleWouldReadOtherwiseIsRefusedInChinese) {
    // The limit is in GBK bytes, not characters. Eleven ASCII digits take 11 bytes, one over the
    // ten allowed; six Chinese characters take two bytes each, 12 in all. The tab lies inside its
    // password, yet it is refused with the same opening words as a blank at either end.
    struct Case {
        const char* name;
        QString password;
        QString alias;
        QString says;
    } cases[] = {
        {"password outside GBK", QStringLiteral("pw\U0001F600"), QStringLiteral("DEMO"),
         QStringLiteral("数据库密码含有 GBK 字符集以外的字符“\U0001F600”")},
        {"password ending in a blank", QStringLiteral("secret "), QStringLiteral("DEMO"),
         QStringLiteral("数据库密码的首尾不能是空格")},
        {"password starting with a blank", QStringLiteral(" secret"), QStringLiteral("DEMO"),
         QStringLiteral("数据库密码的首尾不能是空格")},
        {"password with a control character", QStringLiteral("sec\tret"), QStringLiteral("DEMO"),
         QStringLiteral("数据库密码的首尾不能是空格")},
        {"password too long", QStringLiteral("12345678901"), QStringLiteral("DEMO"),
         QStringLiteral("数据库密码超过 10 个字节")},
        {"Chinese password too long", QStringLiteral("一二三四五六"), QStringLiteral("DEMO"),
         QStringLiteral("数据库密码超过 10 个字节")},
        {"alias outside GBK", QStringLiteral("pw"), QStringLiteral("DEMO\u0E01"), QStringLiteral("数据库别名含有")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The helper sets a fixed database password, so the one under test is put in afterwards.
        // Only one value is wrong in each case, and the start of the message must name it.
        HostLogin login = Login(QStringLiteral("0001"), QStringLiteral("管理员"), c.alias);
        login.dbPassword = c.password;
        EXPECT_TRUE(CheckRefusal(login).startsWith(c.says)) << CheckRefusal(login).toStdString();
    }
}

TEST_F(HostLoginBlockTest, EveryValueTheModuleCanReadIsHandedOverAndLongNamesAreCutAtAWholeCharacter) {
    // Five characters take ten GBK bytes. The four read back below take eight, so the name loses
    // one whole character.
    HostLogin login = Login(QStringLiteral("0005"), QStringLiteral("欧阳建国王"));
    // Two Chinese characters and four ASCII ones make 4 + 4 = 8 bytes, within the ten-byte limit,
    // so the password must come back whole.
    login.dbPassword = QStringLiteral("密码Pw#1");
    login.inputMethodName = QStringLiteral("中文(简体)-微软拼音输入法 3.0版");
    // Names that are too long pass the check, since they are shortened on writing. A password that
    // is too long is refused instead, because a shortened one would no longer match.
    ASSERT_EQ(CheckRefusal(login), QString());
    HostLoginBlock host(login);
    EXPECT_EQ(Field(LoginBlockLayout::DbPassword), login.dbPassword);
    EXPECT_EQ(Field(LoginBlockLayout::OperatorName), QStringLiteral("欧阳建国"));
    // Up to 3.0 the text takes 29 bytes: eleven Chinese characters at two bytes, less the two in
    // the bracketed word counted with the rest, would not fit a simple count of characters, so the
    // cut goes by bytes and drops the last character whole.
    EXPECT_EQ(Field(LoginBlockLayout::InputMethodName), QStringLiteral("中文(简体)-微软拼音输入法 3.0"))
        << "the 30th byte would be half a character";
}

}  // namespace
