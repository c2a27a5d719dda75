/*
 * Stacks a text browser over an animation box of the same page size, with the browser starting
 * hidden. applyClick may reset the address to home and ask the owner to fetch it, and draws the
 * loading text and strip or a timed no-network picture in the box. The owner calls documentLoaded
 * with the fetched bytes. A complete document becomes the browser's HTML, and only when
 * guideLoaded accepts it is the browser shown and the box cleared. Link clicks go out through
 * linkActivated, resolved against the current address.
 */
#include "online/widgets/web_guide_page.h"

#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>

#include "online/gbk.h"
#include "online/widgets/online_pictures.h"
#include "ui/animation_box.h"
#include "ui/layout_table.h"
#include "ui/pictures.h"

namespace online {

// A strict UTF-8 decode is tried first. If any invalid sequence sets hasError, the whole body is
// converted from GBK instead, so the result is always one encoding or the other, never a mix.
QString pageText(const QByteArray& body) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) return text;
    return QString::fromStdString(
        online::gbkToUtf8(std::string_view(body.constData(), size_t(body.size()))));
}

WebGuidePage::WebGuidePage(QString home, QWidget* parent)
    : QWidget(parent), home_(std::move(home)) {
    initOnlinePictures();
    setObjectName(QStringLiteral("webGuidePage"));
    setFixedSize(ui::kPageSize);
    myWebAddress_ = new ui::AnimationBox(this);
    myWebAddress_->setObjectName(QStringLiteral("myWebAddress"));
    myWebAddress_->setGeometry(QRect(QPoint(0, 0), ui::kPageSize));
    myWebAddress_->setBackground(ui::pageBackground());

    mydhBox_ = new QTextBrowser(this);
    mydhBox_->setObjectName(QStringLiteral("mydhBox"));
    mydhBox_->setGeometry(QRect(QPoint(0, 0), ui::kPageSize));
    // Links in a light blue that reads on the guide's dark slate (#2f3a45) at better than
    // 4.5:1; the text browser's default blue all but vanished there.
    mydhBox_->document()->setDefaultStyleSheet(
        QStringLiteral("a { color: %1; }").arg(QLatin1String(kGuideLinkColour)));
    // With both off, a click never navigates the browser itself, so anchorClicked is the only way
    // a link leaves the page.
    mydhBox_->setOpenLinks(false);
    mydhBox_->setOpenExternalLinks(false);
    mydhBox_->hide();
    connect(mydhBox_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        emit linkActivated(QUrl(address_).resolved(url).toString());
    });
}

int WebGuidePage::boxHeight() const { return myWebAddress_->height(); }

bool WebGuidePage::isGuideShown() const { return !mydhBox_->isHidden(); }

void WebGuidePage::applyClick(const online::WebGuideClick& click) {
    if (click.navigate) {
        // The address is set before the signal, so links clicked later resolve against home.
        address_ = home_;
        emit navigateRequested(address_);
    }
    if (click.showLoading) {
        ui::AnimObject text = ui::textTemplate();  // tqTi
        text.text =
            QString::fromUtf8(online::kLoadingText.data(), qsizetype(online::kLoadingText.size()));
        text.colour = Qt::white;
        myWebAddress_->create(text, QPoint(click.loadingText.x, click.loadingText.y));
        ui::AnimObject strip;
        strip.picture = onlinePicture(QStringLiteral("web_loading"), {64, 16});
        myWebAddress_->create(strip, QPoint(click.loadingAnimation.x, click.loadingAnimation.y));
    }
    if (click.showNoNetwork) {
        ui::AnimObject note;
        note.picture = onlinePicture(QStringLiteral("no_network"), {110, 28});
        // The returned id ties the removal to this one picture, leaving the rest of the box alone.
        const int id = myWebAddress_->create(note, QPoint(100, 100));
        myWebAddress_->removeAfter(id, online::kNoNetworkShowMs);
    }
}

void WebGuidePage::documentLoaded(const QString& address, const QByteArray& body, bool complete) {
    // Once the guide is shown, later documents are ignored, so nothing replaces it.
    if (!complete || isGuideShown()) return;
    mydhBox_->setHtml(pageText(body));
    // The HTML is already set at this point, but the browser stays hidden unless guideLoaded
    // accepts this load as the home document.
    if (!online::guideLoaded(complete, address.toStdString(), home_.toStdString())) return;
    mydhBox_->show();
    // Clears the loading indicator under the browser, then repaints the whole top-level window.
    myWebAddress_->removeAll();
    if (QWidget* w = window()) w->update();
}

}  // namespace online
