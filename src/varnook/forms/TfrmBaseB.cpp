/*
 * Builds the fixed frame a list window inherits: a tool bar inside a cool bar aligned to the top,
 * and a pop-up menu for a grid, both wired to actions that the TfrmBase constructor has already
 * created. All the work happens in the constructor, through small helpers that create one button,
 * item or separator each. Because buttons and items share actions, a handler overridden in a
 * derived window serves both. The menu is only built here, not attached to a grid.
 */
#include "forms/TfrmBaseB.h"

#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TAlignLayout.h"
#include "vcl/TCoolBar.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

// The button belongs to ToolBar1, so the bar has to exist before the first call. Caption and image
// go on after the action, so the button's own values are the last ones set.
TToolButton* TfrmBaseB::addButton(const char* name, TAction* action, const QString& caption, int image) {
    auto* button = new TToolButton(ToolBar1, QLatin1String(name));
    button->SetAction(action);
    button->SetCaption(caption);
    button->SetImageIndex(image);
    return button;
}

// Parent is either the pop-up menu or one of its items; an item as parent gives a submenu, as with
// pmnConvert.
template <class Parent>
TMenuItem* TfrmBaseB::addItem(Parent* parent, const char* name, TAction* action, const QString& caption,
                              const QKeySequence& shortCut) {
    auto* item = new TMenuItem(parent, QLatin1String(name));
    item->SetAction(action);
    // An empty caption or shortcut writes nothing, so the item stays as SetAction left it; pmnSave
    // and pmnCancel are made this way.
    if (!caption.isEmpty())
        item->SetCaption(caption);
    if (!shortCut.isEmpty())
        item->SetShortCut(shortCut);
    return item;
}

template <class Parent>
TMenuItem* TfrmBaseB::addSeparator(Parent* parent, const char* name) {
    auto* item = new TMenuItem(parent, QLatin1String(name));
    item->SetSeparator();
    return item;
}

TfrmBaseB::TfrmBaseB(QObject* owner) : TfrmBase(owner) {
    SetName(QStringLiteral("frmBaseB"));
    SetCaption(QStringLiteral("frmBaseB"));

    // These three have no button or item here; the captions go on the actions themselves, for
    // whatever a derived window links to them.
    actCheck->SetCaption(QStringLiteral("审核"));
    actApply->SetCaption(QStringLiteral("申请"));
    actAssess->SetCaption(QStringLiteral("审批"));
    ActRefresh1 = new TAction(aclBase, QStringLiteral("ActRefresh1"));
    ActRefresh1->SetCategory(QStringLiteral("Operate"));
    ActRefresh1->SetCaption(QStringLiteral("ActRefresh1"));

    CoolBar1 = new TCoolBar(this, QStringLiteral("CoolBar1"));
    TAlignLayout::SetAlign(CoolBar1, TAlign::alTop);
    ToolBar1 = new TToolBar(CoolBar1, QStringLiteral("ToolBar1"));
    CoolBar1->AddBand(ToolBar1, 35);
    // The image numbers passed to addButton, such as 18 for tbtnClose, index into this list.
    ToolBar1->SetImages(imlBase);
    ToolBar1->SetButtonSize(43, 35);
    ToolBar1->SetShowCaptions(true);

    tbtnClose = addButton("tbtnClose", actClose, QStringLiteral(" 关闭 "), 18);
    tbtnNone1 = ToolBar1->AddSeparator(QStringLiteral("tbtnNone1"), 8);
    tbtnAdd = addButton("tbtnAdd", actAdd, QStringLiteral("增加"), 9);
    tbtnEdit = addButton("tbtnEdit", actEdit, QStringLiteral("修改"), 6);
    tbtnDelete = addButton("tbtnDelete", actDelete, QStringLiteral("删除"), 8);
    tbtnSave = addButton("tbtnSave", actSave, QStringLiteral("保存"), 12);
    tbtnCancel = addButton("tbtnCancel", actCancel, QStringLiteral("取消"), 19);
    tbtnNone2 = ToolBar1->AddSeparator(QStringLiteral("tbtnNone2"), 8);
    tbtnPrint = addButton("tbtnPrint", actPrint, QStringLiteral("打印"), 3);
    tbtnPreview = addButton("tbtnPreview", actPreview, QStringLiteral("预览"), 4);
    tbtnNone4 = ToolBar1->AddSeparator(QStringLiteral("tbtnNone4"), 8);
    tbtnQuery = addButton("tbtnQuery", actQuery, QStringLiteral("条件"), 17);

    popBaseB = new TPopupMenu(this, QStringLiteral("popBaseB"));
    // One action carries two texts: actAdd reads "增加" on its button and "增加(&A) ..." here, where
    // the ampersand marks the access key.
    pmnAdd = addItem(popBaseB, "pmnAdd", actAdd, QStringLiteral("增加(&A) ..."), QKeySequence(Qt::CTRL | Qt::Key_A));
    pmnEdit = addItem(popBaseB, "pmnEdit", actEdit, QStringLiteral("修改(&E) ..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    pmnDelete =
        addItem(popBaseB, "pmnDelete", actDelete, QStringLiteral("删除(&D) ..."), QKeySequence(Qt::CTRL | Qt::Key_D));
    pmnSave = addItem(popBaseB, "pmnSave", actSave);
    pmnCancel = addItem(popBaseB, "pmnCancel", actCancel);
    pmnNone1 = addSeparator(popBaseB, "pmnNone1");
    // Has to be created before the items below that take it as their parent.
    pmnConvert = addItem(popBaseB, "pmnConvert", actConvert);
    pmnConvertToExcel =
        addItem(pmnConvert, "pmnConvertToExcel", actConvertToExcel, QStringLiteral("Excel文件格式(&E)..."));
    pmnConvertToText = addItem(pmnConvert, "pmnConvertToText", actConvertToText, QStringLiteral("文本格式(&T) ..."));
    pmnConvertToHtml = addItem(pmnConvert, "pmnConvertToHtml", actConvertToHtml, QStringLiteral("HTML格式(&P)..."));
    pmnNone11 = addSeparator(pmnConvert, "pmnNone11");
    pmnConvertToOther = addItem(pmnConvert, "pmnConvertToOther", actConvertToOther, QStringLiteral("其它格式(&O)..."));
    pmnNone2 = addSeparator(popBaseB, "pmnNone2");
    pmnPreview = addItem(popBaseB, "pmnPreview", actPreview);
    pmnPrint = addItem(popBaseB, "pmnPrint", actPrint);
    pmnNone3 = addSeparator(popBaseB, "pmnNone3");
    pmnQuery = addItem(popBaseB, "pmnQuery", actQuery, QStringLiteral("查询条件(&Q) ..."));
}
