// The program's message boxes: Qt's, made wide enough that a window manager shows their whole
// title. A short question would otherwise get a box narrower than its title bar needs, and
// the window manager cuts the title ("清空提醒…").
#pragma once

#include <QMessageBox>
#include <memory>

class QFont;
class QString;
class QWidget;

namespace ui {

// What a window manager's title bar takes besides the title: the icon, the three buttons and
// their padding (openbox's default theme needs about 110 pixels; kept generous).
inline constexpr int kTitleBarAllowance = 150;

// The narrowest box whose title bar shows `title` whole in `font` (a title bar's font is
// usually bold: measured bold).
int titleFitWidth(const QString& title, const QFont& font);

// A yes/no question with No as the default, at least titleFitWidth() wide.
std::unique_ptr<QMessageBox> makeQuestion(QWidget* parent, const QString& title,
                                          const QString& text);
// Asks makeQuestion()'s box; true when the answer is Yes.
bool ask(QWidget* parent, const QString& title, const QString& text);

}  // namespace ui
