// Default settings: the colours of the dark panel look, tray position, no city yet.
#include "store/settings_record.h"

namespace store {

SettingsRecord defaultSettings(bool startupShortcutExists) {
    SettingsRecord s;
    s.ymcolour = 0x00FFFF;
    s.daycolour = 0xFFFFFF;
    s.weekdaycolour = 0x80A080;
    s.timecolour = 0xECECEC;
    s.nlrqcolour = 0x0000FF;
    s.sizhucolour = 0x00FF00;
    s.taisuicolour = 0xFF00FF;
    s.richongcolour = 0x0000FF;
    s.jiericolour = 0xFFFFFF;
    s.weathercolour = 0xFFFFFF;
    s.bqcolour = 0x000000;
    s.isstart = startupShortcutExists ? 1 : 0;
    s.startwz = 1;
    s.opcount = 0;
    return s;
}

}  // namespace store
