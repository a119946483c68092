/*
 * Cuts the locate dialog's answer into four texts, dropping the leading field and then taking one
 * field at a time, and turns the two flags into locate options.
 */
#include "gridservices/LocateAnswer.h"

#include "services/Utilities.h"

namespace {

QString rightOf(const QString& s) { return SplitByChar(s, u'|', u'R'); }
QString leftOf(const QString& s) { return SplitByChar(s, u'|', u'L'); }

}  // namespace

TLocateOptions LocateAnswer::Options() const {
    // Both options start on; empty flags therefore leave a case-insensitive match on the whole
    // value.
    TLocateOptions options = TLocateOption::loCaseInsensitive | TLocateOption::loPartialKey;
    if (caseFlag == QLatin1String("1"))
        options &= ~TLocateOptions(TLocateOption::loCaseInsensitive);
    if (partialFlag != QLatin1String("1"))
        options &= ~TLocateOptions(TLocateOption::loPartialKey);
    return options;
}

LocateAnswer ParseLocateAnswer(const QString& answer) {
    LocateAnswer parsed;
    // "1|Code|A7|0|1" ends as Code, A7, 0 and 1.
    QString rest = rightOf(answer);
    parsed.keyFields = leftOf(rest);
    rest = rightOf(rest);
    parsed.keyValue = leftOf(rest);
    rest = rightOf(rest);
    parsed.caseFlag = leftOf(rest);
    parsed.partialFlag = rightOf(rest);
    return parsed;
}
