// Keys every secondary window shares: Escape closes it, as a dialog's would.
#pragma once

class QWidget;

namespace ui {

// Escape closes `window` (through close(), so its own close handling runs).
void closeOnEscape(QWidget* window);

}  // namespace ui
