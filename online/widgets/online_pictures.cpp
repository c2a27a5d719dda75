#include "online/widgets/online_pictures.h"

#include "ui/pictures.h"

static void initResource() { Q_INIT_RESOURCE(online_pictures); }

namespace online {

void initOnlinePictures() {
    static const bool done = (initResource(), true);
    (void)done;
}

QPixmap onlinePicture(const QString& name, QSize size) {
    initOnlinePictures();
    return ui::picture(name, size);
}

}  // namespace online
