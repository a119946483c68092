/*
 * Backs one test with a file standing for the login section. The constructor points the runtime
 * directory at a temporary one, and the destructor undoes that. A whole block is assembled in
 * memory and replaces the file, while a single field is encoded and patched over the bytes already
 * there, so both paths meet in the same file.
 */
#include "LoginBlockFixture.h"

#include <QFile>

#include <gtest/gtest.h>

// hadPrevious_ is kept beside the value because qgetenv returns an empty array both for an unset
// variable and for an empty one; the destructor must tell them apart.
LoginBlockFixture::LoginBlockFixture()
    : previous_(qgetenv("XDG_RUNTIME_DIR")), hadPrevious_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    if (!dir_.isValid())
        ADD_FAILURE() << "cannot create a temporary runtime directory";
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
}

LoginBlockFixture::~LoginBlockFixture() {
    if (hadPrevious_)
        qputenv("XDG_RUNTIME_DIR", previous_);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

QString LoginBlockFixture::FilePath() const {
    return dir_.path() + u'/' + QLatin1String(LoginBlockLayout::SectionName);
}

void LoginBlockFixture::Write(const LoginFields& fields, char pad) {
    QByteArray block(LoginBlockLayout::Size, '\0');
    char* data = block.data();
    EXPECT_TRUE(LoginBlockLayout::WriteField(data, LoginBlockLayout::DbPassword, fields.dbPassword, pad));
    EXPECT_TRUE(LoginBlockLayout::WriteField(data, LoginBlockLayout::DbAlias, fields.dbAlias, pad));
    EXPECT_TRUE(LoginBlockLayout::WriteField(data, LoginBlockLayout::OperatorCode, fields.operatorCode, pad));
    EXPECT_TRUE(LoginBlockLayout::WriteField(data, LoginBlockLayout::OperatorName, fields.operatorName, pad));
    EXPECT_TRUE(LoginBlockLayout::WriteField(data, LoginBlockLayout::RightsUserCode, fields.rightsUserCode, pad));
    EXPECT_TRUE(LoginBlockLayout::WriteField(data, LoginBlockLayout::InputMethodName, fields.inputMethodName, pad));
    WriteFile(block);
}

void LoginBlockFixture::WriteField(LoginBlockLayout::Field field, const QString& value, char pad) {
    const QByteArray bytes = LoginBlockLayout::FieldBytes(field, value, pad);
    // A null array marks a value that does not fit; the assertion then returns before Patch,
    // leaving the file as it was.
    ASSERT_FALSE(bytes.isNull()) << "value does not fit the field";
    Patch(field.offset, bytes);
}

void LoginBlockFixture::WriteFile(const QByteArray& contents) {
    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.errorString().toStdString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(file.write(contents), contents.size());
}

void LoginBlockFixture::Patch(int offset, const QByteArray& bytes) {
    QFile file(FilePath());
    // Without Truncate the bytes outside the patch survive.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << file.errorString().toStdString();
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray LoginBlockFixture::Contents() const {
    QFile file(FilePath());
    // A missing file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
