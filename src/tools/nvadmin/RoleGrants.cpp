/*
 * Builds one grant statement per table and then one per view as text for the caller to run, and
 * raises before building any when the role's name is refused.
 */
#include "RoleGrants.h"

#include "SuiteSchema.h"

#include "text/Exception.h"

#include <QRegularExpression>

QStringList RoleGrants::Statements(const SuiteSchema& schema, const QString& role) {
    // A name as createuser makes it: nothing that could end the quoted name.
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    // A quoted name keeps its case on the server, so "Sales" and "sales" would be two roles; a
    // capital is refused here instead of being folded.
    if (!plain.match(role).hasMatch())
        throw Exception(QStringLiteral("a role's name has 1 to 63 small letters, digits and \"_\", and starts with "
                                       "a letter or \"_\", not \"%1\"; nothing changed")
                            .arg(role));
    QStringList statements;
    for (const QString& table : schema.Tables())
        statements.append(QStringLiteral("grant select, insert, update, delete on %1 to \"%2\"").arg(table, role));
    for (const QString& view : schema.Views())
        statements.append(QStringLiteral("grant select on %1 to \"%2\"").arg(view, role));
    return statements;
}
