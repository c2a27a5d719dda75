// A label for a few fixed words whose face nothing else on the screen uses (a bold title):
// the words are drawn once into a picture, ahead of the first paint where they can be, so the
// GUI thread never loads that face. It only shows; clicks go to what is under it.
#pragma once

#include <QColor>
#include <QWidget>

#include "ui/pictures.h"

namespace ui {

class WordsLabel : public QWidget {
    Q_OBJECT
public:
    explicit WordsLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const { return text_; }
    void setColour(const QColor& colour);
    [[nodiscard]] QColor colour() const { return colour_; }
    void setAlignment(Qt::Alignment alignment);
    // What it draws at its size and font, on a screen of `pixelRatio`.
    [[nodiscard]] WordsKey key(qreal pixelRatio) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor colour_ = Qt::white;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    WordsCache words_;
};

}  // namespace ui
