#pragma once
// The captions of the coded contract and scope columns, as the scope list shows them; a code
// without a caption gives an empty text.
#include <QLatin1String>
#include <QString>
#include <initializer_list>
#include <utility>

namespace ScopeCaptions {

// The captions are literals, so a row's captions are found without decoding or allocating.
inline QString CaptionOf(const QString& code, std::initializer_list<std::pair<const char*, QString>> table) {
    for (const auto& [key, caption] : table)
        if (code == QLatin1String(key))
            return caption;
    return {};
}

inline QString ManaType(const QString& type) {
    return CaptionOf(type, {{"0", QStringLiteral("部门")},
                            {"1", QStringLiteral("品类")},
                            {"2", QStringLiteral("品牌")},
                            {"3", QStringLiteral("商品")}});
}

inline QString JyMode(const QString& mode) {
    return CaptionOf(mode, {{"0", QStringLiteral("经销")}, {"1", QStringLiteral("代销")}, {"2", QStringLiteral("联销")}});
}

inline QString JsCode(const QString& terms) {
    return CaptionOf(terms, {{"00", QStringLiteral("先款后货")},
                             {"01", QStringLiteral("货到付款")},
                             {"02", QStringLiteral("延期付款")},
                             {"04", QStringLiteral("滚动付款")},
                             {"06", QStringLiteral("以销定付")},
                             {"20", QStringLiteral("保底")},
                             {"21", QStringLiteral("提成")},
                             {"22", QStringLiteral("保底提成")}});
}

}  // namespace ScopeCaptions
