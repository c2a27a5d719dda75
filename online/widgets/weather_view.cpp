/*
 * Shows the weather refresh as objects in wnlBox, each addressed by an integer id, plus two click
 * labels that only emit signals. Each showLoading queues a loading object that is animated by one
 * shared frame timer. showResult drops the oldest loading object, then either shows a note or
 * updates the icon and text. It reuses an existing id while the box still has it and creates a new
 * object otherwise. Notes and the start tip are handed to the box for timed removal.
 */
#include "online/widgets/weather_view.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

#include "appcontext/app_context.h"
#include "online/widgets/online_pictures.h"
#include "ui/animation_box.h"
#include "ui/colours.h"
#include "ui/transparent_label.h"

namespace online {

namespace {

QPixmap framePicture(const char* name) {
    return onlinePicture(QString::fromLatin1(name), QSize(100, 24));
}

ui::AnimObject pictureObject(const QPixmap& picture) {
    // The object starts from the text template so it shares the text objects' defaults; clearing
    // the text leaves only the picture.
    ui::AnimObject o = ui::textTemplate();  // tqTi
    o.text.clear();
    o.picture = picture;
    return o;
}

// The service's icons are small; a large picture is scaled down so it cannot cover the panel.
QPixmap iconPicture(const std::string& bytes) {
    // Empty or undecodable bytes give a null pixmap, which showResult still places as the icon.
    QPixmap p;
    if (bytes.empty() ||
        !p.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size())))
        return QPixmap();
    // For example, a 128x96 icon becomes 64x48.
    if (p.width() > 64 || p.height() > 64)
        p = p.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return p;
}

}  // namespace

WeatherView::WeatherView(appcontext::AppContext& context, ui::AnimationBox* wnlBox)
    : QObject(wnlBox), context_(context), box_(wnlBox) {
    initOnlinePictures();
    // The click area over the weather objects.
    tqLable_ = new ui::TransparentLabel(wnlBox);
    tqLable_->setObjectName(QStringLiteral("tqLable"));
    // The area covers x 150-319 and y 0-199, over the icon at kIconAt and the text's start at
    // kTextAt.
    tqLable_->setGeometry(150, 0, 170, 200);
    tqLable_->setCursor(Qt::PointingHandCursor);
    connect(tqLable_, &ui::TransparentLabel::released, this, [this](Qt::MouseButton b, QPoint) {
        if (b == Qt::LeftButton) emit refreshRequested();
    });

    goweaterSea_ = new ui::TransparentLabel(wnlBox);
    goweaterSea_->setObjectName(QStringLiteral("goweaterSeaButton"));
    goweaterSea_->setGeometry(236, 248, 80, 18);
    goweaterSea_->setText(QStringLiteral("全国天气预报"));
    goweaterSea_->setTextColour(QColor(0xe8, 0xf1, 0xfb));
    goweaterSea_->setCursor(Qt::PointingHandCursor);
    connect(goweaterSea_, &ui::TransparentLabel::released, this, [this](Qt::MouseButton b, QPoint) {
        if (b == Qt::LeftButton) emit nationalWeatherRequested();
    });

    // Single-shot: nextFrame re-arms it with each frame's own duration, 200 ms for dots and 1000
    // ms for the words.
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, &WeatherView::nextFrame);
}

WeatherView::~WeatherView() = default;

void WeatherView::showLoading() {
    // If the animation is already running, frame_ is not reset. The new object shows the first dot
    // until the next tick gives it the shared frame.
    const int id = box_->create(pictureObject(framePicture("weather_dot1")), kLoadingAt);
    loading_.push_back(id);
    if (!frameTimer_.isActive()) {
        frame_ = 0;
        frameTimer_.start(kLoadingFrames[0].ms);
    }
}

void WeatherView::nextFrame() {
    // Frames 1-4 of the animation, then round again from frame 1.
    frame_ = frame_ % int(kLoadingFrames.size()) + 1;
    const LoadingFrame& f = kLoadingFrames[size_t(frame_ - 1)];
    const QPixmap picture = framePicture(f.picture);
    for (int id : loading_) box_->setPicture(id, picture);
    // The timer is not re-armed once no loading object is left, so the animation stops.
    if (!loading_.empty()) frameTimer_.start(f.ms);
}

void WeatherView::dropLoading() {
    if (loading_.empty()) return;
    // The front is the oldest loading object, matching refreshes that end in the order they began.
    box_->remove(loading_.front());
    loading_.pop_front();
    if (loading_.empty()) frameTimer_.stop();
}

void WeatherView::showNote(WeatherNote kind) {
    // note_ keeps only the latest note's id. An earlier note still shown is left to its own timed
    // removal.
    noteKind_ = kind;
    if (kind == WeatherNote::Unreachable) {
        // Words, not the offline picture: the network is up, the service is not answering.
        ui::AnimObject o = ui::textTemplate();
        o.text = QString::fromUtf8(kWeatherUnreachableText);
        o.colour = QColor(0xff, 0xd0, 0x80);
        note_ = box_->create(o, kUnreachableAt);
        box_->removeAfter(note_, kNoNetworkMs);
        return;
    }
    const bool offline = kind == WeatherNote::NoNetwork;
    const QPixmap picture = onlinePicture(
        offline ? QStringLiteral("no_network") : QStringLiteral("weather_failed"), QSize(110, 28));
    note_ = box_->create(pictureObject(picture), kNoteAt);
    // A no-network note stays for 5000 ms and a failure note for 3000 ms.
    box_->removeAfter(note_, offline ? kNoNetworkMs : kFailureMs);
}

