// The weather objects in the calendar page's box wnlBox: the loading animation, the icon and
// text (entries 0 and 1 of the page's objects), the failure and no-network notes, the one-time
// start tip, and the two weather labels tqLable and goweaterSeaButton. The refresh itself is
// online::refreshWeather on a worker; this only shows what it found.
#pragma once

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <array>
#include <deque>
#include <memory>
#include <optional>

#include "online/weather.h"

namespace appcontext {
struct AppContext;
}
namespace ui {
class AnimationBox;
class TransparentLabel;
}  // namespace ui

namespace online {

// Where each weather object goes in wnlBox.
inline constexpr QPoint kLoadingAt{200, 80};
inline constexpr QPoint kNoteAt{200, 50};
// The unreachable words are wider than the note pictures: they start further left to fit.
inline constexpr QPoint kUnreachableAt{150, 56};
inline constexpr QPoint kIconAt{150, 0};
inline constexpr QPoint kTextAt{200, 140};
inline constexpr QPoint kStartTipAt{20, 215};
inline constexpr QSize kStartTipSize{280, 22};
// The tip ends above the navigation row.
inline constexpr int kStartTipFloor = 269;
// The widest a weather line may be: from kTextAt to the panel's right edge, less a margin.
inline constexpr int kWeatherTextRoom = 320 - 200 - 4;
inline constexpr int kNoNetworkMs = 5000;
inline constexpr int kFailureMs = 3000;
inline constexpr int kStartTipMs = 10000;

// The loading animation: three dot frames of 200 ms, then the words for 1000 ms, repeating.
struct LoadingFrame {
    const char* picture;
    int ms;
};
inline constexpr std::array<LoadingFrame, 4> kLoadingFrames{{{"weather_dot2", 200},
                                                             {"weather_dot3", 200},
                                                             {"weather_dot4", 200},
                                                             {"weather_loading", 1000}}};

enum class WeatherNote { None, NoNetwork, Failed, Unreachable };

// Where the start tip stands in `box`: at kStartTipAt when no text lies under it, else just
// below the lowest text it would cover (the festival lines grow downwards); none when that
// would reach the navigation row, so the tip never hides a line of the panel.
std::optional<QPoint> startTipPlace(const ui::AnimationBox& box);

// Each line of the weather text as it fits `room` pixels in `font`: a line too long (a long
// city name) is cut with an ellipsis; line breaks are kept.
QString fitWeatherLines(const QString& text, const QFont& font, int room);

class WeatherView : public QObject {
    Q_OBJECT
public:
    WeatherView(appcontext::AppContext& context, ui::AnimationBox* wnlBox);
    ~WeatherView() override;

    // A refresh started: one more loading object.
    void showLoading();
    // A refresh ended: its loading object goes (the oldest, as refreshes end in turn) and
    // what it found is shown.
    void showResult(const online::WeatherResult& result);
    void showStartTip();

    [[nodiscard]] ui::TransparentLabel* weatherLabel() const { return tqLable_; }
    [[nodiscard]] ui::TransparentLabel* nationalWeatherLabel() const { return goweaterSea_; }
    [[nodiscard]] const std::deque<int>& loadingObjects() const { return loading_; }
    // The last failure or no-network note and which it was.
    [[nodiscard]] int noteObject() const { return note_; }
    [[nodiscard]] WeatherNote noteKind() const { return noteKind_; }
    [[nodiscard]] int startTipObject() const { return startTip_; }
    // The weather icon and text in wnlBox; -1 until a refresh first shows them.
    [[nodiscard]] int iconObject() const { return icon_; }
    [[nodiscard]] int textObject() const { return text_; }
    // The weather text as shown, with its age once it is old.
    [[nodiscard]] QString shownText() const;
    // The frame the loading animation shows now, 0-4 (0 = the first dot frame).
    [[nodiscard]] int loadingFrame() const { return frame_; }

signals:
    // A left-button release on tqLable: refresh now.
    void refreshRequested();
    // A left-button release on goweaterSeaButton: the national weather page.
    void nationalWeatherRequested();

private:
    void nextFrame();
    void dropLoading();
    void showNote(WeatherNote kind);
    // A refresh at `now` brought nothing new: old weather says how old it is.
    void showAge(cal::DateTime now);

    appcontext::AppContext& context_;
    ui::AnimationBox* box_;
    ui::TransparentLabel* tqLable_ = nullptr;
    ui::TransparentLabel* goweaterSea_ = nullptr;
    std::deque<int> loading_;
    QTimer frameTimer_;
    int frame_ = 0;
    int note_ = -1;
    int icon_ = -1;
    int text_ = -1;
    WeatherNote noteKind_ = WeatherNote::None;
    QString weatherText_;                     // the text of the last shown refresh
    std::optional<cal::DateTime> weatherAt_;  // and its moment
    int startTip_ = -1;
};

}  // namespace online
