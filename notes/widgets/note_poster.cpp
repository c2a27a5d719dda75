// Posting notes on the desktop.
#include "notes/widgets/note_poster.h"

#include "appcontext/app_context.h"
#include "platform/desktop/clock.h"

namespace notes {

NotePoster::NotePoster(appcontext::AppContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      board_(context.paths, [&context] { return context.services.clock->now(); }) {
    tiaochubianqianTime_.setSingleShot(true);
    connect(&tiaochubianqianTime_, &QTimer::timeout, this, &NotePoster::postWaitingNotes);
    tiaochubianqianTime_.start(kPostingDelayMs);
}

NotePoster::~NotePoster() {
    tiaochubianqianTime_.stop();
    // The window works on this board: it cannot outlive it.
    delete window_.data();
}

void NotePoster::postWaitingNotes() {
    tiaochubianqianTime_.stop();
    if (board_.notesWaiting()) openOrShowWindow();
}

void NotePoster::openOrShowWindow() {
    if (window_) {
        window_->showLatestNote();
        window_->show();
        window_->raise();
        window_->activateWindow();
        return;
    }
    window_ = new NoteWindow(context_, board_, lastNotePosition_);
    // The next note opens where the user put this one.
    connect(window_, &NoteWindow::moved, this, [this](QPoint at) { lastNotePosition_ = at; });
    connect(window_, &NoteWindow::notice, this, &NotePoster::notice);
    context_.windows.add(QStringLiteral("bianqianWin"), window_);
    window_->show();
}

void NotePoster::refreshNoteWindow() {
    if (window_) window_->applyNoteAppearance();
}

}  // namespace notes
