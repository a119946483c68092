#include "services/NvClass.h"

// Before the login block's DbAlias(), which would hide the data layer's alias type.
#include "services/RightsReading.h"

#include "services/LoginBlock.h"

void TNvRight::LoadRights() { RightsReading::Read(*this, DbAlias()); }

std::unique_ptr<TNvRight> GetUserRight(const QString& UserCode, const QString& FunCode) {
    // A fresh object for each call: LoadRights sets the ExRight flags but never clears them.
    auto right = std::make_unique<TNvRight>();
    right->UserCode = UserCode;
    right->FunCode = FunCode;
    right->LoadRights();
    return right;
}

bool HasDeptRight(const QString& UserCode, const QString& DepCode) {
    return RightsReading::HasDept(DbAlias(), UserCode, DepCode);
}
