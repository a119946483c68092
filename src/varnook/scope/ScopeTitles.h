#pragma once
// The captions of the scope list's code and remark columns: the list's grid shows them, its
// exports write them as titles, and the bulk import finds its columns by them.
#include <QString>

namespace ScopeTitles {
inline QString Code() { return QStringLiteral("编码"); }
inline QString Remark() { return QStringLiteral("备注"); }
}  // namespace ScopeTitles
