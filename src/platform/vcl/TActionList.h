#pragma once
// TActionList: a window's actions in list order, with the image list their images come
// from. The actions are added to the owning widget, so their shortcuts work in its window.
#include "vcl/TImageList.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class TAction;

class TActionList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TActionList(QWidget* owner, const QString& name = {});

    int ActionCount() const { return int(actions_.size()); }
    TAction* Actions(int index) const { return actions_.at(index); }
    const QList<TAction*>& ActionsInOrder() const { return actions_; }
    TAction* FindAction(const QString& name) const;

    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    friend class TAction;
    void Add(TAction* action);
    void Remove(TAction* action);

    QWidget* owner_;
    QList<TAction*> actions_;
    QPointer<TImageList> images_;
    int tag_ = 0;
};
