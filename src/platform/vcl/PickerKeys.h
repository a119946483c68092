#pragma once
// The keys that open a box's "…" picker, as a combo box opens its list: F4 or Alt+Down while
// the box has the focus presses the picker's button. The button itself may stay out of the tab
// order; nothing happens while it is disabled or hidden. The shortcuts belong to the box.
class QAbstractButton;
class QWidget;

void BindPickerKeys(QWidget* box, QAbstractButton* picker);
