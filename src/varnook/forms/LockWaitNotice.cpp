#include "forms/LockWaitNotice.h"

#include "forms/TFrmWaiting.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include <memory>

namespace {

// While a statement waits, the windows paint and the animation runs, but no command can
// start: the user's input is held back, except Esc, which ends the wait.
class WaitInput final : public QObject {
public:
    bool Escaped() const { return escaped_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                escaped_ = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
        }
    }

private:
    bool escaped_ = false;
};

}  // namespace

DbDriver::LockWaitHandler LockWaitNotice() {
    // Whether this notice opened the window, so it closes only its own.
    auto shown = std::make_shared<bool>(false);
    return [shown](bool waiting) {
        // The handler runs inside the database library's wait: nothing may leave it.
        try {
            if (!waiting) {
                if (*shown) {
                    *shown = false;
                    HideWaiting();
                    CloseWaiting();
                }
                return true;
            }
            if (!(FrmWaiting && FrmWaiting->isVisible())) {
                ShowWaiting(QStringLiteral("正在等待其他程序释放数据库,按Esc键取消..."));
                DisplayWaiting();
                *shown = true;
            }
            if (!qApp)
                return true;
            WaitInput input;
            qApp->installEventFilter(&input);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            qApp->removeEventFilter(&input);
            return !input.Escaped();
        } catch (...) {
            return true;
        }
    };
}
