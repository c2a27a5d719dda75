// Keys every window shares: Escape closes it, as a dialog's would; Tab in the order it is seen.
#pragma once

#include <initializer_list>

class QAbstractButton;
class QWidget;

namespace ui {

// Escape closes `window` (through close(), so its own close handling runs).
void closeOnEscape(QWidget* window);
// Escape in `window` presses `button`: for windows whose way out is one of their own buttons
// (hiding the panel, putting a reminder off), so the key does exactly what the button does.
void pressOnEscape(QWidget* window, QAbstractButton* button);

// Tab goes through `widgets` in the order given (each right after the one before), for places
// where the order they were made in is not the order they are seen in.
void chainTabOrder(std::initializer_list<QWidget*> widgets);

}  // namespace ui
