#pragma once
// The captions of the coded contract and scope columns, as the scope list shows them; a code
// without a caption gives an empty text.
#include <QLatin1StringView>
#include <QString>
#include <algorithm>
#include <span>

namespace ScopeCaptions {

struct Caption {
    QLatin1StringView code;
    QString caption;
};

// Runs for every row a list reads: the tables are made once and a code is compared by its
// few characters, without decoding or allocating.
inline QString CaptionOf(const QString& code, std::span<const Caption> table) {
    for (const Caption& entry : table)
        if (code.size() == entry.code.size()
            && std::equal(entry.code.begin(), entry.code.end(), code.begin(),
                          [](char key, QChar c) { return c.unicode() == char16_t(static_cast<unsigned char>(key)); }))
            return entry.caption;
    return {};
}

inline QString ManaType(const QString& type) {
    static const Caption table[] = {{QLatin1StringView("0"), QStringLiteral("部门")},
                                    {QLatin1StringView("1"), QStringLiteral("品类")},
                                    {QLatin1StringView("2"), QStringLiteral("品牌")},
                                    {QLatin1StringView("3"), QStringLiteral("商品")}};
    return CaptionOf(type, table);
}

inline QString JyMode(const QString& mode) {
    static const Caption table[] = {{QLatin1StringView("0"), QStringLiteral("经销")},
                                    {QLatin1StringView("1"), QStringLiteral("代销")},
                                    {QLatin1StringView("2"), QStringLiteral("联销")}};
    return CaptionOf(mode, table);
}

inline QString JsCode(const QString& terms) {
    static const Caption table[] = {
        {QLatin1StringView("00"), QStringLiteral("先款后货")}, {QLatin1StringView("01"), QStringLiteral("货到付款")},
        {QLatin1StringView("02"), QStringLiteral("延期付款")}, {QLatin1StringView("04"), QStringLiteral("滚动付款")},
        {QLatin1StringView("06"), QStringLiteral("以销定付")}, {QLatin1StringView("20"), QStringLiteral("保底")},
        {QLatin1StringView("21"), QStringLiteral("提成")},     {QLatin1StringView("22"), QStringLiteral("保底提成")}};
    return CaptionOf(terms, table);
}

// A contract's status: the three in force alike, then the three ways a contract ends.
inline QString HtStatus(const QString& status) {
    static const Caption table[] = {
        {QLatin1StringView("0"), QStringLiteral("在执行")}, {QLatin1StringView("1"), QStringLiteral("在执行")},
        {QLatin1StringView("2"), QStringLiteral("在执行")}, {QLatin1StringView("3"), QStringLiteral("已解除")},
        {QLatin1StringView("4"), QStringLiteral("已终止")}, {QLatin1StringView("5"), QStringLiteral("已注销")}};
    return CaptionOf(status, table);
}

}  // namespace ScopeCaptions
