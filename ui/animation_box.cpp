// The box of numbered floating text and picture objects.
#include "ui/animation_box.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace ui {

// The default pattern for create: the named CJK family at 12 px in white, with every other field
// left at the AnimObject default.
AnimObject textTemplate() {
    AnimObject o;
    o.font = QFont(QStringLiteral("Noto Sans CJK SC"));
    o.font.setPixelSize(12);
    o.colour = Qt::white;
    return o;
}

AnimationBox::AnimationBox(QWidget* parent) : QWidget(parent) {
    // The widget does not promise to paint every pixel, so what lies behind it shows wherever no
    // background picture is set.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

AnimationBox::~AnimationBox() = default;

void AnimationBox::setBackground(const QPixmap& picture) {
    background_ = picture;
    update();
}

// Turning CRLF into LF means a split on '\n' leaves no trailing '\r' in any line; a lone '\r' is
// kept.
QString AnimationBox::displayText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

namespace {

// The panel's ground, about: words drawn once are drawn on it.
constexpr QRgb kWordsGround = 0xff223246;

// Text is set with a compact line box (the design's positions were made with fonts whose
// ascent is about 0.88 em and whose lines are about 1.15 em apart; the CJK faces here are taller).
struct TextMetrics {
    int ascent, step, height;
};

// From the face's own ascent; the rest follows from the size alone.
TextMetrics lineBox(const QFont& font, int faceAscent, int lineHeight) {
    // Without a pixel size, em comes from the point size at 96 dpi: 9 pt gives 12 px.
    const double em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    // The ascent is capped at 0.88 em: at 12 px round(10.56) = 11, so a face whose own ascent is
    // 14 is set at 11.
    const int ascent = std::min(faceAscent, int(std::lround(em * 0.88)));
    // An explicit lineHeight wins; otherwise the step is 1.15 em, which at 12 px is round(13.8) =
    // 14.
    const int step = lineHeight > 0 ? lineHeight : int(std::lround(em * 1.15));
    // The height of one line box, 1.1 em, so n lines stand (n - 1) step + height tall: at 12 px,
    // two lines give 14 + 13 = 27.
    return {ascent, step, int(std::lround(em * 1.1))};
}

// Measures the face now; drawn-once words instead reuse the ascent stored in their DrawnWords.
TextMetrics textMetrics(const QFont& font, int lineHeight) {
    return lineBox(font, QFontMetrics(font).ascent(), lineHeight);
}

}  // namespace

// Draws the key's words once as a coverage mask: the image holds premultiplied white whose alpha
// is the ink, and offset places it relative to the object's position.
DrawnWords AnimationBox::wordsPicture(const WordsKey& key) {
    QFont font;
    font.fromString(key.font);
    if (!key.families.isEmpty()) font.setFamilies(key.families);
    const QFontMetrics fm(font);
    const TextMetrics tm = lineBox(font, fm.ascent(), key.lineHeight);
    const QStringList lines = displayText(key.text).split(QLatin1Char('\n'));
    DrawnWords out;
    out.ascent = fm.ascent();
    // Starting at 1 keeps an empty text at a nonzero width.
    out.width = 1;
    QRect ink;
    if (key.box.isValid()) {
        // A label's words are laid out in its box as the label lays them out.
        ink = QRect(QPoint(0, 0), key.box);
    } else {
        for (int i = 0; i < lines.size(); ++i) {
            out.width = std::max(out.width, fm.horizontalAdvance(lines[i]));
            ink |= fm.boundingRect(lines[i]).translated(0, tm.ascent + i * tm.step);
        }
        // The union with the line box makes the picture cover at least the bounds that relayout
        // gives drawn-once words.
        ink |= QRect(0, 0, out.width, int(lines.size() - 1) * tm.step + tm.height);
    }
    // The ink may reach past the advances, the line box or the label; a margin of a third of
    // the size takes in any overhang.
    const int margin = (font.pixelSize() > 0 ? font.pixelSize() : fm.height()) / 3 + 1;
    ink = ink.marginsAdded({margin, margin, margin, margin});
    // The offset is at most (-margin, -margin), since the ink was widened from a rectangle that
    // starts at the origin.
    out.offset = ink.topLeft();
    // Drawn in white on the panel's dark blue and taken back as coverage, not drawn on clear:
    // on an opaque ground the edges are blended as text on the screen is (gamma-corrected),
    // which the words tinted later then match closely (exactly for white on that blue).
    const QColor ground = QColor::fromRgb(kWordsGround);
    // Device pixels: at pixel ratio 2 an ink of 40 x 30 gives an 80 x 60 image, still laid out in
    // 40 x 30 logical units.
    QImage drawn((QSizeF(ink.size()) * key.pixelRatio).toSize(), QImage::Format_RGB32);
    drawn.setDevicePixelRatio(key.pixelRatio);
    drawn.fill(ground);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(Qt::white);
    if (key.box.isValid()) {
        // Shifting by minus the ink's top-left puts the object's position at (-ink.left, -ink.top)
        // inside the image, which offset undoes when it is painted.
        p.drawText(QRect(QPoint(-ink.left(), -ink.top()), key.box), key.flags, key.text);
    } else {
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QPoint(-ink.left(), -ink.top() + tm.ascent + i * tm.step), lines[i]);
    }
    p.end();
    out.image = QImage(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    out.image.setDevicePixelRatio(key.pixelRatio);
    // The ground's green channel is the zero point of the coverage scale.
    const int base = ground.green();
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.image.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            // Coverage is read from green alone: a pixel at the ground's green gives 0, one at 255
            // gives 255, and one halfway between gives about 127.
            const int a = std::clamp((qGreen(from[x]) - base) * 255 / (255 - base), 0, 255);
            // Premultiplied white at alpha a, which o.words tints later to the object's colour.
            to[x] = qRgba(a, a, a, a);
        }
    }
    return out;
}

