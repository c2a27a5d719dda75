// What the note page and the note window decide: saving a note, which note the window
// shows, and confirming it. The widgets only show the answers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "calendar/datetime.h"
#include "store/app_paths.h"
#include "store/records.h"

namespace notes {

using Clock = std::function<cal::DateTime()>;

inline constexpr std::string_view kEmptyNoteText = "请输入便签内容啊!";
inline constexpr std::string_view kNoteSavedText = "保存便签成功！";
inline constexpr std::string_view kNoteSaveFailedText = "保存便签失败！";

enum class NoteSaveMode { PostNow, NextStart };

struct NoteSaveResult {
    bool saved = false;
    std::string status;        // for the page's status "1"
    bool clearEditor = false;  // empty the edit box (only after a save)
    bool focusEditor = false;  // give the edit box the focus (empty text)
    bool showNote = false;     // post now: show the newest waiting note in the window
};

struct NoteConfirmResult {
    bool closeWindow = false;  // no note is waiting any more
    std::string nextText;      // otherwise the text the window shows next
    bool stale = false;        // the shown note had changed or gone: nothing was marked
    std::string status;        // kStaleRowText then, for the page's status "1"
};

// What a change underneath (a sync, another program) does to the note window.
struct NoteRefresh {
    bool changed = false;      // the shown note is no longer stored as shown
    bool closeWindow = false;  // and no note is waiting any more
    std::string nextText;      // otherwise the newest waiting note, now the current one
};

class NoteBoard {
public:
    NoteBoard(store::AppPaths paths, Clock clock);

    // Both save buttons: refuses an empty text, wraps and stores the note (waiting).
    NoteSaveResult saveNote(std::string_view typed, NoteSaveMode mode);

    // Makes the newest waiting note the current one; answers its text as shown ("'").
    std::string showLatestNote();

    // The confirm button: marks the current note posted now, then the next or close. Only
    // the note as shown is marked: when its row changed or its id went to another note,
    // nothing is marked and the window shows the newest waiting note.
    NoteConfirmResult confirmNote();

    // After the database changed underneath: keeps the current note while it is stored as
    // shown, else moves on to the newest waiting one.
    NoteRefresh refreshNote();

    // Whether any note is still waiting (the posting after start).
    [[nodiscard]] bool notesWaiting() const;

    [[nodiscard]] const store::NoteRecord& currentNote() const { return current_; }

private:
    store::AppPaths paths_;
    Clock clock_;
    store::NoteRecord current_;
};

}  // namespace notes
