/*
 * Builds the batch dialog's own input controls and turns pasted text, an imported file or picked
 * codes into rows for the base form. The three sources go through addFrom, which shows a reading
 * error and hands the rows to AddInput; that joins them to the rows already held and passes the
 * full list to SetInput. The chosen type is read from the text of cboManaType, so the item texts
 * are data as well as captions. Without a target contract the input controls are disabled.
 */
#include "scope/HtBatchManaItem.h"

#include "gridservices/GridDialogs.h"
#include "scope/HtManaItem.h"
#include "scope/ScopeImport.h"
#include "services/MessageBoxes.h"
#include "text/Exception.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"
#include "win/FileFolder.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>

TfrmHtBatchManaItem::TfrmHtBatchManaItem(QObject* owner, const QString& LogPosition)
    : ScopeBatchForm(owner, QStringLiteral("批量增加合同经营范围"), LogPosition) {
    // The object names set here and on the controls below are plain identifiers and stay
    // untranslated; the visible text is in the captions.
    SetName(QStringLiteral("frmHtBatchManaItem"));

    // Each item text is the type code, a hyphen and the name. ManaType() takes the part before the
    // hyphen and LogContent the part after it, so a new item has to keep this form.
    lblManaType = new TLabel(this, QStringLiteral("lblManaType"), QStringLiteral("控制类型(&T)："));
    cboManaType = new TComboBox(this, QStringLiteral("cboManaType"));
    cboManaType->SetItems(
        {QStringLiteral("0-部门"), QStringLiteral("1-品类"), QStringLiteral("2-品牌"), QStringLiteral("3-商品")});
    // Supplier lists are mostly goods items.
    cboManaType->SetItemIndex(3);
    cboManaType->setFixedWidth(120);
    cboManaType->OnChange = [this](QObject* Sender) { cboManaTypeChange(Sender); };
    lblManaType->setBuddy(cboManaType);
    auto* type = new QHBoxLayout;
    type->addWidget(cboManaType);
    type->addStretch(1);
    Inputs()->addWidget(lblManaType, 1, 0, Qt::AlignRight);
    Inputs()->addLayout(type, 1, 1);

    lblInput = new TLabel(this, QStringLiteral("lblInput"), QStringLiteral("输入编码："));
    auto* input = new QHBoxLayout;
    input->setSpacing(6);
    btnPaste = new TButton(this, QStringLiteral("btnPaste"), QStringLiteral("粘贴(&V)"));
    btnPaste->OnClick = [this](QObject* Sender) { btnPasteClick(Sender); };
    btnImport = new TButton(this, QStringLiteral("btnImport"), QStringLiteral("导入文件(&I)..."));
    btnImport->OnClick = [this](QObject* Sender) { btnImportClick(Sender); };
    // The order of these items matches the encodings array in btnImportClick, which is indexed by
    // the chosen position. An item added or moved here must be added or moved there too.
    cboEncoding = new TComboBox(this, QStringLiteral("cboEncoding"));
    cboEncoding->SetItems({QStringLiteral("自动识别编码"), QStringLiteral("UTF-8"), QStringLiteral("GBK")});
    cboEncoding->SetItemIndex(0);
    cboEncoding->setToolTip(QStringLiteral("文本文件的编码"));
    btnPick = new TButton(this, QStringLiteral("btnPick"), QStringLiteral("多选编码(&M)..."));
    btnPick->OnClick = [this](QObject* Sender) { btnPickClick(Sender); };
    btnTemplate = new TButton(this, QStringLiteral("btnTemplate"), QStringLiteral("导出模板(&E)..."));
    btnTemplate->OnClick = [this](QObject* Sender) { btnTemplateClick(Sender); };
    for (QWidget* control : std::initializer_list<QWidget*>{btnPaste, btnImport, cboEncoding, btnPick})
        input->addWidget(control);
    input->addStretch(1);
    input->addWidget(btnTemplate);
    Inputs()->addWidget(lblInput, 2, 0, Qt::AlignRight);
    Inputs()->addLayout(input, 2, 1);

    // The order runs through controls of the base form as well as those made here, from the
    // contract box through the inputs to the preview grid and the closing buttons, as they follow
    // each other on screen.
    setTabOrder(edtHtCode, cboManaType);
    setTabOrder(cboManaType, btnPaste);
    setTabOrder(btnPaste, btnImport);
    setTabOrder(btnImport, cboEncoding);
    setTabOrder(cboEncoding, btnPick);
    setTabOrder(btnPick, btnTemplate);
    setTabOrder(btnTemplate, grdPreview);
    setTabOrder(grdPreview, btnDrop);
    setTabOrder(btnDrop, btnOk);
    setTabOrder(btnOk, btnCancel);
    // Sets the first enabled state of the input buttons. It has to come after they are created,
    // since TargetChanged goes through their pointers.
    TargetChanged();
}

