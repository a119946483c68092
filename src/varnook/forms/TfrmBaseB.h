#pragma once
// TfrmBaseB: TfrmBase with the suite's standard tool bar (in a cool bar at the top) and the
// standard pop-up menu for grids, popBaseB, which a derived window attaches to its grid
// (TPopupMenu::AttachTo): the items' own shortcuts Ctrl+A, Ctrl+E and Ctrl+D then work
// while that grid has the focus. Buttons and items follow their actions; hiding an action
// hides its button and item.
#include "forms/TfrmBase.h"

class TCoolBar;
class TMenuItem;
class TToolBar;
class TToolButton;

class TfrmBaseB : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmBaseB(QObject* owner = nullptr);

    TAction* ActRefresh1;

    TCoolBar* CoolBar1;
    TToolBar* ToolBar1;
    TToolButton* tbtnClose;
    TToolButton* tbtnNone1;
    TToolButton* tbtnAdd;
    TToolButton* tbtnEdit;
    TToolButton* tbtnDelete;
    TToolButton* tbtnSave;
    TToolButton* tbtnCancel;
    TToolButton* tbtnNone2;
    TToolButton* tbtnPrint;
    TToolButton* tbtnPreview;
    TToolButton* tbtnNone4;
    TToolButton* tbtnQuery;

    TPopupMenu* popBaseB;
    TMenuItem* pmnAdd;
    TMenuItem* pmnEdit;
    TMenuItem* pmnDelete;
    TMenuItem* pmnSave;
    TMenuItem* pmnCancel;
    TMenuItem* pmnNone1;
    TMenuItem* pmnConvert;
    TMenuItem* pmnConvertToExcel;
    TMenuItem* pmnConvertToText;
    TMenuItem* pmnConvertToHtml;
    TMenuItem* pmnNone11;
    TMenuItem* pmnConvertToOther;
    TMenuItem* pmnNone2;
    TMenuItem* pmnPreview;
    TMenuItem* pmnPrint;
    TMenuItem* pmnNone3;
    TMenuItem* pmnQuery;

private:
    TToolButton* addButton(const char* name, TAction* action, const QString& caption, int image);
    template <class Parent>
    TMenuItem* addItem(Parent* parent, const char* name, TAction* action, const QString& caption = {},
                       const QKeySequence& shortCut = {});
    template <class Parent>
    TMenuItem* addSeparator(Parent* parent, const char* name);
};
