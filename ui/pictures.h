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

#include "ui/picture_button.h"

namespace ui {

// Makes the compiled-in resources available (the library is static, so the program and
// every test call this once before the first picture is loaded).
void initResources();

// ":/pictures/<name>.svg" rendered at `size` (cached).
QPixmap picture(const QString& name, QSize size);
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
