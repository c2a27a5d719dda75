// The label drawn from words drawn once.
#include "ui/words_label.h"

#include <QPainter>

namespace ui {

WordsLabel::WordsLabel(QWidget* parent) : QWidget(parent) {
    // The label never takes mouse events; presses reach the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WordsLabel::setText(const QString& text) {
    // Setting the same text again skips the repaint.
    if (text == text_) return;
    text_ = text;
    // What a QLabel would tell a screen reader.
    setAccessibleName(text);
    update();
}

void WordsLabel::setColour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void WordsLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

WordsKey WordsLabel::key(qreal pixelRatio) const {
    // Size and alignment are part of the key, so a resize or a new alignment mismatches the cached
    // key and the words are redrawn.
    return wordsKey(text_, font(), size(), int(alignment_), pixelRatio);
}

void WordsLabel::paintEvent(QPaintEvent*) {
    // Empty text paints nothing and touches neither the cache nor the worker.
    if (text_.isEmpty()) return;
    // words() must run before tinted(), which reads what it stored. The pixel ratio is read at
    // paint time, so moving to another screen redraws.
    const DrawnWords& w = words_.words(key(devicePixelRatioF()));
    QPainter p(this);
    // The offset places the drawn image relative to the label's own top-left corner.
    p.drawPixmap(w.offset, words_.tinted(colour_));
}

}  // namespace ui