// Takes the text before the first hyphen: "3-商品" gives "3".
QString TfrmHtBatchManaItem::ManaType() const { return cboManaType->Text().section(QLatin1Char('-'), 0, 0); }

// Works on a copy of the present rows, so the form's input changes only through SetInput. The new
// rows go behind the old ones and get the type chosen now; the old rows are passed on as they are.
bool TfrmHtBatchManaItem::AddInput(const std::vector<ScopeInputRow>& Rows) {
    std::vector<ScopeBatchRow> rows = InputRows();
    for (ScopeBatchRow& row : ScopeBatchRowsOfType(ManaType(), Rows))
        rows.push_back(std::move(row));
    return SetInput(std::move(rows));
}

// Needs a target, because Target() is dereferenced without a test. The contract and the type name
// are filled in by one arg call, so a percent sign within the contract number is not taken for a
// placeholder. With 12 rows and "3-商品" the text begins "批量增加 12 条" and ends in "商品".
QString TfrmHtBatchManaItem::LogContent(int Added) const {
    return QStringLiteral("批量增加 %1 条：合同 %2，%3")
        .arg(Added)
        .arg(Target()->HtCode, cboManaType->Text().section(QLatin1Char('-'), 1));
}

// Every row takes the new type and is checked again under it.
void TfrmHtBatchManaItem::cboManaTypeChange(QObject*) {
    std::vector<ScopeBatchRow> rows = InputRows();
    for (ScopeBatchRow& row : rows)
        row.ManaType = ManaType();
    SetInput(std::move(rows));
}

// btnTemplate is left out of the list because writing a template needs no contract. The type box
// stays usable as well, so the type can be chosen first.
void TfrmHtBatchManaItem::TargetChanged() {
    for (QWidget* control : std::initializer_list<QWidget*>{btnPaste, btnImport, cboEncoding, btnPick})
        control->setEnabled(Target().has_value());
}

// Only the call of Read is guarded here. AddInput runs after the try block, so an error shown by
// this method is one of reading, and the rows already in the form are untouched by it.
void TfrmHtBatchManaItem::addFrom(const std::function<std::vector<ScopeInputRow>()>& Read) {
    std::vector<ScopeInputRow> rows;
    try {
        rows = Read();
    } catch (const Exception& e) {
        ShowError(e.Message);
        return;
    }
    AddInput(rows);
    grdPreview->setFocus();
}

void TfrmHtBatchManaItem::btnPasteClick(QObject*) {
    addFrom([] { return ParseScopeClipboard(QGuiApplication::clipboard()->text()); });
}

void TfrmHtBatchManaItem::btnImportClick(QObject*) {
    QFileDialog dialog(this, QStringLiteral("导入经营范围"), FileFolder::Last(),
                       QStringLiteral("经营范围文件 (*.xlsx *.xls *.txt *.tsv *.csv);;所有文件 (*)"));
    dialog.setObjectName(QStringLiteral("dlgImport"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    // The folder is remembered before the file is read, so the next dialog starts there even if
    // this file turns out to be unreadable.
    FileFolder::Remember(fileName);
    const ImportEncoding encodings[] = {ImportEncoding::Detect, ImportEncoding::Utf8, ImportEncoding::Gbk};
    // With nothing selected ItemIndex() is taken as below zero, and the lower bound of 0 turns
    // that into Detect. Index 2 gives Gbk.
    const ImportEncoding encoding = encodings[std::max(0, cboEncoding->ItemIndex())];
    addFrom([&] { return ReadScopeImportFile(fileName, encoding); });
}

// The code picker of the editor for the chosen type, many rows at once.
void TfrmHtBatchManaItem::btnPickClick(QObject*) {
    const QString type = ManaType();
    QStringList picked;
    // The table and the two field names depend on the type; fields and captions are lists split by
    // "|" and have to name the same columns in the same order.
    RunSelectGridMany(TfrmHtManaItem::GetManaTable(type),
                      TfrmHtManaItem::GetManaCodeField(type) + QLatin1Char('|')
                          + TfrmHtManaItem::GetManaNameField(type),
                      QStringLiteral("编码|名称"), picked);
    // Picked codes have no source line, so they are numbered from 1 in the order picked: three
    // codes get 1, 2 and 3.
    std::vector<ScopeInputRow> rows;
    for (const QString& code : picked)
        rows.push_back({int(rows.size()) + 1, code, {}});
    // Closing the picker without a choice leaves the input alone and starts no new check.
    if (!rows.empty())
        addFrom([&rows] { return rows; });
}

void TfrmHtBatchManaItem::btnTemplateClick(QObject*) {
    try {
        WriteScopeImportTemplate(QStringLiteral("合同经营范围导入模板.xls"));
    } catch (const Exception& e) {
        ShowError(e.Message);
    }
}
