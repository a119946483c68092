#pragma once
// TEdit: a one-line text box. MaxLength counts bytes of GBK text (two for a Chinese
// character, as the suite's column widths do). Of what the user types, pastes or commits
// through an input method, the whole characters that fit go in and the rest is refused
// with a beep, so a character is never split. Text set by the program is taken as it is.
#include "vcl/VclTypes.h"

#include <QLineEdit>

class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TEdit(QWidget* parent, const QString& name = {});

    QString Text() const { return text(); }
    // Taken whole, whatever the limit.
    void SetText(const QString& text);
    // 0: no limit.
    int MaxLength() const { return maxBytes_; }
    void SetMaxLength(int bytes) { maxBytes_ = bytes; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool TabStop() const { return focusPolicy() & Qt::TabFocus; }
    void SetTabStop(bool tabStop);
    void SetColor(const QColor& color);
    // The input method to switch on when the box takes the focus. Kept for the suite's
    // settings; this platform has no per-control input-method switching.
    QString ImeName() const { return imeName_; }
    void SetImeName(const QString& name) { imeName_ = name; }
    // Whether the box can take the focus now (visible and enabled).
    bool CanFocus() const;

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // The limit the box enforces; a data-aware box falls back to its field's width.
    virtual int EffectiveMaxLength() const { return maxBytes_; }
    // Whether text may replace the current text under the limit. A change that does not
    // fit whole is cut to the characters of it that fit (text and position are changed to
    // that) with a beep; false, also with a beep, when none of it fits.
    bool FitInput(QString& text, int& position) const;

    TNotifyEvent OnChange;  // the text changed, by the user or the program
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;  // the focus moved to another control

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int maxBytes_ = 0;
    QString accepted_;
    bool programText_ = false;
    QString imeName_;
    int tag_ = 0;
};
