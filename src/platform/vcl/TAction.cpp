#include "vcl/TAction.h"

#include "vcl/HandlerGuard.h"
#include "vcl/TActionList.h"
#include "vcl/TImageList.h"
#include "win/Application.h"
#include "win/OperationScope.h"

#include <QWidget>

TAction::TAction(TActionList* list, const QString& name) : QAction(list), list_(list) {
    setObjectName(name);
    // The action's shortcut belongs to its window, never to the whole program.
    setShortcutContext(Qt::WindowShortcut);
    connect(this, &QAction::triggered, this, [this] { HandlerGuard::Run([this] { Execute(); }); });
    if (list_)
        list_->Add(this);
}

TAction::~TAction() {
    if (list_)
        list_->Remove(this);
}

void TAction::SetImageIndex(int index) {
    imageIndex_ = index;
    UpdateImage();
}

void TAction::UpdateImage() {
    TImageList* images = list_ ? list_->Images() : nullptr;
    setIcon(images && imageIndex_ >= 0 ? images->Icon(imageIndex_) : QIcon());
}

bool TAction::Execute() {
    if (!isEnabled())
        return false;
    // What the command shows belongs to the window that holds it.
    const OperationScope operation(list_ ? qobject_cast<QWidget*>(list_->parent()) : nullptr);
    if (OnExecute) {
        OnExecute(this);
        return true;
    }
    return ExecuteTarget();
}
