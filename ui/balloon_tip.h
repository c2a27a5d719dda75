// A balloon with a short message that points at a screen point and fades out by itself.
#pragma once

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace ui {

class BalloonTip : public QWidget {
    Q_OBJECT
public:
    explicit BalloonTip(QWidget* parent = nullptr);

    // Shows `text` with the balloon's tip at the screen point `anchor` for `ms` milliseconds.
    void showAt(QPoint anchor, const QString& text, int ms = 8000);
    [[nodiscard]] QString message() const { return text_; }
    [[nodiscard]] QPoint anchor() const { return anchor_; }
    [[nodiscard]] int timesShown() const { return shown_; }
    // Where the words are drawn, in the balloon's own coordinates.
    [[nodiscard]] QRect textRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    [[nodiscard]] QRect bodyRect() const;

    QString text_;
    QPoint anchor_;
    bool pointsUp_ = true;
    int shown_ = 0;
    QTimer hideTimer_;
};

}  // namespace ui
