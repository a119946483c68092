/*
 * Folds the terms into one string, wrapping what has been gathered whenever the join changes.
 */
#include "core/JoinedTerms.h"

QString JoinTerms(const QList<JoinedTerm>& terms) {
    QString joined;
    for (int i = 0; i < terms.size(); ++i) {
        if (i == 0) {
            joined = terms[i].Text;
            continue;
        }
        // Term 1 has no earlier join to differ from: a, or b, and c gives ((a or b) and c).
        if (i > 1 && terms[i].Join != terms[i - 1].Join)
            joined = QLatin1Char('(') + joined + QLatin1Char(')');
        joined += terms[i].Join == ConditionJoin::Or ? QLatin1String(" or ") : QLatin1String(" and ");
        joined += terms[i].Text;
    }
    return terms.size() > 1 ? QLatin1Char('(') + joined + QLatin1Char(')') : joined;
}
