// The notes on the desktop: the board, the posting of waiting notes ten seconds after start,
// and the note window. They run from start; the note page, made when first opened, only
// writes notes.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "notes/note_board.h"
#include "notes/widgets/note_window.h"

namespace appcontext {
struct AppContext;
}

namespace notes {

inline constexpr int kPostingDelayMs = 10000;

class NotePoster : public QObject {
    Q_OBJECT
public:
    // Starts tiaochubianqianTime: waiting notes are posted ten seconds later.
    explicit NotePoster(appcontext::AppContext& context, QObject* parent = nullptr);
    ~NotePoster() override;

    // tiaochubianqianTime fired: post the waiting notes, once.
    void postWaitingNotes();
    // Opens the note window on the latest note, or brings the open one forward.
    void openOrShowWindow();
    // Re-reads the background and colour of an open note window (after the settings saved).
    void refreshNoteWindow();

    QTimer& postingTimer() { return tiaochubianqianTime_; }
    // The open note window, null when none is open.
    [[nodiscard]] NoteWindow* noteWindow() const { return window_; }
    NoteBoard& board() { return board_; }

signals:
    // What the note window has to say to the user (shown on the note page).
    void notice(const QString& text);

private:
    appcontext::AppContext& context_;
    NoteBoard board_;
    QTimer tiaochubianqianTime_;
    QPointer<NoteWindow> window_;
    std::optional<QPoint> lastNotePosition_;
};

}  // namespace notes
