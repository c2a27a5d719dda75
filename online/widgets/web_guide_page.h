// The "常用网址" page: the browser control mydhBox over the box myWebAddress that holds the
// loading indicator. The browser here is a light one: it shows the guide page that the
// owner fetched, and every link in it opens in the user's own browser. The decisions are
// online::onWebGuideClick and online::guideLoaded.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include "online/web_guide.h"

class QTextBrowser;

namespace ui {
class AnimationBox;
}

namespace online {

// The colour of the guide's links.
inline constexpr const char* kGuideLinkColour = "#8ec9ff";

class WebGuidePage : public QWidget {
    Q_OBJECT
public:
    // `home` is the web guide's home address, the only document that shows the browser.
    explicit WebGuidePage(QString home, QWidget* parent = nullptr);

    // What a click of myWebButton decided while the browser is hidden.
    void applyClick(const online::WebGuideClick& click);
    // The browser finished a document: `complete` when it loaded, with the page's bytes.
    void documentLoaded(const QString& address, const QByteArray& body, bool complete);

    [[nodiscard]] bool isGuideShown() const;
    // The browser's address: empty until the first navigation.
    [[nodiscard]] const QString& address() const { return address_; }
    [[nodiscard]] const QString& home() const { return home_; }
    [[nodiscard]] int boxHeight() const;
    [[nodiscard]] ui::AnimationBox* indicatorBox() const { return myWebAddress_; }
    [[nodiscard]] QTextBrowser* browser() const { return mydhBox_; }

signals:
    // The browser's address was set: the owner fetches it and calls documentLoaded.
    void navigateRequested(const QString& address);
    // A link inside the guide, resolved against the guide's address.
    void linkActivated(const QString& address);

private:
    QString home_;
    QString address_;
    ui::AnimationBox* myWebAddress_ = nullptr;
    QTextBrowser* mydhBox_ = nullptr;
};

// The page's bytes as text: UTF-8 when they are valid UTF-8, else GBK as the program's
// other servers speak.
QString pageText(const QByteArray& body);

}  // namespace online