// Recomputes the bounds by kind of object, picture, drawn-once words or plain text, then repaints
// both the old area and the new one.
void AnimationBox::relayout(Object& o) {
    QRect old = o.bounds;
    if (!o.look.picture.isNull()) {
        // A picture has the logical size of its pixmap and drops any cached words.
        o.bounds = QRect(o.pos, o.look.picture.deviceIndependentSize().toSize());
        o.words.clear();
    } else if (o.look.drawnOnce) {
        // The cache is keyed by text, font, line height and the current pixel ratio, so a change
        // in any of them draws the words again.
        const DrawnWords& w = o.words.words(
            wordsKey(o.look.text, o.look.font, o.look.lineHeight, devicePixelRatioF()));
        const TextMetrics tm = lineBox(o.look.font, w.ascent, o.look.lineHeight);
        const auto lines = displayText(o.look.text).count(QLatin1Char('\n')) + 1;
        o.bounds = QRect(o.pos, QSize(w.width, int(lines - 1) * tm.step + tm.height));
    } else {
        const QFontMetrics fm(o.look.font);
        const TextMetrics tm = textMetrics(o.look.font, o.look.lineHeight);
        const QStringList lines = displayText(o.look.text).split(QLatin1Char('\n'));
        int width = 1;
        for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
        o.bounds = QRect(o.pos, QSize(width, int(lines.size() - 1) * tm.step + tm.height));
    }
    // The same padding of 3 by 4 that paintEvent tests against, taking in ink that runs outside
    // the bounds.
    update(old.united(o.bounds).adjusted(-3, -4, 3, 4));
}

