// The main window's design: wnlWindows, 320 x 600, its controls' places and sizes, the page
// buttons of the bottom bar and the tooltips registered at creation.
#pragma once

#include <array>
#include <string_view>

#include "ui/layout_table.h"
#include "version.h"

namespace shell {

inline constexpr std::string_view kMainCaption = "Qorvel万年历 V" QORVEL_VERSION;
inline constexpr std::string_view kTrayTip =
    "Qorvel万年历-不仅是一款最全万年历更是最好用的用户桌面辅助工具";

inline constexpr std::array<ui::Placement, 12> kMainLayout{{
    {"closeWnlwinButton", 284, 5, 35, 25},
    {"myList", 0, 30, ui::kPageWidth, ui::kPageHeight},
    {"CaiDanButton", 0, 576, 45, 24},
    {"riliButton", 50, 568, 25, 25},
    {"tv_Button", 83, 568, 25, 25},
    {"bq_Button", 116, 568, 25, 25},
    {"tx_Button", 149, 568, 25, 25},
    {"desk_Button", 182, 568, 25, 25},
    {"myWebButton", 215, 568, 25, 25},
    {"SetSysButton", 248, 568, 25, 25},
    {"myhomeButton", 286, 568, 25, 25},
    {"caption", 32, 5, 240, 20},
}};

// Pages of myList by index.
enum Page : int {
    kCalendarPage = 0,
    kDeskPage = 1,
    kWebPage = 2,
    kReminderPage = 3,
    kSettingsPage = 4,
    kDataPage = 5,
    kNotesPage = 6
};
inline constexpr int kPageCount = 7;

// The six page buttons act as one radio group: the current page's button is disabled.
struct PageButton {
    std::string_view name;
    int page;
    std::string_view picture;
};
inline constexpr std::array<PageButton, 6> kPageButtons{{
    {"riliButton", kCalendarPage, "page_calendar"},
    {"desk_Button", kDeskPage, "page_desk"},
    {"myWebButton", kWebPage, "page_web"},
    {"tx_Button", kReminderPage, "page_reminders"},
    {"SetSysButton", kSettingsPage, "page_settings"},
    {"bq_Button", kNotesPage, "page_notes"},
}};

// Page titles for the pages other subsystems fill in.
inline constexpr std::array<std::string_view, kPageCount> kPageTitles{
    "万年历", "快捷桌面", "网址导航", "事件提醒", "系统设置", "数据管理", "电子便签"};

struct Tooltip {
    std::string_view control;
    std::string_view text;
};
// In registration order; a control registered twice keeps the later text.
inline constexpr std::array<Tooltip, 31> kTooltips{{
    {"riliButton", "日历月历"},
    {"tv_Button", "集合央视和地方卫视等数十多个高清电视在线直播"},
    {"bq_Button", "电子便签"},
    {"tx_Button", "设置事务、朋友生日等事件提醒"},
    {"desk_Button", "快捷桌面-从此您可以隐藏您的桌面了"},
    {"myWebButton", "快速上网导航-精选网址大全"},
    {"SetSysButton", "系统参数设置"},
    {"myPcButton", "打开我的电脑"},
    {"mykongZhiButton", "打开控制面板"},
    {"closeSysButton", "关机操作"},
    {"calcButton", "打开系统计算器"},
    {"notepadButton", "打开系统记事本"},
    {"myhomeButton", "官方论坛:学习、交流、及时了解软件相关信息"},
    {"bqfileOpen", "选择便签显示窗口背景图片文件"},
    {"tqLable", "点击刷新天气数据..."},
    {"closeWnlwinButton", "隐藏到时间区,鼠标进入即显示"},
    {"backyearButton", "上一年"},
    {"backMothButton", "上一月"},
    {"nextMothButton", "下一月"},
    {"nextyearButton", "下一年"},
    {"toDayButton", "返回到今天"},
    {"saveTiechuButton", "保存立即贴出，此应用于不关机或不关闭本软件时贴出便签"},
    {"saveTixingButton", "保存提醒"},
    {"nextSavebqButton", "保存当前便签，此应用于不立即贴出而是于下次启动时贴出"},
    {"goweaterSeaButton", "点此查询全国天气预报"},
    {"jiaButton", "添加程序到快捷桌面"},
    {"shuaxinButton", "如果您已安装了新的程序点此刷新桌面"},
    {"saveTiechuButton", "保存当前便签并且立即置顶贴出桌面"},
    {"nextSavebqButton", "保存当前便签于并且为在本程序下次启动后贴出,可用于关机便签"},
    {"saveTixingButton", "保存当前提醒内容"},
    {"sysSaveButton", "保存当前系统参数设置"},
}};

// The other windows, destroyed in this order before the main window goes.
inline constexpr std::array<std::string_view, 7> kExitOrder{
    "gaownlWindows", "dataBaseWindows", "bianqianWin",  "tixingWindows",
    "uploadWindows", "zhengWindows",    "xiaoxiWindows"};

}  // namespace shell
