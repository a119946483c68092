#pragma once
// The template editor "合同范例设置": one contract template entered ("Add_Open") or changed
// ("Modify_Open"). Only the template list opens it, modally, and frees it after the run.
// The editor writes tHtText itself, tells the outcome in a box and the operation log, and
// closes after a successful save; after a failed one it stays open with what the user typed.
// Every way of closing ends the modal run with mrCancel: the list never asks how it ended.
// The text may hold placeholders such as {合同号}: the button "插入占位符" (Alt+I) offers the
// known ones and puts the chosen one at the cursor; OK warns about unknown ones and lets the
// user save all the same or go back to the text. The memo is out of the tab order: Alt+T or F6
// goes into it. F4 or Alt+Down in the remark opens the remark picker "…".
// Components are owned by the window (Qt parent-child); the pointers stay valid while it lives.
#include "vcl/TForm.h"

#include <QPointer>
#include <QString>

class QMenu;
class TBitBtn;
class TEdit;
class TLabel;
class TMemo;
class TPanel;
class TQuery;

class TfrmHtTextSet final : public TForm {
    Q_OBJECT
public:
    explicit TfrmHtTextSet(QObject* owner = nullptr);

    static const QString AddOpen;     // "Add_Open"
    static const QString ModifyOpen;  // "Modify_Open"

    // Set by the list window before the editor is shown; any other text opens it unchanged.
    QString FOpenMode;

    TPanel* Panel1;
    TLabel* Label1;
    TEdit* edtTxtCode;
    TLabel* Label2;
    TEdit* edtTxtName;
    TBitBtn* bbtnPlaceholder;
    QMenu* mnuPlaceholders;
    TMemo* memTxtContent;
    TPanel* Panel3;
    TLabel* Label3;
    TEdit* edtZyName;
    TBitBtn* bbtnSel;
    TPanel* Panel2;
    TBitBtn* bbtnOk;
    TBitBtn* bbtnClose;
    TQuery* qryHtSetInfor;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormKeyPress(QChar& Key) override;
    void FormClose(TCloseAction& Action) override;
    void FormDestroy() override;

    void edtTxtCodeExit(QObject* Sender);
    void bbtnSelClick(QObject* Sender);
    void bbtnOkClick(QObject* Sender);
    void bbtnCloseClick(QObject* Sender);
    void InsertPlaceholder(const QString& Name);

private:
    // Closes qryHtSetInfor, points it at dbMain's database and gives it the lines.
    void PrepareQuery(const QStringList& lines);
    // Runs the prepared insert or update with the four inputs; tells and logs the outcome.
    // True when the row was written.
    // No unknown placeholder, or the user saves all the same.
    bool PlaceholdersAccepted();
    bool SaveTemplate(const QString& position, const QString& doneText, const QString& logSuffix,
                      const QString& failedText);
};

// The open editor, or null: set by the list window, emptied when the editor goes.
extern QPointer<TfrmHtTextSet> frmHtTextSet;
