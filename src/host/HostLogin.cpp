#include "HostLogin.h"

#include "text/Exception.h"
#include "text/Gbk.h"
#include "win/LoginBlockLayout.h"
#include "win/NamedSection.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

// How long a second host waits for one that is writing the block.
constexpr int kWriterWaitMs = 5000;

struct FieldValue {
    LoginBlockLayout::Field field;
    QByteArray bytes;
};

// The first character of value that GBK cannot hold, or an empty text.
QString outsideGbk(const QString& value) {
    for (const char32_t c : value.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (Gbk::decode(Gbk::encode(one)) != one)
            return one;
    }
    return {};
}

// The module reads a field by its width and trims what has a code of 32 or below from both
// ends, so a value is handed over whole only when it survives that unchanged.
FieldValue exact(LoginBlockLayout::Field field, const QString& value, const QString& what) {
    const QString foreign = outsideGbk(value);
    if (!foreign.isEmpty())
        throw Exception(QStringLiteral("%1含有 GBK 字符集以外的字符“%2”，无法交给合同模块。").arg(what, foreign));
    const bool control = std::any_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 32; });
    const bool blankEnd = !value.isEmpty() && (value.front().unicode() <= 32 || value.back().unicode() <= 32);
    if (control || blankEnd)
        throw Exception(QStringLiteral("%1的首尾不能是空格，其中也不能有控制字符，否则无法交给合同模块。").arg(what));
    // A cut alias or password would only fail later, far from its cause.
    QByteArray bytes = LoginBlockLayout::FieldBytes(field, value);
    if (bytes.isNull())
        throw Exception(
            QStringLiteral("%1超过 %2 个字节（一个汉字占两个字节），无法交给合同模块。").arg(what).arg(field.width));
    return {field, bytes};
}

// A name only shows in log rows: one longer than its field is cut after its last whole character.
FieldValue cut(LoginBlockLayout::Field field, const QString& value) {
    return {field, LoginBlockLayout::FieldBytes(field, Gbk::truncateToBytes(value, field.width))};
}

std::array<FieldValue, 6> Values(const HostLogin& login) {
    return {
        exact(LoginBlockLayout::DbPassword, login.dbPassword, QStringLiteral("数据库密码")),
        exact(LoginBlockLayout::DbAlias, login.dbAlias, QStringLiteral("数据库别名")),
        exact(LoginBlockLayout::OperatorCode, login.operatorCode, QStringLiteral("操作员代码")),
        cut(LoginBlockLayout::OperatorName, login.operatorName),
        exact(LoginBlockLayout::RightsUserCode, login.rightsUserCode, QStringLiteral("权限用户代码")),
        cut(LoginBlockLayout::InputMethodName, login.inputMethodName),
    };
}

QString OpenFailure(const NamedSection& section) {
    switch (section.LastFault()) {
    case NamedSection::Fault::Directory:
        return QStringLiteral(
                   "无法写入登录信息：运行目录“%1”不是当前用户的私有目录（它须属于当前用户，且他人不能访问）。"
                   "请删除该目录或改正它的属主和权限，或让 XDG_RUNTIME_DIR 指向当前用户的私有目录，然后重新启动程序。")
            .arg(NamedSection::DirectoryCandidate());
    case NamedSection::Fault::NotPrivate:
        return QStringLiteral(
                   "无法写入登录信息：“%1”不是当前用户的私有文件（它须是当前用户的普通文件，且他人不能读写）。"
                   "请删除它，然后重新启动程序。")
            .arg(section.FilePath());
    default:
        return QStringLiteral("无法写入登录信息“%1”：%2").arg(section.FilePath(), section.ErrorString());
    }
}

void Write(NamedSection& section, const std::array<FieldValue, 6>& values) {
    for (const FieldValue& v : values)
        std::memcpy(section.Data() + v.field.offset, v.bytes.constData(), static_cast<size_t>(v.field.width));
}

}  // namespace

void HostLoginBlock::Check(const HostLogin& login) { Values(login); }

HostLoginBlock::HostLoginBlock(const HostLogin& login) {
    // Every value is checked before the block is touched, so a refused login leaves nothing behind.
    const std::array<FieldValue, 6> values = Values(login);
    // A host that ends removes the block; one that starts meanwhile opens it again by name.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto section =
            std::make_unique<NamedSection>(QString::fromLatin1(LoginBlockLayout::SectionName), LoginBlockLayout::Size);
        if (!section->IsOpen())
            throw Exception(OpenFailure(*section));
        bool alone = section->TryHoldAlone();
        if (!alone) {
            if (!section->HoldShared(kWriterWaitMs))
                throw Exception(QStringLiteral("另一个合同程序正在登录，请稍后再试。"));
            alone = section->TryHoldAlone();
        }
        if (!section->StillNamed())
            continue;
        if (alone) {
            // No other host holds the block: what is in it was left by one that is gone.
            if (!section->Reset() || !section->Map()) {
                const QString why = OpenFailure(*section);
                section->Remove();
                throw Exception(why);
            }
            Write(*section, values);
            section->HoldShared(0);
        } else {
            if (!section->Map())
                throw Exception(OpenFailure(*section));
            // One block carries one sign-in: a second host may only join it as the same operator.
            const QString code = LoginBlockLayout::ReadField(section->Data(), LoginBlockLayout::OperatorCode);
            const QString alias = LoginBlockLayout::ReadField(section->Data(), LoginBlockLayout::DbAlias);
            if (code != login.operatorCode || alias != login.dbAlias)
                throw Exception(
                    QStringLiteral("另一个合同程序已以操作员“%1”登录数据库“%2”，同一用户同时只能有一个登录。"
                                   "请先退出那个程序，或以同一操作员登录同一数据库。")
                        .arg(code, alias));
        }
        section_ = std::move(section);
        return;
    }
    throw Exception(QStringLiteral("另一个合同程序正在登录，请稍后再试。"));
}

HostLoginBlock::~HostLoginBlock() {
    // The last host to go takes the block with it, so the password does not outlive the session.
    if (!section_->TryHoldAlone())
        return;
    std::memset(section_->Data(), 0, static_cast<size_t>(LoginBlockLayout::Size));
    section_->Remove();
}