AnimationBox::Object* AnimationBox::find(int id) {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

const AnimationBox::Object* AnimationBox::find(int id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

int AnimationBox::create(const AnimObject& pattern, QPoint pos) {
    // The counter only goes up here, so create does not hand out the id of a removed object again.
    const int id = nextId_++;
    Object& o = objects_[id];
    o.look = pattern;
    o.pos = pos;
    relayout(o);
    return id;
}

void AnimationBox::setText(int id, const QString& text) {
    // Unchanged text costs neither a relayout nor a repaint.
    if (Object* o = find(id); o && o->look.text != text) {
        o->look.text = text;
        relayout(*o);
    }
}

void AnimationBox::setColour(int id, const QColor& colour) {
    if (Object* o = find(id); o && o->look.colour != colour) {
        o->look.colour = colour;
        // A colour does not change the size, so a repaint of the bounds is enough.
        update(o->bounds);
    }
}

void AnimationBox::setBackdrop(int id, const QColor& backdrop) {
    if (Object* o = find(id); o && o->look.backdrop != backdrop) {
        o->look.backdrop = backdrop;
        // The backdrop reaches backdropMargins past the bounds, so that wider area is repainted.
        update(o->bounds.marginsAdded(backdropMargins()));
    }
}

void AnimationBox::setFont(int id, const QFont& font) {
    // A font is applied and laid out even when it equals the current one.
    if (Object* o = find(id)) {
        o->look.font = font;
        relayout(*o);
    }
}

void AnimationBox::setPicture(int id, const QPixmap& picture) {
    if (Object* o = find(id)) {
        o->look.picture = picture;
        relayout(*o);
    }
}

void AnimationBox::move(int id, QPoint pos) {
    if (Object* o = find(id); o && o->pos != pos) {
        o->pos = pos;
        relayout(*o);
    }
}

void AnimationBox::remove(int id) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return;
    update(it->second.bounds.adjusted(-2, -2, 2, 2));
    objects_.erase(it);
}

void AnimationBox::removeAfter(int id, int ms) {
    Object* o = find(id);
    if (!o) return;
    // A second call replaces the earlier timer, so only the latest delay is in force.
    o->removal = std::make_unique<QTimer>();
    o->removal->setSingleShot(true);
    o->removal->setInterval(ms);
    // Queued so the timer is not destroyed inside its own signal.
    connect(
        o->removal.get(), &QTimer::timeout, this, [this, id] { remove(id); }, Qt::QueuedConnection);
    o->removal->start();
}

void AnimationBox::removeAll() {
    // Clearing the map also destroys any pending removal timers.
    objects_.clear();
    update();
}

bool AnimationBox::exists(int id) const { return find(id) != nullptr; }

QString AnimationBox::text(int id) const {
    const Object* o = find(id);
    return o ? o->look.text : QString();
}

QColor AnimationBox::colour(int id) const {
    const Object* o = find(id);
    return o ? o->look.colour : QColor();
}

QColor AnimationBox::backdrop(int id) const {
    const Object* o = find(id);
    return o ? o->look.backdrop : QColor();
}

int AnimationBox::baseline(int id, int line) const {
    const Object* o = find(id);
    if (!o) return 0;
    const DrawnWords* w = o->words.drawn();
    const TextMetrics tm = w ? lineBox(o->look.font, w->ascent, o->look.lineHeight)
                             : textMetrics(o->look.font, o->look.lineHeight);
    return o->pos.y() + tm.ascent + line * tm.step;
}

int AnimationBox::lineStep(const QFont& font, int lineHeight) {
    return textMetrics(font, lineHeight).step;
}

int AnimationBox::textAscent(const QFont& font) { return textMetrics(font, 0).ascent; }

// 3 px to the left and right, 1 px above and below the bounds.
QMargins AnimationBox::backdropMargins() { return {3, 1, 3, 1}; }

QFont AnimationBox::font(int id) const {
    const Object* o = find(id);
    return o ? o->look.font : QFont();
}

QPoint AnimationBox::position(int id) const {
    const Object* o = find(id);
    // (-1, -1) stands for an unknown id.
    return o ? o->pos : QPoint(-1, -1);
}

// Text objects only: pictures and empty texts are left out.
std::vector<QRect> AnimationBox::textRectsIn(const QRect& area) const {
    std::vector<QRect> out;
    for (const auto& [id, o] : objects_)
        if (o.look.picture.isNull() && !o.look.text.isEmpty() && o.bounds.intersects(area))
            out.push_back(o.bounds);
    return out;
}

QRect AnimationBox::objectRect(int id) const {
    const Object* o = find(id);
    return o ? o->bounds : QRect();
}

int AnimationBox::pendingRemovalDelay(int id) const {
    const Object* o = find(id);
    // The full interval of a running timer, not the time left; -1 when there is no timer or it has
    // already fired.
    return o && o->removal && o->removal->isActive() ? o->removal->interval() : -1;
}

void AnimationBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (!background_.isNull()) p.drawPixmap(rect(), background_);
    for (auto& [id, o] : objects_) {
        // relayout calls words with the current ratio, so the words are drawn again at the new
        // ratio.
        if (o.words.drawn() && o.words.key().pixelRatio != devicePixelRatioF())
            relayout(o);  // moved to a screen of another pixel ratio
        const DrawnWords* w = o.words.drawn();
        // An object is skipped only when neither its padded bounds nor its words image meets the
        // exposed area.
        if (!o.bounds.adjusted(-3, -4, 3, 4).intersects(event->rect()) &&
            !(w && QRect(o.pos + w->offset, w->image.deviceIndependentSize().toSize())
                       .intersects(event->rect())))
            continue;
        if (!o.look.picture.isNull()) {
            p.drawPixmap(o.pos, o.look.picture);
            continue;
        }
        if (o.look.backdrop.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(o.look.backdrop);
            p.drawRoundedRect(o.bounds.marginsAdded(backdropMargins()), 3, 3);
        }
        if (w) {
            // Drawn-once words are painted as the cached mask tinted to the colour, at the
            // position plus the offset.
            p.drawPixmap(o.pos + w->offset, o.words.tinted(o.look.colour));
            continue;
        }
        p.setFont(o.look.font);
        p.setPen(o.look.colour);
        // Plain text uses the same compact line box as the bounds that relayout gave it.
        const TextMetrics tm = textMetrics(o.look.font, o.look.lineHeight);
        const QStringList lines = displayText(o.look.text).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QPoint(o.pos.x(), o.pos.y() + tm.ascent + i * tm.step), lines[i]);
    }
}

}  // namespace ui
