/*
 * Holds the module's SQL as plain text for tests: the constants call the statement builders during
 * static initialisation, joining lists of lines with newlines. Being inline, each constant is one
 * object shared by the source files that include it.
 */
#pragma once
// The module's statements, taken from the module and joined as a statement's lines are.
#include "scope/ScopeStatements.h"
#include "services/RightStatements.h"
#include "templates/TemplateStatements.h"

#include <QString>
#include <QStringList>

namespace SuiteStatements {

// Adds no newline after the last line; an empty list gives an empty string.
inline QString lines(const QStringList& l) { return l.join(u'\n'); }

inline const QString Rights = lines(RightStatements::Rights());
inline const QString RightsEx = lines(RightStatements::RightsEx());
inline const QString DeptRight = lines(RightStatements::DeptRight());

// List() already gives a single string, so it does not go through lines().
inline const QString TemplateList = TemplateStatements::List();
inline const QString TemplateDelete = lines(TemplateStatements::Delete());
inline const QString TemplateExists = lines(TemplateStatements::Exists());
inline const QString TemplateInsert = lines(TemplateStatements::Insert());
inline const QString TemplateUpdate = lines(TemplateStatements::Update());
inline const QString RemarkName = lines(TemplateStatements::RemarkName());

// With no condition and the standard order.
inline const QString ScopeList = lines(ScopeStatements::List({}, {}));

inline const QString ScopeInsert = lines(ScopeStatements::Insert());
inline const QString ScopeModify = lines(ScopeStatements::Modify());
inline const QString ScopeDelete = lines(ScopeStatements::Delete());
inline const QString ScopeDuplicate = lines(ScopeStatements::Duplicate());
inline const QString ContractCheck = lines(ScopeStatements::Contract());
// The arguments run name column, table, code column, shown here with the category table.
inline const QString CategoryName =
    lines(ScopeStatements::ItemName(QStringLiteral("ClsName"), QStringLiteral("tBmClass"), QStringLiteral("ClsCode")));
inline const QString ScopeExists = lines(ScopeStatements::Exists());

}  // namespace SuiteStatements
