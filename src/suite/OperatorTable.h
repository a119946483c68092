#pragma once
// The operators who sign in to the host (tXtOperator) with the group memberships
// (tXtUserSub) and department grants (tXtRightDept) of their rights user code. A table
// made before operators could be disabled or asked for a new password lacks the columns
// IsForbid and MustChangePass: it reads as every operator in force with no change asked.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TDatabase;

struct OperatorRow {
    QString code;
    QString name;
    QString rightsUserCode;
    bool forbidden = false;
    bool mustChangePassword = false;
    QStringList groups;       // of the rights user code
    QStringList departments;  // granted to the rights user code
};

class OperatorTable final {
public:
    // database: connected; found by its DatabaseName. Every call raises EDatabaseError.
    explicit OperatorTable(TDatabase& database);

    // The state columns the table lacks; nullopt when there is no operator table at all.
    std::optional<QStringList> MissingStateColumns() const;

    // Without groups and departments; WithGrants adds them.
    std::optional<OperatorRow> Find(const QString& code) const;
    // Every operator by code.
    QList<OperatorRow> List() const;
    OperatorRow WithGrants(OperatorRow row) const;
    bool GroupExists(const QString& groupCode) const;
    // True when a department has exactly this code.
    bool DepartmentExists(const QString& code) const;
    // The stored department grants (rights user code, department) that hold % or _: the
    // rights check matches a grant as the start of a code with LIKE, so these reach other
    // departments. Empty when there is no grant table.
    QList<QPair<QString, QString>> PatternGrants() const;

    // The operator, then the memberships and grants the rights user code lacks.
    void Insert(const OperatorRow& row, const QString& passHash) const;
    // A new hash; asks for a change at the next sign-in, or clears that request.
    void SetPassword(const QString& code, const QString& passHash, bool mustChange) const;
    void SetForbidden(const QString& code, bool forbidden) const;

private:
    QStringList Codes(const QString& statement, const QString& paramName, const QString& value) const;
    void Exec(const QStringList& sql, const QList<QPair<QString, QString>>& params) const;

    TDatabase& database_;
};
