// A box of numbered floating objects (texts and pictures) painted over a background: objects
// are made from a template at a position, changed, moved and removed, at once or after a delay.
#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "ui/pictures.h"

class QTimer;

namespace ui {

// The pattern an object is copied from.
struct AnimObject {
    QString text;
    QFont font;
    QColor colour = Qt::white;
    QPixmap picture;     // a picture object when set; its text is then not drawn
    int lineHeight = 0;  // pixels from one text line to the next; 0 = the font's own
    QColor backdrop;     // a chip painted behind the text when valid
    // The text is drawn once into a picture (see WordsKey) and tinted with its colour when
    // painted, so the GUI thread never loads its face.
    bool drawnOnce = false;
};

// The pages' white 12-pixel text, the pattern their text objects are copied from (tqTi).
AnimObject textTemplate();

class AnimationBox : public QWidget {
    Q_OBJECT
public:
    explicit AnimationBox(QWidget* parent = nullptr);
    ~AnimationBox() override;

    void setBackground(const QPixmap& picture);

    // Creates an object from `pattern` with its top-left corner at `pos`; returns its number
    // (never negative).
    int create(const AnimObject& pattern, QPoint pos);
    void setText(int id, const QString& text);
    void setColour(int id, const QColor& colour);
    void setFont(int id, const QFont& font);
    void setBackdrop(int id, const QColor& backdrop);
    void setPicture(int id, const QPixmap& picture);
    void move(int id, QPoint pos);
    void remove(int id);
    // Removes the object `ms` milliseconds from now (unless it is removed before).
    void removeAfter(int id, int ms);
    void removeAll();

    [[nodiscard]] bool exists(int id) const;
    [[nodiscard]] int count() const { return int(objects_.size()); }
    [[nodiscard]] QString text(int id) const;
    [[nodiscard]] QColor colour(int id) const;
    [[nodiscard]] QFont font(int id) const;
    [[nodiscard]] QColor backdrop(int id) const;
    [[nodiscard]] QPoint position(int id) const;
    [[nodiscard]] QRect objectRect(int id) const;
    // The rectangles of the text objects that reach into `area`, for placing something clear
    // of them.
    [[nodiscard]] std::vector<QRect> textRectsIn(const QRect& area) const;
    // The delay of a pending removal, -1 when none is pending.
    [[nodiscard]] int pendingRemovalDelay(int id) const;

    // Where the baseline of line `line` (0 = first) of a text object stands, in box coordinates.
    [[nodiscard]] int baseline(int id, int line) const;
    // The pixels from one text line to the next for `font` and a pattern's lineHeight.
    static int lineStep(const QFont& font, int lineHeight);
    // The drawn ascent of `font`: the first baseline stands this far below the object's top.
    static int textAscent(const QFont& font);
    // How far a backdrop chip reaches beyond the text's rectangle.
    static QMargins backdropMargins();
    // The words of a drawnOnce object, laid out as a text object is; safe on any thread.
    static DrawnWords wordsPicture(const WordsKey& key);

    // Line breaks may be written "\r\n" as the design does; they show as one line break.
    static QString displayText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Object {
        AnimObject look;
        QPoint pos;
        QRect bounds;  // in box coordinates, recomputed when the look changes
        std::unique_ptr<QTimer> removal;
        WordsCache words;  // a drawnOnce object's
    };
    Object* find(int id);
    [[nodiscard]] const Object* find(int id) const;
    void relayout(Object& o);

    QPixmap background_;
    std::map<int, Object> objects_;  // ordered by number = creation order = painting order
    int nextId_ = 0;
};

}  // namespace ui
