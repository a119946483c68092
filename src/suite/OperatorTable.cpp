/*
 * Reads and changes operators in tXtOperator, with their groups in tXtUserSub and departments in
 * tXtRightDept. Grants hang on the rights user code and not on the operator's own code, so
 * operators with the same rights user code share them. Find and List return rows without grants,
 * and WithGrants fills those in as a second step. Most single-column lookups go through Codes and
 * all writes through Exec, each with its own query and bound values.
 */
#include "OperatorTable.h"

#include "SuiteSchema.h"

#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParam.h"
#include "db/TQuery.h"

namespace {

// Used both as column names and as parameter names, so the statements below must spell their
// parameters the same way.
const QString kForbid = QStringLiteral("IsForbid");
const QString kMustChange = QStringLiteral("MustChangePass");

OperatorRow RowOf(const TQuery& query) {
    OperatorRow row;
    row.code = query.FieldByName(QStringLiteral("OperCode")).AsString().trimmed();
    row.name = query.FieldByName(QStringLiteral("OperName")).AsString().trimmed();
    row.rightsUserCode = query.FieldByName(QStringLiteral("RightsUserCode")).AsString().trimmed();
    // FindField is used for the two state columns so that a table without them can still be read;
    // both flags are then false.
    const TField* forbid = query.FindField(kForbid);
    // The two flags read odd values in opposite ways. Anything but null and "0" forbids the
    // operator, so "2" or an empty text does too, while a password change is demanded by "1"
    // alone.
    row.forbidden = forbid && !forbid->IsNull() && forbid->AsString().trimmed() != QLatin1String("0");
    const TField* mustChange = query.FindField(kMustChange);
    row.mustChangePassword = mustChange && mustChange->AsString().trimmed() == QLatin1String("1");
    return row;
}

}  // namespace

// Only a reference is kept, so the database must outlive this object.
OperatorTable::OperatorTable(TDatabase& database) : database_(database) {}

// No value means the table's columns could not be had, which is not the same as an empty list:
// that says both columns are there.
std::optional<QStringList> OperatorTable::MissingStateColumns() const {
    const auto columns = SuiteSchema::Columns(database_, QStringLiteral("tXtOperator"));
    if (!columns)
        return std::nullopt;
    QStringList missing;
    for (const QString& name : {kForbid, kMustChange})
        if (!SuiteSchema::HasColumn(*columns, name))
            missing.append(name);
    return missing;
}

std::optional<OperatorRow> OperatorTable::Find(const QString& code) const {
    TQuery query;
    query.SetDatabaseName(database_.DatabaseName());
    query.SQL() << QStringLiteral("select * from tXtOperator where OperCode = :OperCode");
    query.ParamByName(QStringLiteral("OperCode")).SetAsString(code);
    query.Open();
    if (query.IsEmpty())
        return std::nullopt;
    return RowOf(query);
}

QList<OperatorRow> OperatorTable::List() const {
    TQuery query;
    query.SetDatabaseName(database_.DatabaseName());
    query.SQL() << QStringLiteral("select * from tXtOperator order by OperCode");
    query.Open();
    QList<OperatorRow> rows;
    for (; !query.Eof(); query.Next())
        rows.append(RowOf(query));
    return rows;
}

// Works on its own copy of the row and replaces whatever groups and departments it held.
OperatorRow OperatorTable::WithGrants(OperatorRow row) const {
    row.groups = Codes(QStringLiteral("select UGrpCode from tXtUserSub where UserCode = :Code order by UGrpCode"),
                       QStringLiteral("Code"), row.rightsUserCode);
    row.departments = Codes(QStringLiteral("select DepCode from tXtRightDept where UserCode = :Code order by DepCode"),
                            QStringLiteral("Code"), row.rightsUserCode);
    return row;
}

bool OperatorTable::GroupExists(const QString& groupCode) const {
    return !Codes(QStringLiteral("select UGrpCode from tXtUserGrp where UGrpCode = :Code"), QStringLiteral("Code"),
                  groupCode)
                .isEmpty();
}

bool OperatorTable::DepartmentExists(const QString& code) const {
    return !Codes(QStringLiteral("select DepCode from tBmDept where DepCode = :Code"), QStringLiteral("Code"), code)
                .isEmpty();
}

QList<QPair<QString, QString>> OperatorTable::PatternGrants() const {
    QList<QPair<QString, QString>> grants;
    // When the table's columns cannot be had the result is simply empty, and the select below is
    // not tried.
    if (!SuiteSchema::Columns(database_, QStringLiteral("tXtRightDept")))
        return grants;
    TQuery query;
    query.SetDatabaseName(database_.DatabaseName());
    query.SQL() << QStringLiteral("select UserCode, DepCode from tXtRightDept order by UserCode, DepCode");
    query.Open();
    // Looked for here rather than with LIKE, whose own escapes differ between the backends.
    for (; !query.Eof(); query.Next()) {
        const QString department = query.Fields(1).AsString().trimmed();
        // A code such as "01%" or "0_" is listed with its user code, a plain "0102" is not.
        if (department.contains(QLatin1Char('%')) || department.contains(QLatin1Char('_')))
            grants.append({query.Fields(0).AsString().trimmed(), department});
    }
    return grants;
}

