// The dialect translator on any statement text, for both backends. A statement it cannot
// read must raise EDatabaseError; anything else (a crash, a hang, a sanitizer report, a
// result that breaks the header's promises) is a finding.
#include "FuzzCheck.h"

#include "db/dialect/SqlTranslator.h"
#include "text/Exception.h"

#include <QSet>

namespace {

void Check(const TranslatedStatement& t) {
    QSet<QString> names;
    for (const QString& name : t.parameters) {
        fuzz::Require(!name.isEmpty(), "a parameter has a name");
        fuzz::Require(!names.contains(name.toLower()), "parameter names are distinct ignoring case");
        names.insert(name.toLower());
    }
    int next = 0;
    for (int index : t.occurrences) {
        fuzz::Require(index >= 0 && index < t.parameters.size(), "an occurrence names a parameter");
        // Numbered in order of first occurrence: a new parameter is always the next one.
        fuzz::Require(index <= next, "parameters are numbered by first occurrence");
        if (index == next)
            ++next;
    }
    fuzz::Require(next == t.parameters.size(), "every parameter occurs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sql = fuzz::Text(data, size);
    bool readable = true;
    bool isSelect = false;
    try {
        isSelect = IsSelectStatement(sql);
    } catch (const EDatabaseError&) {
        readable = false;
    }
    for (SqlTarget target : {SqlTarget::SQLite, SqlTarget::PostgreSQL}) {
        try {
            const TranslatedStatement t = TranslateStatement(sql, target);
            Check(t);
            fuzz::Require(readable, "a statement IsSelectStatement refuses is refused by TranslateStatement too");
            fuzz::Require(t.isSelect == isSelect, "isSelect agrees with IsSelectStatement");
            fuzz::Require(TranslateStatement(sql, target).text == t.text, "a repeated statement translates alike");
        } catch (const EDatabaseError&) {
            // A statement that cannot be read; IsSelectStatement may still have read it,
            // since only the translation looks inside convert.
        }
    }
    return 0;
}
