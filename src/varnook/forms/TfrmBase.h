#pragma once
// TfrmBase: the base of the module's list windows. It holds the suite's standard action
// set aclBase (29 actions with fixed captions, categories and tags) and its image list,
// binds every action to a virtual handler named after it (actAdd runs actAddExecute), and
// destroys itself when closed. A derived window takes over a command by overriding its
// handler; it never rebinds the actions.
//
// Showing the window disables every action (of the base or the derived window) whose tag is
// 0; tag-1 actions keep their state. What the user may use is enabled by the derived window.
// Components are owned by the window (Qt parent-child); the pointers stay valid while it lives.
#include "vcl/TForm.h"

class TAction;
class TActionList;
class TDataSetFirst;
class TDataSetLast;
class TDataSetNext;
class TDataSetPrior;
class TDataSource;
class TImageList;
class TPopupMenu;

class TfrmBase : public TForm {
    Q_OBJECT
public:
    explicit TfrmBase(QObject* owner = nullptr);

    // Enables first and prior when the open dataset of DataSource has records and is not at
    // its beginning, next and last when it has records and is not at its end. Without a
    // data source or with a closed dataset nothing changes.
    void UpdateNavigateActions(TDataSource* DataSource);

    TImageList* imlBase;
    TActionList* aclBase;
    TPopupMenu* PopOtherOp;

    TAction* actConvert;
    TAction* actConvertToExcel;
    TAction* actConvertToText;
    TAction* actConvertToHtml;
    TAction* actConvertToOther;
    TAction* actPreview;
    TAction* actPrint;
    TAction* actAdd;
    TAction* actEdit;
    TAction* actDelete;
    TAction* actSave;
    TAction* actCancel;
    TDataSetFirst* actFirst;
    TDataSetPrior* actPrior;
    TDataSetNext* actNext;
    TDataSetLast* actLast;
    TAction* actColumn;
    TAction* actSort;
    TAction* actQuery;
    TAction* actFilt;
    TAction* actFind;
    TAction* actClose;
    TAction* actCheck;
    TAction* actApply;
    TAction* actAssess;
    TAction* actAccount;
    TAction* ActOther;
    TAction* ActAssistant;
    TAction* actPrnDesign;

protected:
    // The show step: disables every action of the window whose tag is 0.
    void FormShow() override;
    // Closing destroys the window.
    void FormClose(TCloseAction& Action) override;

    // Closes the window.
    virtual void actCloseExecute(QObject* Sender);
    // Move the dataset of the action's data source; nothing without one or when it is closed.
    virtual void actFirstExecute(QObject* Sender);
    virtual void actPriorExecute(QObject* Sender);
    virtual void actNextExecute(QObject* Sender);
    virtual void actLastExecute(QObject* Sender);

    // Hooks: nothing in the base.
    virtual void actConvertExecute(QObject* Sender) {}
    virtual void actConvertToExcelExecute(QObject* Sender) {}
    virtual void actConvertToTextExecute(QObject* Sender) {}
    virtual void actConvertToHtmlExecute(QObject* Sender) {}
    virtual void actConvertToOtherExecute(QObject* Sender) {}
    virtual void actPreviewExecute(QObject* Sender) {}
    virtual void actPrintExecute(QObject* Sender) {}
    virtual void actAddExecute(QObject* Sender) {}
    virtual void actEditExecute(QObject* Sender) {}
    virtual void actDeleteExecute(QObject* Sender) {}
    virtual void actSaveExecute(QObject* Sender) {}
    virtual void actCancelExecute(QObject* Sender) {}
    virtual void actColumnExecute(QObject* Sender) {}
    virtual void actSortExecute(QObject* Sender) {}
    virtual void actQueryExecute(QObject* Sender) {}
    virtual void actFiltExecute(QObject* Sender) {}
    virtual void actFindExecute(QObject* Sender) {}
    virtual void actCheckExecute(QObject* Sender) {}
    virtual void actApplyExecute(QObject* Sender) {}
    virtual void actAssessExecute(QObject* Sender) {}
    virtual void actAccountExecute(QObject* Sender) {}
    virtual void ActOtherExecute(QObject* Sender) {}
    virtual void ActAssistantExecute(QObject* Sender) {}
    virtual void actPrnDesignExecute(QObject* Sender) {}

private:
    template <class A = TAction>
    A* addAction(const char* name, const char* category, const QString& caption, void (TfrmBase::*handler)(QObject*));
};
