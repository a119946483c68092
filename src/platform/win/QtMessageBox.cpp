#include "win/QtMessageBox.h"

#include "win/Application.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMainWindow>
#include <QSpacerItem>
#include <QStyle>

namespace QtMessageBox {

QMessageBox::Icon IconFor(int flags) {
    // Masking lets icon and buttons share one number: 36 is 32 + 4, a question icon here and Yes
    // and No in ButtonsFor.
    switch (flags & mb::ICONMASK) {
    case mb::ICONSTOP:
        return QMessageBox::Critical;
    case mb::ICONQUESTION:
        return QMessageBox::Question;
    case mb::ICONEXCLAMATION:
        return QMessageBox::Warning;
    case mb::ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsFor(int flags) {
    switch (flags & mb::TYPEMASK) {
    case mb::OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case mb::ABORTRETRYIGNORE:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case mb::YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case mb::YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    case mb::RETRYCANCEL:
        return QMessageBox::Retry | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

int ResultFor(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return mb::IDOK;
    case QMessageBox::Cancel:
        return mb::IDCANCEL;
    case QMessageBox::Abort:
        return mb::IDABORT;
    case QMessageBox::Retry:
        return mb::IDRETRY;
    case QMessageBox::Ignore:
        return mb::IDIGNORE;
    case QMessageBox::Yes:
        return mb::IDYES;
    case QMessageBox::No:
        return mb::IDNO;
    default:
        return 0;
    }
}

namespace {

// A short text makes a narrow box, and the window manager then cuts the caption: the title
// bar shows it, often in bold, beside the window icon and three buttons as wide as the bar
// is high.
void MakeRoomForCaption(QMessageBox& box) {
    // This relies on QMessageBox laying itself out in a grid; with another layout the box keeps
    // its usual width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    // Four bar heights cover the icon and three buttons: a 200-pixel caption with a 24-pixel bar
    // needs 200 + 96 = 296.
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 4 * bar;
    const QMargins margins = grid->contentsMargins();
    // An extra row of no height spans all columns and forces the width without moving the
    // contents. The margins are taken off because the layout adds them again: 296 with 11 on
    // either side leaves a spacer of 274.
    grid->addItem(
        new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
        grid->rowCount(), 0, 1, grid->columnCount());
}

// A name in braces ({经营方式}, a placeholder) is read as one word: word joiners between its
// characters keep the box from breaking it across two lines, as it would between any two
// Chinese characters. Only what is shown changes.
QString KeepBracedNamesWhole(const QString& text) {
    constexpr qsizetype LongestName = 40;
    QString shown;
    shown.reserve(text.size() + text.size() / 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype close = text[i] == QLatin1Char('{') ? text.indexOf(QLatin1Char('}'), i + 1) : -1;
        const QStringView inside = close < 0 ? QStringView() : QStringView(text).mid(i + 1, close - i - 1);
        if (close < 0 || inside.size() > LongestName || inside.contains(QLatin1Char('{'))
            || inside.contains(QLatin1Char('\n'))) {
            shown += text[i];
            continue;
        }
        for (qsizetype j = i; j <= close; ++j) {
            shown += text[j];
            // Not inside a pair of UTF-16 halves.
            if (j < close && !text[j].isHighSurrogate())
                shown += QChar(0x2060);
        }
        i = close;
    }
    return shown;
}

}  // namespace

int Show(const QString& text, const QString& caption, int flags) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    QWidget* parent = Application() ? Application()->DialogOwner() : QApplication::activeWindow();
    QMessageBox box(IconFor(flags), caption, KeepBracedNamesWhole(text), ButtonsFor(flags), parent);
    box.setObjectName(QStringLiteral("NvMessageBox"));
    MakeRoomForCaption(box);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return ResultFor(box.standardButton(box.clickedButton()));
}

}  // namespace QtMessageBox
