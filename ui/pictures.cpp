// Rendering the resource SVG pictures at the sizes the windows ask for.
#include "ui/pictures.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <variant>

#include "ui/animation_box.h"
#include "ui/layout_table.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this wrapper at global scope,
// ahead of namespace ui.
static void initQorvelResources() { Q_INIT_RESOURCE(qorvel); }

namespace ui {

void initResources() {
    // A function-local static is initialised once, and C++ makes that thread-safe, so the
    // resources register on the first call and every later call does nothing.
    static const bool done = (initQorvelResources(), true);
    (void)done;
}

namespace {

// Renders the SVG stretched to exactly `size`. If the resource is missing or is not a valid SVG,
// the result is a transparent image of that size rather than an error.
QImage render(const QString& name, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, so the fill is what keeps the corners of a
    // non-rectangular drawing clear.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/pictures/%1.svg").arg(name));
    if (renderer.isValid()) {
        QPainter p(&image);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image;
}

}  // namespace

// Rendered in order on a thread of its own, each handed over once. Painting on a QImage is
// safe off the GUI thread, text too (each thread loads its own faces); the QPixmaps are made
// on the GUI thread.
class PicturesAhead::Worker {
public:
    // All entries are added before the thread starts, so the thread walks a list whose length
    // never changes.
    explicit Worker(std::vector<AheadKey> keys) {
        for (AheadKey& k : keys) entries_.push_back({std::move(k), {}, false, false});
        thread_ = std::thread([this] { run(); });
    }

    // Setting stop_ lets run() return before its next piece; join then waits for the piece in
    // hand. Results that were never taken go with the entries.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        thread_.join();
    }

    // A PictureKey yields a QImage and any other key a DrawnWords. The first untaken entry with an
    // equal key of the same kind is used, so a key listed twice serves two calls. If no entry
    // matches, the result is empty and the caller draws for itself.
    template <typename Key>
    auto take(const Key& key) {
        using Result = std::conditional_t<std::is_same_v<Key, PictureKey>, QImage, DrawnWords>;
        std::unique_lock lock(mutex_);
        for (Entry& e : entries_) {
            const Key* k = std::get_if<Key>(&e.key);
            if (e.taken || !k || !(*k == key)) continue;
            // wait() releases the mutex while blocked, so run() can store the result. The
            // predicate covers wake-ups meant for other entries.
            done_.wait(lock, [&] { return e.done; });
            e.taken = true;
            // Once done is set, the entry holds the alternative make() produced for this key's
            // kind, so std::get finds the Result type.
            return std::optional<Result>(std::get<Result>(std::move(e.result)));
        }
        return std::optional<Result>();
    }

    // Includes entries still being rendered or not yet started, in the order given.
    std::vector<AheadKey> left() const {
        std::lock_guard lock(mutex_);
        std::vector<AheadKey> out;
        for (const Entry& e : entries_)
            if (!e.taken) out.push_back(e.key);
        return out;
    }

private:
    struct Entry {
        AheadKey key;
        std::variant<QImage, DrawnWords> result;
        bool done;
        bool taken;
    };

    static std::variant<QImage, DrawnWords> make(const AheadKey& key) {
        if (const auto* p = std::get_if<PictureKey>(&key)) return render(p->name, p->size);
        return AnimationBox::wordsPicture(std::get<WordsKey>(key));
    }

