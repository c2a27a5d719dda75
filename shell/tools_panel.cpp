// The tool row of the quick-desktop page and its shutdown list.
#include "shell/tools_panel.h"

#include <QComboBox>

#include "appcontext/app_context.h"
#include "platform/desktop/launcher.h"
#include "quickdesk/widgets/desk_page.h"
#include "ui/animation_box.h"
#include "ui/colours.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/window_keys.h"

namespace shell {

namespace {

// Each entry is found by the name string passed to ui::place below, so the two must match exactly.
constexpr std::array<ui::Placement, 6> kToolsLayout{{
    {"notepadButton", 272, 480, 30, 30},
    {"calcButton", 272, 440, 30, 30},
    {"myPcButton", 45, 458, 60, 36},
    {"mykongZhiButton", 111, 458, 60, 36},
    {"closeSysButton", 177, 458, 36, 36},
    {"closeMypcList", 217, 466, 48, 20},
}};

struct ShutdownItem {
    const char* text;
    int value;
};
// Item 0 is the prompt entry, whose value 0 maps to no kind. Each other item's value is its index
// into kKinds plus one.
constexpr std::array<ShutdownItem, 5> kShutdownItems{
    {{"选择", 0}, {"关机", 1}, {"重起", 2}, {"睡眠", 3}, {"注销", 4}}};
// The order must follow the item values 1 to 4. For example, "重起" has value 2 and selects
// kKinds[1], Restart.
constexpr std::array<platform::ShutdownKind, 4> kKinds{
    platform::ShutdownKind::PowerOff, platform::ShutdownKind::Restart,
    platform::ShutdownKind::Hibernate, platform::ShutdownKind::LogOff};

}  // namespace

// Values 0 and 5 are rejected; 1 becomes index 0.
std::optional<platform::ShutdownKind> shutdownKindOfItem(int value) {
    if (value < 1 || value > int(kKinds.size())) return std::nullopt;
    return kKinds[size_t(value - 1)];
}

ToolsPanel::ToolsPanel(appcontext::AppContext& context, QWidget* page, ui::AnimationBox* desk)
    : QObject(page), context_(context), page_(page), desk_(desk) {
    auto tool = [&](std::string_view name, const char* picture, platform::Tool t) {
        auto* b = new ui::PictureButton(page);
        ui::place(b, kToolsLayout, name);
        // The pictures are made after ui::place because they are sized to the button's placed
        // size.
        b->setPictures(ui::statePictures(picture, b->size()));
        connect(b, &QAbstractButton::clicked, this,
                [this, t] { context_.services.launcher->startTool(t); });
        return b;
    };
    auto* notepad = tool("notepadButton", "tool_notepad", platform::Tool::TextEditor);
    auto* calculator = tool("calcButton", "tool_calculator", platform::Tool::Calculator);
    auto* computer = tool("myPcButton", "tool_computer", platform::Tool::FileManager);
    auto* settings = tool("mykongZhiButton", "tool_settings", platform::Tool::SystemSettings);

    auto* power = new ui::PictureButton(page);
    ui::place(power, kToolsLayout, "closeSysButton");
    power->setPictures(ui::statePictures("tool_power", power->size()));
    // The power button has no tool, so it is built outside the lambda and acts through
    // onShutdownButton.
    connect(power, &QAbstractButton::clicked, this, &ToolsPanel::onShutdownButton);

    list_ = new QComboBox(page);
    ui::place(list_, kToolsLayout, "closeMypcList");
    for (const ShutdownItem& item : kShutdownItems)
        list_->addItem(QString::fromUtf8(item.text), item.value);
    // Starting on the prompt item means pressing power without a choice shows the red prompt
    // rather than shutting down.
    list_->setCurrentIndex(0);
    list_->setStyleSheet(
        QStringLiteral("QComboBox{background:%1;color:white;border:1px solid #8eb0d3;"
                       "font-size:11px;padding:0 2px;}"
                       "QComboBox QAbstractItemView{background:%1;color:white;}")
            .arg(ui::fromWinColour(ui::kPanelGrey).name()));
    // Tab in the order the tools are seen: the calculator above the row, the notepad below it.
    ui::chainTabOrder({calculator, computer, settings, power, list_, notepad});
}

ui::PictureButton* ToolsPanel::button(const char* name) const {
    // Searches the page's children by object name; null when none matches.
    return page_->findChild<ui::PictureButton*>(QString::fromUtf8(name));
}

QList<int> ToolsPanel::prompts() const {
    QList<int> live;
    // Ids the desk box has already removed after their timeout are left out.
    for (int id : prompts_)
        if (desk_->exists(id)) live.append(id);
    return live;
}

void ToolsPanel::onShutdownButton() {
    // The prompt item's value 0 yields no kind, so control falls through to the prompt.
    if (const auto kind = shutdownKindOfItem(list_->currentData().toInt())) {
        context_.services.power->perform(*kind);
        return;
    }
    // No kind chosen: a red prompt that goes away by itself, where the page's messages stand.
    const int id = desk_->create(quickdesk::deskMessagePattern(kChooseShutdownPrompt),
                                 quickdesk::kDeskMessageAt);
    // Removed by the desk box after kPromptMs, which is 3000 ms.
    desk_->removeAfter(id, kPromptMs);
    // Expired ids are dropped before the new one is added, so repeated presses do not make the
    // list grow.
    prompts_ = prompts();
    prompts_.append(id);
}

}  // namespace shell
