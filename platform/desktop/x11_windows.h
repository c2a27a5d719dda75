// What Qt leaves to the window manager, done by hand on X11: where a mapped window really is,
// and stacking an unmanaged window.
#pragma once

class QWindow;

namespace platform {

// Tells Qt where the X server has the mapped `window`, when Qt's own idea differs. A window
// moved while unmapped and then mapped under a reparenting window manager can leave Qt with
// the frame's position from before the window manager placed it (often 0,0), and every
// pop-up of the window then opens that far from its control. True when it was corrected.
bool syncPositionWithServer(QWindow& window);

// Writes WM_TRANSIENT_FOR of the mapped `window` as `owner`: a window manager then stacks the
// window with its owner and above it. Qt itself writes it only for dialogs and tools.
bool setTransientFor(const QWindow& window, const QWindow& owner);

// Puts the unmanaged `lower` directly below the top-level frame that holds `upper` (the window
// manager's frame, or `upper` itself when nothing manages it). A window manager stacks only
// the windows it manages (openbox keeps them all below a reference window of its own), so an
// unmanaged panel would stay above every window opened after it. False when the platform is
// not X11 or a window is not there.
bool stackJustBelow(const QWindow& lower, const QWindow& upper);

}  // namespace platform
