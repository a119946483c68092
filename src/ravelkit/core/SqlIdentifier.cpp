/*
 * Checks a name against a pattern built once; an empty name fails.
 */
#include "core/SqlIdentifier.h"

#include <QRegularExpression>

bool IsPlainIdentifier(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}
