// The program's pictures, drawn as SVG in the resource file and rendered at the sizes the
// windows use; button state pictures are derived from one drawing so they always match.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "ui/picture_button.h"

namespace ui {

// Makes the compiled-in resources available (the library is static, so the program and
// every test call this once before the first picture is loaded).
void initResources();

// ":/pictures/<name>.svg" rendered at `size` (cached).
QPixmap picture(const QString& name, QSize size);

// A picture by name and size, as picture() takes it.
struct PictureKey {
    QString name;
    QSize size;
    friend bool operator==(const PictureKey&, const PictureKey&) = default;
};
// Words drawn once into a picture, for a text object whose face nothing else uses: drawn on a
// thread of their own, that face is never loaded by the GUI thread, where it would stay for
// the whole session.
struct WordsKey {
    QString text;
    QString font;          // QFont::toString(), so each thread makes its own QFont from it
    QStringList families;  // which toString() leaves out
    int lineHeight = 0;
    qreal pixelRatio = 1;
    // Set for words aligned in a box by `flags` as a label draws them; else a text object's
    // lines from its top-left corner (AnimationBox).
    QSize box;
    int flags = 0;
    friend bool operator==(const WordsKey&, const WordsKey&) = default;
};
struct DrawnWords {
    QImage image;   // the words in white on clear, at the key's pixel ratio
    QPoint offset;  // of the image's top-left corner from the text's or the box's
    int width = 0;  // the widest line's advance
    int ascent = 0;
};
// The key for `text` in `font`, each line `lineHeight` apart, for a text object.
WordsKey wordsKey(const QString& text, const QFont& font, int lineHeight, qreal pixelRatio);
// The key for `text` in `font` aligned in a box of `size` by `flags`, for a label.
WordsKey wordsKey(const QString& text, const QFont& font, QSize size, int flags, qreal pixelRatio);
// Taken from the PicturesAhead when drawn there, else drawn now.
DrawnWords drawnWords(const WordsKey& key);

// A widget's words drawn once, kept while their key stays, and tinted, kept while the colour
// stays.
class WordsCache {
public:
    // The words for `key`: drawn (or taken from ahead) when the key changed.
    const DrawnWords& words(const WordsKey& key);
    // The words last asked for, in `colour`, as drawing the text in it would show them.
    const QPixmap& tinted(const QColor& colour);
    // The words last asked for; null before the first.
    [[nodiscard]] const DrawnWords* drawn() const { return drawn_ ? &*drawn_ : nullptr; }
    [[nodiscard]] const WordsKey& key() const { return key_; }
    void clear() { drawn_.reset(); }

private:
    std::optional<DrawnWords> drawn_;
    WordsKey key_;
    QPixmap tinted_;
    QColor tintedColour_;
};

using AheadKey = std::variant<PictureKey, WordsKey>;

// Renders these pictures and words on a thread of its own, in the order given, while the
// program builds its first window; picture() and drawnWords() take each from there, waiting
// for it if it is not done yet. The large frame pictures are a tenth of the time to the first
// window. Made after the QApplication, and gone before it: going, it stops after the piece
// in hand and waits for it. One at a time: a newer one takes over from an older.
class PicturesAhead {
public:
    explicit PicturesAhead(std::vector<AheadKey> keys);
    ~PicturesAhead();
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;
    // The pictures and words no window has taken yet.
    [[nodiscard]] std::vector<AheadKey> left() const;

    class Worker;

private:
    std::unique_ptr<Worker> worker_;
};

// The background every page of the main window shares, at the page size.
QPixmap pageBackground();

// Words on a picture are drawn by the program, in the panel's own font at `pixelSize`, never
// kept as text in the SVG: that text would make the renderer look up and load a face of its
// own before the first paint. Drawn from the baseline's left end at `baseline`, or aligned in
// `box` by `flags`.
QFont wordsFont(int pixelSize);
void drawWords(QPixmap& picture, const QString& words, int pixelSize, const QColor& colour,
               QPoint baseline);
void drawWords(QPixmap& picture, const QString& words, int pixelSize, const QColor& colour,
               const QRect& box, int flags);

// Normal as drawn, hot lighter, pressed darker, disabled greyed.
StatePictures statePictures(const QString& name, QSize size);

}  // namespace ui
