#include "vcl/TMemo.h"

#include "vcl/HandlerGuard.h"
#include <QRegularExpression>

TMemo::TMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent) {
    setObjectName(name);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (OnChange)
            HandlerGuard::Run([this] { OnChange(this); });
    });
}

QString TMemo::Text() const { return toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")); }

void TMemo::SetText(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r"));
    setPlainText(QString(text).replace(lineEnd, QStringLiteral("\n")));
}

QStringList TMemo::Lines() const {
    const QString text = toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& lines) { setPlainText(lines.join(QLatin1Char('\n'))); }

void TMemo::SetScrollBars(TScrollStyle style) {
    const bool horizontal = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    const bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    // A horizontal bar means long lines stay whole, as in the suite's memo boxes.
    setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void TMemo::SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }
