// What the settings page decides: its eleven colour rows, the start-position explanation,
// the cleaned city, and the save with its status text. The page widget only shows these.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/app_paths.h"
#include "store/settings_record.h"

namespace store {

struct ColourRow {
    int y;
    std::string_view label;
    int tag;  // the picker's tag, 10001-10011
    std::string_view example;
    uint32_t store::SettingsRecord::*field;
};

// In the order of the page, top to bottom.
extern const std::array<ColourRow, 11> kColourRows;

inline constexpr int kFirstPickerTag = 10001;

// The example a picker with `tag` recolours: its position in kColourRows, -1 for a tag that
// is empty, too small or too large.
int exampleIndexOfTag(std::string_view tag);

// The weizhiBox items: text and value.
struct StartPositionItem {
    std::string_view text;
    int value;
};
inline constexpr std::array<StartPositionItem, 3> kStartPositions{
    {{"托盘隐藏", 1}, {"居顶隐藏", 2}, {"靠右停留", 3}}};

// The red explanation under "wzts" for the selected index of weizhiBox.
std::string_view startPositionExplanation(int index);

// The city with every "省", "市" and "县" removed, then every blank.
std::string cleanCity(std::string_view typed);

inline constexpr std::string_view kSettingsSavedText = "更新系统数据成功!";
inline constexpr std::string_view kSettingsSaveFailedText = "更新系统数据失败!";
// How long the save's message stays in sight before the page gives way to the calendar:
// switching at once would hide it before anyone could read it.
inline constexpr int kSaveMessageMs = 1500;

// What the page holds when the user presses save.
struct SettingsForm {
    std::array<uint32_t, 11> colours{};  // in kColourRows order
    std::string backdrop;
    bool startWithSystem = false;
    int startPosition = 1;  // the selected item's value
    std::string city;       // as typed
};

// Copies the form into `settings` (the colours, picture and start flag first, then the
// start position and the cleaned city), as the page does before it writes.
void applyForm(const SettingsForm& form, store::SettingsRecord& settings);

// Writes the settings row (update when one exists, else insert); true on success.
bool writeSettings(const store::SettingsRecord& settings, const store::AppPaths& paths);

}  // namespace store
