// The note page `mybianqian`: the note box, its status text and the two save buttons. The
// notes it posts are shown by the poster, which runs whether or not the page was made.
#pragma once

#include "notes/widgets/note_poster.h"
#include "ui/animation_box.h"

class QPlainTextEdit;

namespace appcontext {
struct AppContext;
}
namespace ui {
class PictureButton;
}  // namespace ui

namespace notes {

class NotePage : public ui::AnimationBox {
    Q_OBJECT
public:
    // Works with `poster`; without one, with a poster of its own.
    explicit NotePage(appcontext::AppContext& context, NotePoster* poster = nullptr,
                      QWidget* parent = nullptr);

    // saveTiechuButton / nextSavebqButton.
    void save(NoteSaveMode mode);
    [[nodiscard]] NotePoster& poster() const { return *poster_; }

    [[nodiscard]] QPlainTextEdit* textBox() const { return textBox_; }
    [[nodiscard]] ui::PictureButton* postNowButton() const { return postNowButton_; }
    [[nodiscard]] ui::PictureButton* nextStartButton() const { return nextSave_; }
    [[nodiscard]] QString statusText() const;

private:
    NotePoster* poster_;
    QPlainTextEdit* textBox_ = nullptr;           // bqtextBox
    ui::PictureButton* postNowButton_ = nullptr;  // saveTiechu
    ui::PictureButton* nextSave_ = nullptr;
    int status_ = -1;
};

}  // namespace notes
