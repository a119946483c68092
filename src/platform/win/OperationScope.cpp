/*
 * Pairs BeginOperation with EndOperation, skipping the latter if the application has been
 * destroyed meanwhile.
 */
#include "win/OperationScope.h"

#include "win/Application.h"

OperationScope::OperationScope(QWidget* window) : app_(Application()) {
    if (app_)
        app_->BeginOperation(window);
}

OperationScope::~OperationScope() {
    if (app_)
        app_->EndOperation();
}
