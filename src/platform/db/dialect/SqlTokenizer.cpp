/*
 * Turns statement text into tokens in one pass from left to right. run looks at the current
 * character and at most the one after it to choose a scanning method, which consumes its text and
 * moves i_ past it. The order of the tests matters: comments, parameters and N'...' literals begin
 * with characters that the later operator and name tests would also accept.
 */
#include "db/dialect/SqlTokenizer.h"
#include "text/Exception.h"

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#' || c == u'@'; }

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'@' || c == u'$'; }

// Longest first, so that "<>" is not read as "<" and ">".
constexpr const char16_t* kOperators[] = {
    u"<>", u"!=", u"<=", u">=", u"!<", u"!>", u"||", u"==", u"::", u"=", u"<",
    u">",  u"+",  u"-",  u"*",  u"/",  u"%",  u"&",  u"|",  u"^",  u"~", u"!",
};

// Keeps a reference to the statement, so the string must outlive the scanner. run moves the tokens
// out, so a scanner serves for one run.
class Scanner {
public:
    explicit Scanner(const QString& sql) : s_(sql) {}

    QList<SqlToken> run() {
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c.isSpace())
                whitespace();
            else if (c == u'-' && peek(1) == u'-')
                lineComment();
            else if (c == u'/' && peek(1) == u'*')
                blockComment();
            else if (c == u'\'' || c == u'"')
                quoted(c);
            else if ((c == u'N' || c == u'n') && peek(1) == u'\'') {
                ++i_;  // a national string literal is an ordinary one here
                quoted(u'\'');
            } else if (c == u':' && peek(1) != u':')
                parameter();
            else if (c.isDigit() || (c == u'.' && peek(1).isDigit()))
                number();
            else if (isNameStart(c))
                name();
            else if (c == u'(' || c == u')' || c == u',' || c == u';' || c == u'.')
                push(SqlToken::Kind::Punctuation, QString(c), 1);
            else
                op();
        }
        return std::move(tokens_);
    }

private:
    // Past the end this gives a null character, which matches none of the characters tested for,
    // so callers need no bounds check.
    QChar peek(qsizetype ahead) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : QChar(); }

    void push(SqlToken::Kind kind, QString text, qsizetype length) {
        tokens_.append({kind, std::move(text)});
        i_ += length;
    }

    void blank() {
        if (tokens_.isEmpty() || tokens_.last().kind != SqlToken::Kind::Whitespace)
            tokens_.append({SqlToken::Kind::Whitespace, QStringLiteral(" ")});
    }

    void whitespace() {
        const qsizetype start = i_;
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
        const QString text = s_.mid(start, i_ - start);
        if (!tokens_.isEmpty() && tokens_.last().kind == SqlToken::Kind::Whitespace && tokens_.last().text == u" ")
            tokens_.last().text = text;  // a comment's blank followed by real whitespace
        else
            tokens_.append({SqlToken::Kind::Whitespace, text});
    }

    void lineComment() {
        // Stops before the line break, which whitespace then reads and puts in place of the blank.
        while (i_ < s_.size() && s_[i_] != u'\n' && s_[i_] != u'\r')
            ++i_;
        blank();
    }

    void blockComment() {
        const qsizetype end = s_.indexOf(u"*/", i_ + 2);
        if (end < 0)
            throw EDatabaseError(QStringLiteral("SQL 语句有未结束的注释"));
        i_ = end + 2;
        blank();
    }

    // For 'it''s' the value is it's: at the first inner quote peek sees the second, one is skipped
    // and the other appended. A quote of the other kind is ordinary text.
    void quoted(QChar quote) {
        QString value;
        ++i_;
        for (;;) {
            if (i_ >= s_.size())
                throw EDatabaseError(QStringLiteral("SQL 语句有未结束的引号"));
            if (s_[i_] == quote) {
                if (peek(1) != quote)
                    break;
                ++i_;  // a doubled quote stands for one
            }
            value.append(s_[i_]);
            ++i_;
        }
        ++i_;
        tokens_.append({SqlToken::Kind::String, value});
    }

    void parameter() {
        qsizetype end = i_ + 1;
        while (end < s_.size() && (s_[end].isLetterOrNumber() || s_[end] == u'_'))
            ++end;
        // A "::" does not come here; run leaves it to op.
        if (end == i_ + 1)
            throw EDatabaseError(QStringLiteral("SQL 语句的冒号后缺少参数名"));
        push(SqlToken::Kind::Parameter, s_.mid(i_ + 1, end - i_ - 1), end - i_);
    }

    void number() {
        qsizetype end = i_;
        while (end < s_.size() && s_[end].isDigit())
            ++end;
        if (end < s_.size() && s_[end] == u'.') {
            ++end;
            while (end < s_.size() && s_[end].isDigit())
                ++end;
        }
        if (end < s_.size() && (s_[end] == u'e' || s_[end] == u'E')) {
            // The exponent counts only when a digit follows: "1.5e-3" is one number, while "2e" is
            // the number 2 and then the name e.
            qsizetype exp = end + 1;
            if (exp < s_.size() && (s_[exp] == u'+' || s_[exp] == u'-'))
                ++exp;
            if (exp < s_.size() && s_[exp].isDigit()) {
                end = exp;
                while (end < s_.size() && s_[end].isDigit())
                    ++end;
            }
        }
        push(SqlToken::Kind::Number, s_.mid(i_, end - i_), end - i_);
    }

    // A name with its qualifiers: "dbo.tHtText", "R.IsAccess", "H.*".
    void name() {
        // Each round reads one part of the name. A dot is taken only before another name or "*";
        // any other dot is left for run.
        qsizetype end = i_;
        for (;;) {
            while (end < s_.size() && isNameChar(s_[end]))
                ++end;
            if (end + 1 < s_.size() && s_[end] == u'.' && isNameStart(s_[end + 1])) {
                ++end;
                continue;
            }
            if (end + 1 < s_.size() && s_[end] == u'.' && s_[end + 1] == u'*')
                end += 2;
            break;
        }
        push(SqlToken::Kind::Identifier, s_.mid(i_, end - i_), end - i_);
    }

    void op() {
        for (const char16_t* o : kOperators) {
            const QStringView candidate(o);
            if (QStringView(s_).mid(i_).startsWith(candidate)) {
                push(SqlToken::Kind::Operator, candidate.toString(), candidate.size());
                return;
            }
        }
        // An unknown character still becomes an operator of length one, so that run moves on and
        // ends.
        push(SqlToken::Kind::Operator, QString(s_[i_]), 1);
    }

    const QString& s_;
    qsizetype i_ = 0;
    QList<SqlToken> tokens_;
};

}  // namespace

QList<SqlToken> SqlTokenizer::tokenize(const QString& sql) { return Scanner(sql).run(); }
