// The answers of the grid-dialog companion ("first|second|rest") as the wrappers read them:
// the locate answer through the module's own parse, the other answers with the same
// SplitByChar steps as gridservices/GridDialogs.cpp (which itself needs the library loader
// and the grid), and then the parts handed on to their real consumers: the query condition
// and the sort order into the list statement through the dialect translator, the filter into
// the dataset filter parser.
#include "FuzzCheck.h"

#include "db/FilterExpression.h"
#include "db/dialect/SqlTranslator.h"
#include "gridservices/LocateAnswer.h"
#include "scope/ScopeStatements.h"
#include "services/Utilities.h"
#include "text/Exception.h"

#include <QStringList>

namespace {

QString rightOf(const QString& s) { return SplitByChar(s, u'|', u'R'); }
QString leftOf(const QString& s) { return SplitByChar(s, u'|', u'L'); }

// The documented behaviour of SplitByChar, for any separator and side.
void CheckSplit(const QString& s, QChar sep) {
    const QString left = SplitByChar(s, sep, u'L');
    const QString right = SplitByChar(s, sep, u'r');
    if (s.contains(sep)) {
        fuzz::Require(left + sep + right == s, "left, separator and right make the text again");
        fuzz::Require(!left.contains(sep), "the left part ends at the first separator");
    } else {
        fuzz::Require(left == s && right == s, "without a separator both sides give the text");
    }
    fuzz::Require(SplitByChar(s, sep, u'x') == s, "another side gives the text unchanged");
}

void Translate(const QStringList& lines) {
    const QString sql = lines.join(QLatin1Char('\n'));
    for (SqlTarget target : {SqlTarget::SQLite, SqlTarget::PostgreSQL}) {
        try {
            TranslateStatement(sql, target);
        } catch (const EDatabaseError&) {
        }
    }
}

// The business-scope list with a condition and an order, as its window builds it.
void ScopeList(const QString& condition, const QString& orderBy) {
    Translate(ScopeStatements::List(condition, orderBy));
}

void Filter(const QString& filter) {
    static const QStringList names{QStringLiteral("ManaCode"), QStringLiteral("HtCode"),   QStringLiteral("SupCode"),
                                   QStringLiteral("HtName"),   QStringLiteral("JyMode"),   QStringLiteral("JsCode"),
                                   QStringLiteral("Remark"),   QStringLiteral("ManaType"), QStringLiteral("ManaName")};
    static const QList<bool> numeric(names.size(), false);
    try {
        const FilterExpression parsed(filter, names, numeric);
        parsed.Matches([&](int) { return filter; }, [](int) { return false; });
    } catch (const EDatabaseError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString answer = fuzz::Text(data, size);
    CheckSplit(answer, u'|');
    if (!answer.isEmpty())
        CheckSplit(answer, answer.front());

    // xtShowQry: "1|condition|hint".
    if (answer.size() >= 2) {
        const QString rest = rightOf(answer);
        const QString condition = leftOf(rest);
        const QString hint = rightOf(rest);
        Q_UNUSED(hint);
        ScopeList(condition, {});
        Translate({QStringLiteral("select * from tHtText "), QStringLiteral("where ") + condition,
                   QStringLiteral("order by TxtCode ")});
    }

    // xtShowLocate: "1|fields|value|case|partial", parsed as RunLocateDialog parses it.
    if (answer.size() >= 2) {
        const LocateAnswer locate = ParseLocateAnswer(answer);
        // The five fields are the answer again when it has all four separators.
        if (answer.count(u'|') >= 4)
            fuzz::Require(
                QStringList{leftOf(answer), locate.keyFields, locate.keyValue, locate.caseFlag, locate.partialFlag}
                        .join(u'|')
                    == answer,
                "the locate fields make the answer again");
        const TLocateOptions options = locate.Options();
        fuzz::Require(options.testFlag(TLocateOption::loCaseInsensitive) != (locate.caseFlag == QLatin1String("1")),
                      "only a case flag of 1 makes the search case-sensitive");
        fuzz::Require(options.testFlag(TLocateOption::loPartialKey) == (locate.partialFlag == QLatin1String("1")),
                      "only a partial flag of 1 allows a partial key");
    }

    // xtShowFilter: "1|filter".
    if (answer.size() >= 2)
        Filter(rightOf(answer));

    // xtShowSort: "1|order"; a one-character answer changes nothing.
    if (answer.size() != 1)
        ScopeList({}, rightOf(answer));
    return 0;
}
