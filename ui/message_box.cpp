// Message boxes wide enough for their titles.
#include "ui/message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace ui {

int titleFitWidth(const QString& title, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarAllowance;
}

std::unique_ptr<QMessageBox> makeQuestion(QWidget* parent, const QString& title,
                                          const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, title, text,
                                             QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::No);
    // QMessageBox fits itself to its text when shown and ignores a minimum width; a spacer
    // across its grid is kept by that fitting.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleFitWidth(title, box->font()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

bool ask(QWidget* parent, const QString& title, const QString& text) {
    return makeQuestion(parent, title, text)->exec() == QMessageBox::Yes;
}

}  // namespace ui
