// The row of system tools on the quick-desktop page: text editor, calculator, file manager,
// system settings, and the shutdown button with its list of shutdown kinds.
#pragma once

#include <QObject>
#include <optional>

#include "platform/desktop/power.h"

class QComboBox;

namespace appcontext {
struct AppContext;
}
namespace ui {
class AnimationBox;
class PictureButton;
}  // namespace ui

namespace shell {

// The kind a list value (1-4) selects: the fixed list (1, 2, 5, 3) at value - 1; none for the
// prompt item 0 or anything else.
std::optional<platform::ShutdownKind> shutdownKindOfItem(int value);

inline const QString kChooseShutdownPrompt = QStringLiteral("请选择关机项...");
inline constexpr int kPromptMs = 3000;

class ToolsPanel : public QObject {
    Q_OBJECT
public:
    // Places the tools on `page` (the quick-desktop page) and the prompt into `desk` (mydesk).
    ToolsPanel(appcontext::AppContext& context, QWidget* page, ui::AnimationBox* desk);

    ui::PictureButton* button(const char* name) const;
    [[nodiscard]] QComboBox* shutdownList() const { return list_; }
    // The prompts currently shown in the desk box.
    [[nodiscard]] QList<int> prompts() const;

    void onShutdownButton();

private:
    appcontext::AppContext& context_;
    QWidget* page_;
    ui::AnimationBox* desk_;
    QComboBox* list_ = nullptr;
    QList<int> prompts_;
};

}  // namespace shell
