// The dataset filter parser (TDataSet::SetFilter) on any filter text, over the fields of the
// module's two lists, then evaluated against a few rows. A malformed text must raise
// EDatabaseError; a crash, a hang or a sanitizer report is a finding.
#include "FuzzCheck.h"

#include "db/FilterExpression.h"
#include "text/Exception.h"

#include <QList>
#include <QStringList>

namespace {

// The template list and the business-scope list, plus two numeric columns and a name that
// needs brackets.
const QStringList& FieldNames() {
    static const QStringList names{
        QStringLiteral("TxtCode"), QStringLiteral("TxtName"),  QStringLiteral("ZyName"),   QStringLiteral("TxtContent"),
        QStringLiteral("HtCode"),  QStringLiteral("ManaType"), QStringLiteral("ManaCode"), QStringLiteral("ManaName"),
        QStringLiteral("Remark"),  QStringLiteral("SupCode"),  QStringLiteral("HtName"),   QStringLiteral("JyMode"),
        QStringLiteral("JsCode"),  QStringLiteral("RecNo"),    QStringLiteral("Amount"),   QStringLiteral("合同 名称"),
    };
    return names;
}

const QList<bool>& NumericFields() {
    static const QList<bool> numeric{false, false, false, false, false, false, false, false,
                                     false, false, false, false, false, true,  true,  false};
    return numeric;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::Text(data, size);
    try {
        FilterExpression filter(text, FieldNames(), NumericFields());
        // Rows: all empty, all NULL, typical values, and the filter text itself in every field.
        const QStringList typical{QStringLiteral("T001"), QStringLiteral("采购合同"),  QString(),
                                  QStringLiteral("正文"), QStringLiteral("HT2024001"), QStringLiteral("0"),
                                  QStringLiteral("0101"), QStringLiteral("食品部"),    QStringLiteral("备注"),
                                  QStringLiteral("S01"),  QStringLiteral("合同"),      QStringLiteral("1"),
                                  QStringLiteral("2"),    QStringLiteral("7"),         QStringLiteral("-12.5"),
                                  QStringLiteral("x")};
        for (int row = 0; row < 4; ++row) {
            const auto value = [&](int field) {
                fuzz::Require(field >= 0 && field < FieldNames().size(), "a filter reads a known field");
                switch (row) {
                case 0:
                    return QString();
                case 1:
                    return QString();
                case 2:
                    return typical[field];
                default:
                    return text;
                }
            };
            const auto isNull = [&](int field) {
                fuzz::Require(field >= 0 && field < FieldNames().size(), "a filter reads a known field");
                return row == 1;
            };
            filter.Matches(value, isNull);
        }
        FilterExpression moved = std::move(filter);
        moved.Matches([](int) { return QStringLiteral("A"); }, [](int) { return false; });
    } catch (const EDatabaseError&) {
    }
    return 0;
}
