// The settings row in memory: the 17 systable columns in order, with the defaults a new
// database starts from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace store {

// Where the main window stands after start-up (the startwz column).
enum class StartPosition : int16_t { Tray = 1, TopEdge = 2, Right = 3 };

// Colours are 0x00BBGGRR (red in the low byte).
struct SettingsRecord {
    uint32_t ymcolour = 0;
    uint32_t daycolour = 0;
    uint32_t weekdaycolour = 0;
    uint32_t timecolour = 0;
    uint32_t nlrqcolour = 0;
    uint32_t sizhucolour = 0;
    uint32_t taisuicolour = 0;
    uint32_t richongcolour = 0;
    uint32_t jiericolour = 0;
    uint32_t weathercolour = 0;
    uint32_t bqcolour = 0;
    std::string bqbackdrop;  // the note window's picture; empty = the built-in one
    int16_t isstart = 0;     // start with the desktop session
    int16_t startwz = 0;     // 1 托盘隐藏, 2 居顶隐藏, 3 靠右停留
    std::string weathercity;
    int16_t opcount = 0;           // 1 once the quick desktop has scanned the desktops
    std::vector<uint8_t> deskpic;  // the quick desktop's serialised icon list; empty = none

    // The two switches decoded once. A startwz that is none of the three, as a damaged row
    // may hold, is the tray.
    [[nodiscard]] bool startsWithSession() const { return isstart == 1; }
    [[nodiscard]] StartPosition startPosition() const {
        if (startwz == int16_t(StartPosition::TopEdge)) return StartPosition::TopEdge;
        if (startwz == int16_t(StartPosition::Right)) return StartPosition::Right;
        return StartPosition::Tray;
    }

    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

// The row a new database gets; `isstart` follows whether the start-up entry already exists.
SettingsRecord defaultSettings(bool startupShortcutExists);

}  // namespace store
