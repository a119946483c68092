#pragma once
// TMemo: a multi-line text box. Text uses CR LF between lines, as the suite stores texts;
// the box itself shows plain lines. Setting text accepts CR LF, LF or CR line ends.
#include "vcl/VclTypes.h"

#include <QPlainTextEdit>
#include <QStringList>

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TMemo(QWidget* parent, const QString& name = {});

    QString Text() const;
    void SetText(const QString& text);
    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    void Clear() { clear(); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    void SetScrollBars(TScrollStyle style);
    bool TabStop() const { return focusPolicy() & Qt::TabFocus; }
    void SetTabStop(bool tabStop);
    QString ImeName() const { return imeName_; }
    void SetImeName(const QString& name) { imeName_ = name; }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    TNotifyEvent OnChange;

private:
    QString imeName_;
    int tag_ = 0;
};