// The statement names both state columns, so they must exist; MissingStateColumns can tell
// beforehand. The operator is written first, then the grants, each as a statement of its own with
// no transaction opened here.
void OperatorTable::Insert(const OperatorRow& row, const QString& passHash) const {
    Exec({QStringLiteral("insert into tXtOperator (OperCode, OperName, RightsUserCode, PassHash,"),
          QStringLiteral(" IsForbid, MustChangePass)"),
          QStringLiteral("values (:OperCode, :OperName, :RightsUserCode, :PassHash, :IsForbid, :MustChangePass)")},
         {{QStringLiteral("OperCode"), row.code},
          {QStringLiteral("OperName"), row.name},
          {QStringLiteral("RightsUserCode"), row.rightsUserCode},
          {QStringLiteral("PassHash"), passHash},
          {kForbid, row.forbidden ? QStringLiteral("1") : QStringLiteral("0")},
          {kMustChange, row.mustChangePassword ? QStringLiteral("1") : QStringLiteral("0")}});
    // Another operator may share the rights user code and hold some of them already.
    const QStringList groups = Codes(QStringLiteral("select UGrpCode from tXtUserSub where UserCode = :Code"),
                                     QStringLiteral("Code"), row.rightsUserCode);
    // Only what is lacking is added: with groups A and B wanted and A already held by the rights
    // user code, just B is inserted. Grants held beyond the wanted ones are not removed.
    for (const QString& group : row.groups)
        if (!groups.contains(group))
            Exec({QStringLiteral("insert into tXtUserSub (UserCode, UGrpCode) values (:UserCode, :UGrpCode)")},
                 {{QStringLiteral("UserCode"), row.rightsUserCode}, {QStringLiteral("UGrpCode"), group}});
    const QStringList departments = Codes(QStringLiteral("select DepCode from tXtRightDept where UserCode = :Code"),
                                          QStringLiteral("Code"), row.rightsUserCode);
    for (const QString& department : row.departments)
        if (!departments.contains(department))
            Exec({QStringLiteral("insert into tXtRightDept (UserCode, DepCode) values (:UserCode, :DepCode)")},
                 {{QStringLiteral("UserCode"), row.rightsUserCode}, {QStringLiteral("DepCode"), department}});
}

void OperatorTable::SetPassword(const QString& code, const QString& passHash, bool mustChange) const {
    const auto missing = MissingStateColumns();
    // Without the MustChangePass column there is no demand to clear, so the hash alone is updated.
    // If a change is demanded, the full statement runs even then and fails, rather than dropping
    // the demand silently. It also runs when the columns could not be had.
    if (!mustChange && missing && missing->contains(kMustChange)) {
        Exec({QStringLiteral("update tXtOperator set PassHash = :PassHash where OperCode = :OperCode")},
             {{QStringLiteral("PassHash"), passHash}, {QStringLiteral("OperCode"), code}});
        return;
    }
    Exec({QStringLiteral("update tXtOperator set PassHash = :PassHash, MustChangePass = :MustChangePass"),
          QStringLiteral("where OperCode = :OperCode")},
         {{QStringLiteral("PassHash"), passHash},
          {kMustChange, mustChange ? QStringLiteral("1") : QStringLiteral("0")},
          {QStringLiteral("OperCode"), code}});
}

// Needs the IsForbid column. A code that matches no operator changes nothing and is not reported.
void OperatorTable::SetForbidden(const QString& code, bool forbidden) const {
    Exec({QStringLiteral("update tXtOperator set IsForbid = :IsForbid where OperCode = :OperCode")},
         {{kForbid, forbidden ? QStringLiteral("1") : QStringLiteral("0")}, {QStringLiteral("OperCode"), code}});
}

// The statement must have exactly the one named parameter and the wanted code as its first column.
// Values come back untrimmed, in the order the statement gives.
QStringList OperatorTable::Codes(const QString& statement, const QString& paramName, const QString& value) const {
    TQuery query;
    query.SetDatabaseName(database_.DatabaseName());
    query.SQL() << statement;
    query.ParamByName(paramName).SetAsString(value);
    query.Open();
    QStringList codes;
    for (; !query.Eof(); query.Next())
        codes.append(query.Fields(0).AsString());
    return codes;
}

// Each list entry becomes one line of the statement, and every value is bound as text, the "0" and
// "1" flags included.
void OperatorTable::Exec(const QStringList& sql, const QList<QPair<QString, QString>>& params) const {
    TQuery query;
    query.SetDatabaseName(database_.DatabaseName());
    query.SQL() = sql;
    for (const auto& [name, value] : params)
        query.ParamByName(name).SetAsString(value);
    query.ExecSQL();
}
