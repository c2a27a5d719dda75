// The program's pictures, drawn as SVG in the resource file and rendered at the sizes the
// windows use; button state pictures are derived from one drawing so they always match.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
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
// Renders these pictures on a thread of its own, in the order given, while the program builds
// its first window; picture() takes each from there, waiting for it if it is not done yet. The
// large frame pictures are a tenth of the time to the first window. Made after the
// QApplication, and gone before it: going, it stops after the picture in hand and waits for it.
// One at a time: a newer one takes over from an older.
class PicturesAhead {
public:
    explicit PicturesAhead(std::vector<PictureKey> keys);
    ~PicturesAhead();
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;
    // The pictures no window has taken yet.
    [[nodiscard]] std::vector<PictureKey> left() const;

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
