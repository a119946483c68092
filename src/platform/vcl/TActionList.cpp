/*
 * Keeps plain pointers to actions that enter through Add and leave through Remove, which TAction
 * calls from its constructor and destructor.
 */
#include "vcl/TActionList.h"

#include "vcl/TAction.h"
#include "vcl/TImageList.h"

#include <QWidget>

TActionList::TActionList(QWidget* owner, const QString& name) : QObject(owner), owner_(owner) { setObjectName(name); }

TAction* TActionList::FindAction(const QString& name) const {
    for (TAction* a : actions_)
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

void TActionList::SetImages(TImageList* images) {
    images_ = images;
    // Actions hold a finished icon, so a new image list shows only after they fetch theirs again.
    for (TAction* a : actions_)
        a->UpdateImage();
}

void TActionList::Add(TAction* action) {
    actions_.append(action);
    if (owner_)
        owner_->addAction(action);
}

void TActionList::Remove(TAction* action) { actions_.removeOne(action); }
