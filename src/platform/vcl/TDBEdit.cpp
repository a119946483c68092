/*
 * Carries a value between one field and the box. Data source events and changed bindings lead to
 * load, which overwrites the text and clears modified_. Typing leads to userEdited, which makes
 * sure the dataset is in an edit or insert state and then sets modified_. UpdateRecord writes to
 * the field only while modified_ is set, on a focus loss or a direct call.
 */
#include "vcl/TDBEdit.h"

#include "text/Exception.h"
#include "win/Application.h"

#include <QFocusEvent>

TDBEdit::TDBEdit(QWidget* parent, const QString& name) : TEdit(parent, name) {
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::userEdited);
}

void TDBEdit::SetDataSource(TDataSource* dataSource) {
    if (dataSource_)
        disconnect(dataSource_, nullptr, this, nullptr);
    dataSource_ = dataSource;
    if (dataSource) {
        connect(dataSource, &TDataSource::DataChange, this, [this](TField* field) {
            if (!field || field == Field())
                load();
        });
        connect(dataSource, &TDataSource::StateChange, this, &TDBEdit::load);
    }
    load();
}

void TDBEdit::SetDataField(const QString& fieldName) {
    dataField_ = fieldName;
    load();
}

TField* TDBEdit::Field() const {
    TDataSet* dataSet = dataSource_ ? dataSource_->DataSet() : nullptr;
    return dataSet && dataSet->Active() && !dataField_.isEmpty() ? dataSet->FindField(dataField_) : nullptr;
}

int TDBEdit::EffectiveMaxLength() const {
    // A result of 0 means no limit to TEdit::FitInput.
    if (MaxLength() > 0)
        return MaxLength();
    const TField* field = Field();
    return field ? field->Size() : 0;
}

void TDBEdit::load() {
    const TField* field = Field();
    loading_ = true;
    SetText(field ? field->AsString() : QString());
    loading_ = false;
    modified_ = false;
}

void TDBEdit::userEdited() {
    if (loading_)
        return;
    TDataSet* dataSet = dataSource_ ? dataSource_->DataSet() : nullptr;
    const TDataSetState state = dataSet ? dataSet->State() : TDataSetState::dsInactive;
    if (state == TDataSetState::dsBrowse && dataSource_->AutoEdit() && Field()) {
        const QString typed = text();
        try {
            dataSet->Edit();
        } catch (const Exception& e) {
            // Puts the field's value back, so the refused typing is gone before the message shows.
            load();
            if (TApplication* app = Application())
                app->MessageBox(e.Message, app->Title, mb::ICONSTOP);
            return;
        }
        // Edit reloads the row into this box; the typed text stays the user's.
        loading_ = true;
        SetText(typed);
        loading_ = false;
    } else if (state != TDataSetState::dsEdit && state != TDataSetState::dsInsert) {
        // No edit can start here: the field's value, or an empty text without a field, replaces
        // what was typed.
        load();
        return;
    }
    modified_ = true;
}

void TDBEdit::UpdateRecord() {
    if (!modified_)
        return;
    TField* field = Field();
    if (!field)
        return;
    // Cleared before the write, so a focus loss caused by a field's change handler doesn't write a
    // second time.
    modified_ = false;
    const QString value = text();
    field->SetAsString(value);
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
    // Switching windows or opening a popup leaves the typed text pending.
    if (modified_ && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        try {
            UpdateRecord();
        } catch (const Exception& e) {
            if (TApplication* app = Application())
                app->MessageBox(e.Message, app->Title, mb::ICONSTOP);
        }
    }
    // OnExit runs in here, so its handler comes after the write to the field.
    TEdit::focusOutEvent(event);
}
