#pragma once
// A private runtime directory for one test (XDG_RUNTIME_DIR points at it until the
// fixture goes, then the previous value comes back) and a login block written into it
// as the host writes it. It does not open or close the module's own view of the block.
#include "win/LoginBlockLayout.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

struct LoginFields {
    QString dbPassword;
    QString dbAlias;
    QString operatorCode;
    QString operatorName;
    QString rightsUserCode;
    QString inputMethodName;
};

class LoginBlockFixture final {
public:
    LoginBlockFixture();
    ~LoginBlockFixture();
    LoginBlockFixture(const LoginBlockFixture&) = delete;
    LoginBlockFixture& operator=(const LoginBlockFixture&) = delete;

    QString Directory() const { return dir_.path(); }
    // The file behind the section "kelVirual"; it exists once something created it.
    QString FilePath() const;

    // Writes a whole block of 396 bytes: the fields padded with pad, other bytes zero.
    void Write(const LoginFields& fields, char pad = ' ');
    // Changes one field of the existing block in place, as the host may at any time.
    void WriteField(LoginBlockLayout::Field field, const QString& value, char pad = ' ');
    // Raw bytes: a whole file of any content and size, or a patch at an offset.
    void WriteFile(const QByteArray& contents);
    void Patch(int offset, const QByteArray& bytes);
    QByteArray Contents() const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};
