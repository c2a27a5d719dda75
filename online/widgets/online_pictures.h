// The online services' pictures: weather loading frames, failure and no-network notes, the
// start tip, the notice icons and the loading strips of the web guide and update window.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace online {

// Makes the pictures of this library available; safe to call more than once.
void initOnlinePictures();

// The picture `name` of this library at `size`; the notes and the start tip carry their words,
// drawn by the program.
QPixmap onlinePicture(const QString& name, QSize size);

}  // namespace online
