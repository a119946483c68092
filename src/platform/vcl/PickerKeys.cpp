#include "vcl/PickerKeys.h"

#include <QAbstractButton>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

void BindPickerKeys(QWidget* box, QAbstractButton* picker) {
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_F4), Qt::ALT | Qt::Key_Down}) {
        auto* shortcut = new QShortcut(QKeySequence(key), box);
        shortcut->setContext(Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, box, [button = QPointer<QAbstractButton>(picker)] {
            if (button && button->isEnabled() && button->isVisible())
                button->click();
        });
    }
}
