#pragma once
// One lexical unit of a statement in the suite's Transact-SQL dialect.
#include <QString>

struct SqlToken {
    enum class Kind {
        Whitespace,  // blanks and line breaks; a dropped comment becomes one blank
        Identifier,  // names and keywords, dotted names whole ("R.IsAccess", "H.*")
        String,      // 'text' or "text"; Text holds the value without quotes
        Number,
        Parameter,    // :Name; Text holds the name without the colon
        Operator,     // = <> <= >= != || + - * / % and the like
        Punctuation,  // ( ) , ; .
    };
    Kind kind;
    QString text;

    bool isKeyword(QLatin1StringView word) const {
        return kind == Kind::Identifier && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool is(Kind k, QLatin1StringView t) const { return kind == k && text == t; }
};