QString WeatherView::shownText() const {
    // The text object may already have been removed from the box, so its id is checked first.
    return text_ >= 0 && box_->exists(text_) ? box_->text(text_) : QString();
}

void WeatherView::showAge(cal::DateTime now) {
    // This does nothing until a successful refresh has set weatherAt_ and created the text object.
    if (!weatherAt_ || text_ < 0 || !box_->exists(text_)) return;
    const std::string age = weatherAgeText(*weatherAt_, now);
    // An empty age leaves the plain text. Otherwise the age is added as a new line, and the lines
    // are fitted in the text object's own font.
    const QString text = age.empty()
                             ? weatherText_
                             : weatherText_ + QStringLiteral("\r\n") + QString::fromStdString(age);
    box_->setText(text_, fitWeatherLines(text, box_->font(text_), kWeatherTextRoom));
}

void WeatherView::showResult(const online::WeatherResult& r) {
    dropLoading();
    using Outcome = online::WeatherResult::Outcome;
    // Off still drops the loading object but changes nothing else.
    if (r.outcome == Outcome::Off) return;
    if (r.outcome == Outcome::NoNetwork || r.outcome == Outcome::Unreachable) {
        showNote(r.outcome == Outcome::NoNetwork ? WeatherNote::NoNetwork
                                                 : WeatherNote::Unreachable);
        // r.at is this failed refresh's moment, measured against weatherAt_ of the last good
        // refresh.
        showAge(r.at);
        return;
    }
    // The icon is set as soon as it was known, even when the text then failed.
    if (!r.iconName.empty() || !r.iconAddress.empty()) {
        // A named library picture wins over the downloaded icon bytes.
        const QPixmap icon = !r.iconName.empty()
                                 ? onlinePicture(QString::fromStdString(r.iconName), QSize(64, 64))
                                 : iconPicture(r.icon);
        if (icon_ >= 0 && box_->exists(icon_))
            box_->setPicture(icon_, icon);
        else
            icon_ = box_->create(pictureObject(icon), kIconAt);
    }
    // A failure keeps the previous text, weatherText_ and weatherAt_.
    if (r.outcome == Outcome::Failed) {
        showNote(WeatherNote::Failed);
        showAge(r.at);
        return;
    }
    const QString text = QString::fromStdString(r.text);
    weatherText_ = text;
    weatherAt_ = r.at;
    // The whole text stays readable in the weather label's tip when a line had to be cut.
    const QString fitted = fitWeatherLines(text, ui::textTemplate().font, kWeatherTextRoom);
    // If nothing was cut, the tip is cleared.
    tqLable_->setToolTip(fitted != text ? ui::AnimationBox::displayText(text) : QString());
    if (text_ >= 0 && box_->exists(text_)) {
        box_->setText(text_, fitted);
    } else {
        ui::AnimObject o = ui::textTemplate();
        o.text = fitted;
        // The settings colour is applied only when the object is created; later refreshes change
        // only its text.
        o.colour = ui::fromWinColour(context_.settings.weathercolour);
        text_ = box_->create(o, kTextAt);
    }
}

// Example: the tip is 215-236 (QRect bottom = top + height - 1). Text ending at 240 moves it to
// 242-263, which fits under 269, and it is checked again. If text there ends at 250, it moves to
// 252-273, which is past 269, so there is no place.
std::optional<QPoint> startTipPlace(const ui::AnimationBox& box) {
    QRect tip(kStartTipAt, kStartTipSize);
    for (std::vector<QRect> under = box.textRectsIn(tip); !under.empty();
         under = box.textRectsIn(tip)) {
        // Starting from the tip's top keeps the tip from ever moving upwards.
        int lowest = tip.top();
        for (const QRect& r : under) lowest = std::max(lowest, r.bottom());
        tip.moveTop(lowest + 2);
        if (tip.bottom() > kStartTipFloor) return std::nullopt;
    }
    return tip.topLeft();
}

QString fitWeatherLines(const QString& text, const QFont& font, int room) {
    const QFontMetrics fm(font);
    // Each CRLF-separated line is elided on its own, so a long first line cannot push the second
    // line out.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, room);
    return lines.join(QStringLiteral("\r\n"));
}

void WeatherView::showStartTip() {
    // No room today (many festival lines): the lines are worth more than the hint.
    const std::optional<QPoint> at = startTipPlace(*box_);
    if (!at) return;
    startTip_ =
        box_->create(pictureObject(onlinePicture(QStringLiteral("start_tip"), kStartTipSize)), *at);
    // startTip_ keeps the id even after the box removes the tip 10 s later.
    box_->removeAfter(startTip_, kStartTipMs);
}

}  // namespace online
