#include "HostLogin.h"

#include "text/Exception.h"
#include "win/LoginBlockLayout.h"
#include "win/NamedSection.h"

#include <QFile>

#include <array>
#include <cstring>

namespace {

struct FieldValue {
    LoginBlockLayout::Field field;
    QByteArray bytes;
};

FieldValue fit(LoginBlockLayout::Field field, const QString& value, const char* what) {
    // A cut alias or password would only fail later, far from its cause.
    QByteArray bytes = LoginBlockLayout::FieldBytes(field, value);
    if (bytes.isNull())
        throw Exception(QStringLiteral("%1超过 %2 个字节").arg(QString::fromUtf8(what)).arg(field.width));
    return {field, bytes};
}

std::array<FieldValue, 6> Values(const HostLogin& login) {
    return {
        fit(LoginBlockLayout::DbPassword, login.dbPassword, "数据库密码"),
        fit(LoginBlockLayout::DbAlias, login.dbAlias, "数据库别名"),
        fit(LoginBlockLayout::OperatorCode, login.operatorCode, "操作员代码"),
        fit(LoginBlockLayout::OperatorName, login.operatorName, "操作员姓名"),
        fit(LoginBlockLayout::RightsUserCode, login.rightsUserCode, "权限用户代码"),
        fit(LoginBlockLayout::InputMethodName, login.inputMethodName, "输入法名称"),
    };
}

}  // namespace

void HostLoginBlock::Check(const HostLogin& login) { Values(login); }

HostLoginBlock::HostLoginBlock(const HostLogin& login) {
    // Every value is checked before the block is touched, so a refused login leaves nothing behind.
    const std::array<FieldValue, 6> values = Values(login);
    section_ = std::make_unique<NamedSection>(QString::fromLatin1(LoginBlockLayout::SectionName),
                                              LoginBlockLayout::Size);
    if (!section_->IsOpen() || !section_->Map()) {
        const QString why = section_->ErrorString();
        if (section_->Created())
            QFile::remove(section_->FilePath());
        throw Exception(QStringLiteral("无法打开登录信息区 %1：%2").arg(section_->FilePath(), why));
    }
    for (const FieldValue& v : values)
        std::memcpy(section_->Data() + v.field.offset, v.bytes.constData(), static_cast<size_t>(v.field.width));
}

HostLoginBlock::~HostLoginBlock() {
    if (!section_->IsMapped())
        return;
    const LoginBlockLayout::Field pw = LoginBlockLayout::DbPassword;
    std::memset(section_->Data() + pw.offset, 0, static_cast<size_t>(pw.width));
    if (section_->Created())
        QFile::remove(section_->FilePath());
}
