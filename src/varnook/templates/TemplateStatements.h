#pragma once
// The contract-template statements, line by line as the windows put them into a query's SQL.
// The dialect tests take them from here, so that they run the very text the windows run.
#include <QString>
#include <QStringList>

namespace TemplateStatements {

// The list's first line; its condition and its order follow.
inline QString List() { return QStringLiteral("select * from tHtText "); }

inline QStringList Delete() { return {QStringLiteral("delete tHtText"), QStringLiteral("where TxtCode=:TxtCode")}; }

inline QStringList Exists() {
    return {QStringLiteral("select TxtCode from tHtText"), QStringLiteral("where TxtCode=:TxtCode")};
}

inline QStringList Insert() {
    return {QStringLiteral("insert into tHtText(TxtCode,TxtName,TxtContent,ZyName)"),
            QStringLiteral("values(:TxtCode,:TxtName,:TxtContent,:ZyName)")};
}

inline QStringList Update() {
    return {QStringLiteral("update tHtText"),
            QStringLiteral("set TxtCode=:TxtCode,TxtName=:TxtName,TxtContent=:TxtContent,ZyName=:ZyName"),
            QStringLiteral("where TxtCode=:TxtCode")};
}

// The remark picked in the editor.
inline QStringList RemarkName() {
    return {QStringLiteral("Select ZyName "), QStringLiteral("from  vBmRemark "), QStringLiteral("where ZyCode=:ZyCode")};
}

}  // namespace TemplateStatements
