#include "forms/LockWaitNotice.h"

#include "forms/TFrmWaiting.h"

#include <memory>

DbDriver::LockWaitHandler LockWaitNotice() {
    // Whether this notice opened the window, so it closes only its own.
    auto shown = std::make_shared<bool>(false);
    return [shown](bool waiting) {
        // The handler runs inside the database library's wait: nothing may leave it.
        try {
            if (waiting) {
                if (FrmWaiting && FrmWaiting->isVisible())
                    return;
                ShowWaiting(QStringLiteral("正在等待其他程序释放数据库,请稍候..."));
                DisplayWaiting();
                *shown = true;
            } else if (*shown) {
                *shown = false;
                HideWaiting();
                CloseWaiting();
            }
        } catch (...) {
        }
    };
}
