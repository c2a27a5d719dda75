// The program's pictures, drawn as SVG in the resource file and rendered at the sizes the
// windows use; button state pictures are derived from one drawing so they always match.
#pragma once

#include <QPixmap>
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

// Normal as drawn, hot lighter, pressed darker, disabled greyed.
StatePictures statePictures(const QString& name, QSize size);

}  // namespace ui
