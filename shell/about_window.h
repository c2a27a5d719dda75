// aboutwindows: who makes the program and where to find them; closes as soon as the user
// clicks elsewhere.
#pragma once

#include <QWidget>

namespace ui {
class PictureButton;
}

namespace shell {

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    [[nodiscard]] ui::PictureButton* okButton() const { return ok_; }

protected:
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    ui::PictureButton* ok_ = nullptr;
    bool wasActive_ = false;
};

}  // namespace shell
