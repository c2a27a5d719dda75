// Colour values as the settings store them (0x00BBGGRR, red in the low byte) turned into Qt
// colours.
#pragma once

#include <QColor>
#include <cstdint>

namespace ui {

inline QColor fromWinColour(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline uint32_t toWinColour(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

// The grey of the page backgrounds, lists and edit boxes: RGB(102, 104, 110).
inline constexpr uint32_t kPanelGrey = 0x6E6866;

}  // namespace ui
