// bianqianWin: the 480 x 580 sticky-note window. It opens pinned on top, shows the newest
// waiting note over the note picture, and on confirm shows the next one or closes.
#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>

#include "store/change_watch.h"
#include "ui/window_drag.h"

namespace appcontext {
struct AppContext;
}
namespace ui {
class AnimationBox;
class PictureButton;
}  // namespace ui

namespace notes {

class NoteBoard;

// Where a note window opens: where the user last left one, kept whole on the screen; the
// screen's middle the first time.
QPoint notePlacement(const std::optional<QPoint>& last, QSize window, QSize screen);

class NoteWindow : public QWidget {
    Q_OBJECT
public:
    // `board` outlives the window (the note page owns both).
    NoteWindow(appcontext::AppContext& context, NoteBoard& board,
               std::optional<QPoint> lastPosition = std::nullopt, QWidget* parent = nullptr);

    // The background from bqbackdrop (or the built-in picture) and the text colour bqcolour.
    void applyNoteAppearance();
    // Shows the newest waiting note.
    void showLatestNote();
    // iKnowhButton: the shown note is posted; the next one or the window closes.
    void confirm();
    // zd_button.
    void togglePin();
    // The database changed underneath (a sync, another program): a note no longer stored as
    // shown gives way to the newest waiting one, or the window closes. Called by watchTimer
    // and when the window is activated.
    void checkForChanges();
    QTimer& watchTimer() { return watchTimer_; }

    [[nodiscard]] bool isPinned() const { return pinned_; }
    [[nodiscard]] ui::AnimationBox* box() const { return box_; }
    [[nodiscard]] ui::PictureButton* pinButton() const { return pinButton_; }
    [[nodiscard]] ui::PictureButton* confirmButton() const { return iKnow_; }
    // The note text object (tag "1"), -1 before the first note is shown.
    [[nodiscard]] int textObject() const { return text_; }
    // Whether the built-in picture is the background (no usable bqbackdrop).
    [[nodiscard]] bool usesBuiltInPicture() const { return builtIn_; }

signals:
    // The user dragged the window to `at` (its top left).
    void moved(QPoint at);
    // A text for the page's status (the confirmed note had changed underneath).
    void notice(const QString& text);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void showPinState();

    appcontext::AppContext& context_;
    NoteBoard& board_;
    ui::AnimationBox* box_ = nullptr;         // bqbox
    ui::PictureButton* pinButton_ = nullptr;  // zd
    ui::PictureButton* iKnow_ = nullptr;
    int text_ = -1;
    bool pinned_ = true;
    bool builtIn_ = true;
    ui::WindowDrag drag_;
    store::ChangeWatch watch_;
    QTimer watchTimer_;
};

}  // namespace notes
