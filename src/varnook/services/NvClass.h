#pragma once
// A user's rights: function rights come from the user's groups that are not forbidden,
// department rights from the departments granted to the user.
#include <QString>

#include <memory>

// The rights of one user for one function; a plain value holder once loaded.
class TNvRight final {
public:
    bool IsAccess = false;
    bool IsInsert = false;
    bool IsUpdate = false;
    bool IsDelete = false;
    bool IsQuery = false;
    bool IsPrint = false;
    bool IsConvert = false;
    bool IsCheck = false;
    bool IsExtend = false;  // only then are ExRight1 to ExRight5 loaded
    bool ExRight1 = false;
    bool ExRight2 = false;
    bool ExRight3 = false;
    bool ExRight4 = false;
    bool ExRight5 = false;
    QString UserCode;
    QString FunCode;

    // Fills the flags for UserCode and FunCode from the database of the trimmed DbAlias.
    // EDatabaseError passes; the statement is freed in every case.
    void LoadRights();
};

// A new object, loaded, owned by the caller. EDatabaseError passes.
std::unique_ptr<TNvRight> GetUserRight(const QString& UserCode, const QString& FunCode);

// True when the department exists in tBmDept and its code begins with one of the
// department codes granted to the user (taken without surrounding blanks).
// EDatabaseError passes; the statement is freed in every case.
bool HasDeptRight(const QString& UserCode, const QString& DepCode);
