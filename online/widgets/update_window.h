// uploadWindows: the small window of "检查升级" that checks the version file on a worker and
// reports each step in its status line, with a download link for a newer version. The
// steps are online::windowUpdateCheck's; this shows them and arms its two timers.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "online/version_file.h"

namespace ui {
class PictureButton;
class TransparentLabel;
}  // namespace ui

namespace online {

inline constexpr int kUpdateCheckDelayMs = 3000;

class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    // Runs one check on a worker; each step it reaches comes back through `report` on the
    // interface thread, for as long as the window lives.
    using StartCheck =
        std::function<void(std::function<void(const online::WindowCheckStep&)> report)>;

    // Without an update server (`configured` false) the window says so at once and starts
    // no check.
    UpdateWindow(bool configured, StartCheck startCheck, QWidget* parent = nullptr);

    // A step of the check, on the interface thread.
    void applyStep(const online::WindowCheckStep& step);

    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QLabel* progress() const { return loginBox_; }
    [[nodiscard]] QLabel* link() const { return link_; }
    [[nodiscard]] QString linkTarget() const { return linkTarget_; }
    [[nodiscard]] ui::PictureButton* closeButton() const { return close_; }
    QTimer& uploadTime() { return uploadTime_; }
    QTimer& closeTime() { return closeTime_; }

signals:
    // The user followed the download link.
    void linkActivated(const QString& address);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void startCheck();

    StartCheck startCheck_;
    ui::TransparentLabel* downts_ = nullptr;
    QLabel* loginBox_ = nullptr;
    QLabel* link_ = nullptr;
    QString linkTarget_;
    ui::PictureButton* close_ = nullptr;
    QTimer uploadTime_;
    QTimer closeTime_;
};

}  // namespace online