    // Rendering happens outside the lock, so take() and left() are not held up by a long picture.
    // stop_ is checked only between pieces.
    void run() {
        // The list is fixed while the thread runs; only the results change, under the lock.
        for (Entry& e : entries_) {
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
            }
            std::variant<QImage, DrawnWords> result = make(e.key);
            {
                std::lock_guard lock(mutex_);
                e.result = std::move(result);
                e.done = true;
            }
            // notify_all rather than notify_one, because several callers may be waiting on
            // different entries and each re-checks its own.
            done_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::vector<Entry> entries_;
    bool stop_ = false;
    std::thread thread_;
};

namespace {
// The one picture() asks first; set and read on the GUI thread only.
PicturesAhead::Worker* current = nullptr;
}  // namespace

// Resources are registered before the worker thread starts reading ":/pictures/…". The newest
// PicturesAhead becomes current; an older one keeps rendering until it is destroyed.
PicturesAhead::PicturesAhead(std::vector<AheadKey> keys) {
    initResources();
    worker_ = std::make_unique<Worker>(std::move(keys));
    current = worker_.get();
}

PicturesAhead::~PicturesAhead() {
    // This clears current only if it still points here, so a newer PicturesAhead that took over
    // stays current.
    if (current == worker_.get()) current = nullptr;
}

std::vector<AheadKey> PicturesAhead::left() const { return worker_->left(); }

QPixmap picture(const QString& name, QSize size) {
    // Name and size together form the key, so each size is cached apart, e.g. "close" at 35x25
    // becomes "qorvel:close:35x25".
    const QString key =
        QStringLiteral("qorvel:%1:%2x%3").arg(name).arg(size.width()).arg(size.height());
    QPixmap cached;
    // A cache hit returns before the worker is asked at all. After the worker's entry has been
    // taken once, the picture comes only from the cache or from a fresh render.
    if (QPixmapCache::find(key, &cached)) return cached;
    initResources();
    std::optional<QImage> image;
    if (current) image = current->take(PictureKey{name, size});
    // This covers both having no current worker and a key the worker was not given: the picture is
    // rendered here, on the calling thread.
    if (!image) image = render(name, size);
    // Handed over, not copied: a second frame-sized buffer costs its page faults at start.
    QPixmap result = QPixmap::fromImage(std::move(*image));
    // QPixmapCache may evict the entry later; the next call then renders again.
    QPixmapCache::insert(key, result);
    return result;
}

WordsKey wordsKey(const QString& text, const QFont& font, int lineHeight, qreal pixelRatio) {
    // A text object's key has an empty box and flags of 0. The label form below has a lineHeight
    // of 0.
    return {text, font.toString(), font.families(), lineHeight, pixelRatio, {}, 0};
}

WordsKey wordsKey(const QString& text, const QFont& font, QSize size, int flags, qreal pixelRatio) {
    return {text, font.toString(), font.families(), 0, pixelRatio, size, flags};
}

// The first call for a listed key takes it from the worker, waiting if it is unfinished. A later
// call for the same key finds that entry taken and draws anew.
DrawnWords drawnWords(const WordsKey& key) {
    if (current)
        if (std::optional<DrawnWords> words = current->take(key)) return std::move(*words);
    return AnimationBox::wordsPicture(key);
}

const DrawnWords& WordsCache::words(const WordsKey& key) {
    // The words are redrawn only when the key changes. Clearing tinted_ forces tinted() to rebuild
    // even if the colour is unchanged.
    if (!drawn_ || !(key_ == key)) {
        drawn_ = drawnWords(key);
        key_ = key;
        tinted_ = QPixmap();
    }
    return *drawn_;
}

// This needs words() to have been called first, because drawn_ is dereferenced without a check.
const QPixmap& WordsCache::tinted(const QColor& colour) {
    if (tinted_.isNull() || tintedColour_ != colour) {
        // The colour kept where the words have ink.
        QImage image(drawn_->image.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(drawn_->image.devicePixelRatio());
        image.fill(colour);
        QPainter p(&image);
        // DestinationIn multiplies the colour fill by the words' alpha. A word pixel at alpha 128
        // becomes `colour` at half coverage, and clear pixels stay clear.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, drawn_->image);
        // The painter must end before the image is handed to the pixmap.
        p.end();
        tinted_ = QPixmap::fromImage(std::move(image));
        tintedColour_ = colour;
    }
    return tinted_;
}

QFont wordsFont(int pixelSize) {
    QFont f = textTemplate().font;
    f.setPixelSize(pixelSize);
    return f;
}

namespace {

template <typename Draw>
void paintWords(QPixmap& picture, int pixelSize, const QColor& colour, Draw draw) {
    QPainter p(&picture);
    p.setFont(wordsFont(pixelSize));
    p.setPen(colour);
    draw(p);
}

}  // namespace

void drawWords(QPixmap& picture, const QString& words, int pixelSize, const QColor& colour,
               QPoint baseline) {
    paintWords(picture, pixelSize, colour, [&](QPainter& p) { p.drawText(baseline, words); });
}

void drawWords(QPixmap& picture, const QString& words, int pixelSize, const QColor& colour,
               const QRect& box, int flags) {
    paintWords(picture, pixelSize, colour, [&](QPainter& p) { p.drawText(box, flags, words); });
}

QPixmap pageBackground() { return picture(QStringLiteral("page_background"), kPageSize); }

namespace {

QPixmap shade(const QPixmap& base, int lighter, bool grey) {
    // Plain ARGB32 is not premultiplied, so the channel arithmetic below works on the true colour
    // and not on alpha-scaled values.
    QImage img = base.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            int r = qRed(c), g = qGreen(c), b = qBlue(c);
            if (grey) {
                // This is a 32-weight luma (11+16+5) that is then pulled halfway toward 128. White
                // becomes (255+128)/2 = 191, black becomes 64, and alpha 255 becomes 170.
                const int v = (r * 11 + g * 16 + b * 5) / 32;
                r = g = b = (v + 128) / 2;
            } else {
                // Clamping keeps the channel in byte range, e.g. 230+40 stays at 255 and 20-40
                // stays at 0.
                r = std::clamp(r + lighter, 0, 255);
                g = std::clamp(g + lighter, 0, 255);
                b = std::clamp(b + lighter, 0, 255);
            }
            line[x] = qRgba(r, g, b, grey ? qAlpha(c) * 2 / 3 : qAlpha(c));
        }
    }
    return QPixmap::fromImage(img);
}

}  // namespace

// All four states derive from the one cached picture. `lighter` is ignored when grey is set, hence
// the 0 for the disabled picture.
StatePictures statePictures(const QString& name, QSize size) {
    StatePictures s;
    s.normal = picture(name, size);
    s.hot = shade(s.normal, 40, false);
    s.pressed = shade(s.normal, -40, false);
    s.disabled = shade(s.normal, 0, true);
    return s;
}

}  // namespace ui
