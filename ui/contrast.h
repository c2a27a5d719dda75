// How far apart two colours stand for a reader (the WCAG 2 contrast ratio), and the backdrop
// that keeps a user's text colour readable where it would vanish into a picture.
#pragma once

#include <QColor>

namespace ui {

// The ratio normal-size text needs to be read comfortably (WCAG AA).
inline constexpr double kReadableContrast = 4.5;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(const QColor& c);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// The backdrop to draw behind `text` standing on `behind`: none (an invalid colour) when the
// two already stand kReadableContrast apart, else a light or a dark one, whichever stands
// further from `text`.
QColor readableBackdrop(const QColor& text, const QColor& behind);

}  // namespace ui
