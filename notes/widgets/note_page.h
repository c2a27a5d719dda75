// The note page `mybianqian`: the note box, its status text, the two save buttons, the
// posting of waiting notes ten seconds after start, and the note window it opens.
#pragma once

#include <QPointer>
#include <QTimer>

#include "notes/note_board.h"
#include "notes/widgets/note_window.h"
#include "ui/animation_box.h"

class QPlainTextEdit;

namespace appcontext {
struct AppContext;
}
namespace ui {
class PictureButton;
}  // namespace ui

namespace notes {

inline constexpr int kPostingDelayMs = 10000;

class NotePage : public ui::AnimationBox {
    Q_OBJECT
public:
    // Starts tiaochubianqianTime: waiting notes are posted ten seconds after the page is built.
    explicit NotePage(appcontext::AppContext& context, QWidget* parent = nullptr);
    ~NotePage() override;

    // saveTiechuButton / nextSavebqButton.
    void save(NoteSaveMode mode);
    // tiaochubianqianTime fired: post the waiting notes, once.
    void postWaitingNotes();
    // Re-reads the background and colour of an open note window (after the settings saved).
    void refreshNoteWindow();

    [[nodiscard]] QPlainTextEdit* textBox() const { return textBox_; }
    [[nodiscard]] ui::PictureButton* postNowButton() const { return postNowButton_; }
    [[nodiscard]] ui::PictureButton* nextStartButton() const { return nextSave_; }
    [[nodiscard]] QString statusText() const;
    QTimer& postingTimer() { return tiaochubianqianTime_; }
    // The open note window, null when none is open.
    [[nodiscard]] NoteWindow* noteWindow() const { return window_; }
    NoteBoard& board() { return board_; }

private:
    void openOrShowWindow();

    appcontext::AppContext& context_;
    NoteBoard board_;
    QPlainTextEdit* textBox_ = nullptr;           // bqtextBox
    ui::PictureButton* postNowButton_ = nullptr;  // saveTiechu
    ui::PictureButton* nextSave_ = nullptr;
    int status_ = -1;
    QTimer tiaochubianqianTime_;
    QPointer<NoteWindow> window_;
    std::optional<QPoint> lastNotePosition_;
};

}  // namespace notes
