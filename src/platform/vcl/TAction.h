#pragma once
// TAction: a command of a window on QAction. Tool buttons and menu items bound to it
// follow its enabled and visible state; its own shortcut works anywhere in its window.
// Running it (trigger, its shortcut, a bound button or item) calls Execute.
#include "vcl/TActionList.h"
#include "vcl/VclTypes.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>

class TAction : public QAction {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    // The action joins the list (which may be null) and is owned by it.
    explicit TAction(TActionList* list, const QString& name = {});
    ~TAction() override;

    TActionList* ActionList() const { return list_.data(); }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    QString Name() const { return objectName(); }
    QString Category() const { return category_; }
    void SetCategory(const QString& category) { category_ = category; }
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QKeySequence ShortCut() const { return shortcut(); }
    void SetShortCut(const QKeySequence& shortCut) { setShortcut(shortCut); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    // Index into the action list's image list; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    void UpdateImage();

    // When enabled: runs OnExecute, or the action's own behaviour when there is none.
    // Returns whether anything ran.
    bool Execute();

    // The handler; Sender is the action.
    TNotifyEvent OnExecute;

protected:
    // What the action does without an OnExecute handler; nothing for a plain action.
    virtual bool ExecuteTarget() { return false; }

private:
    QPointer<TActionList> list_;
    int tag_ = 0;
    QString category_;
    int imageIndex_ = -1;
};
