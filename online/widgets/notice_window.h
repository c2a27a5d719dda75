// xiaoxiWindows: the notice window at the bottom right that shows an update offer or an
// announcement from the shared notice, and empties what it showed when it closes. What it
// shows is composed by online::composeNotice; links are handed to the owner, which opens
// only web addresses.
#pragma once

#include <QWidget>
#include <memory>

#include "online/notice.h"

class QTextBrowser;

namespace ui {
class AnimationBox;
class PictureButton;
class TransparentLabel;
}  // namespace ui

namespace online {

class NoticeWindow : public QWidget {
    Q_OBJECT
public:
    // Reads the notice (under its lock) and shows it, placed for a screen of `screen`.
    NoticeWindow(std::shared_ptr<online::SharedNotice> notice, QSize screen,
                 QWidget* parent = nullptr);
    ~NoticeWindow() override;

    [[nodiscard]] int shownNoticeKind() const { return shownKind_; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QTextBrowser* infoBox() const { return xxinfobox_; }
    [[nodiscard]] ui::AnimationBox* iconBox() const { return xxbox_; }
    [[nodiscard]] int iconObject() const { return icon_; }
    [[nodiscard]] online::NoticeIcon icon() const { return iconKind_; }
    [[nodiscard]] ui::PictureButton* closeButton() const { return close_; }

signals:
    // A link in the notice was clicked (the update offer's download link among them).
    void linkActivated(const QString& address);

private:
    std::shared_ptr<online::SharedNotice> notice_;
    ui::AnimationBox* xxbox_ = nullptr;
    ui::TransparentLabel* title_ = nullptr;
    QTextBrowser* xxinfobox_ = nullptr;
    ui::PictureButton* close_ = nullptr;
    int icon_ = -1;
    online::NoticeIcon iconKind_ = online::NoticeIcon::Loudspeaker;
    int shownKind_ = 0;
};

}  // namespace online
