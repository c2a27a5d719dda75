// The note flows over short-lived stores, one per action, as every handler does.
#include "notes/note_board.h"

#include <utility>

#include "notes/note_text.h"
#include "store/change_watch.h"
#include "store/compact_date.h"
#include "store/data_store.h"
#include "store/stored_text.h"

namespace notes {

namespace {

store::DataStore openStore(const store::AppPaths& paths) {
    store::DataStore db(paths);
    // A store that did not open fails every operation, and each caller reports that failure.
    (void)db.openDatabase();
    return db;
}

}  // namespace

NoteBoard::NoteBoard(store::AppPaths paths, Clock clock)
    : paths_(std::move(paths)), clock_(std::move(clock)) {}

NoteSaveResult NoteBoard::saveNote(std::string_view typed, NoteSaveMode mode) {
    NoteSaveResult result;
    if (!hasNoteContent(typed)) {
        result.status = kEmptyNoteText;
        result.focusEditor = true;
        return result;
    }
    store::NoteRecord note;
    note.bqtext = store::toStoredText(wrapNoteText(typed));
    note.bqtime = store::compactDateTime(clock_());
    store::DataStore db = openStore(paths_);
    result.saved = db.insertNote(note) == 1;
    result.status = result.saved ? kNoteSavedText : kNoteSaveFailedText;
    result.clearEditor = result.saved;
    result.showNote = result.saved && mode == NoteSaveMode::PostNow;
    return result;
}

std::string NoteBoard::showLatestNote() {
    store::DataStore db = openStore(paths_);
    current_ = db.latestUnpostedNote().value_or(store::NoteRecord{});
    return store::toShownText(current_.bqtext);
}

NoteConfirmResult NoteBoard::confirmNote() {
    NoteConfirmResult result;
    {
        store::DataStore db = openStore(paths_);
        // A failed update leaves the note waiting; it is simply shown again below.
        if (db.markNotePostedAsShown(current_, store::compactDateTime(clock_())) ==
            store::DataStore::Guarded::Stale) {
            result.stale = true;
            result.status = store::kStaleRowText;
        }
        // A count that cannot be read closes the window as if no note were left.
        if (db.countUnpostedNotes().value_or(0) < 1) {
            result.closeWindow = true;
            return result;
        }
    }
    result.nextText = showLatestNote();
    return result;
}

NoteRefresh NoteBoard::refreshNote() {
    NoteRefresh result;
    {
        store::DataStore db = openStore(paths_);
        const store::Lookup<store::NoteRecord> row = db.getNoteById(current_.id);
        // A store that cannot be read now keeps the note on the screen.
        if (row.failed() || (row && *row == current_)) return result;
        result.changed = true;
        if (db.countUnpostedNotes().value_or(0) < 1) {
            result.closeWindow = true;
            current_ = {};
            return result;
        }
    }
    result.nextText = showLatestNote();
    return result;
}

bool NoteBoard::notesWaiting() const {
    store::DataStore db = openStore(paths_);
    return db.countUnpostedNotes().value_or(0) > 0;
}

}  // namespace notes
