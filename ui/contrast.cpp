// The WCAG 2 contrast ratio and the readable backdrop.
#include "ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// sRGB channel to linear light, as WCAG 2 defines it.
double linear(double channel) {
    // Channels arrive as 0 to 1 from redF and the others; below 0.04045 the curve is a straight
    // line.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The two backdrops readableBackdrop chooses between, one near white and one near black.
const QColor kLightBackdrop{0xf4, 0xf1, 0xe8};
const QColor kDarkBackdrop{0x0b, 0x0e, 0x12};

}  // namespace

double relativeLuminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Argument order does not matter. White (1) against black (0) gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableBackdrop(const QColor& text, const QColor& behind) {
    if (contrastRatio(text, behind) >= kReadableContrast) return {};
    // On a tie the light backdrop is taken.
    return contrastRatio(text, kLightBackdrop) >= contrastRatio(text, kDarkBackdrop)
               ? kLightBackdrop
               : kDarkBackdrop;
}

}  // namespace ui
