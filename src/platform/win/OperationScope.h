#pragma once
// Marks a window's command as running on the current application for the scope's lifetime,
// so that the boxes and dialogs it raises belong to that window (TApplication::DialogOwner).
#include <QPointer>

class QWidget;
class TApplication;

class OperationScope final {
public:
    explicit OperationScope(QWidget* window);
    ~OperationScope();
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    // The application the window was marked on, even when a command makes another current.
    QPointer<TApplication> app_;
};
