#pragma once
// The tables and columns the contract module, the host's sign-in and nvadmin need in the
// suite's database, with the widths they write into: what "nvadmin check" looks for. A
// suite database may be wider than this; it may not be narrower.
#include <QList>
#include <QString>
#include <QStringList>

class TDatabase;

class RequiredColumns final {
public:
    // Width: 0 any, LongText no limit, otherwise at least that many (characters on
    // PostgreSQL, GBK bytes as the suite counts; the first holds the second).
    static constexpr int LongText = -1;

    struct Column {
        const char* table;
        const char* column;
        int width;
    };
    static const QList<Column>& All();

    // One line per problem ("tBmBrand: missing", "tHtManaItem.Remark: 30 wide, needs
    // at least 40"); empty when all is there. Raises EDatabaseError when the server is lost.
    static QStringList Problems(TDatabase& database);
};
