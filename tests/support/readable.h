// Whether a window's texts can be read: every visible text widget holds its whole text, and no
// two of them cover each other. Each answer names the widgets at fault, for the failure message.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace testsupport {

inline QString nameOf(const QWidget& w) {
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                    : w.objectName();
}

// The text a widget shows, "" for widgets that show none of their own.
inline QString shownText(const QWidget& w) {
    if (const auto* l = qobject_cast<const QLabel*>(&w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
    return {};
}

// Why `w`'s text does not fit it, "" when it does.
inline QString clipOf(const QWidget& w) {
    const QString text = shownText(w);
    if (text.isEmpty()) return {};
    const QFontMetrics fm(w.font());
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
        // The box and its caption, as the style lays them out.
        const QSize need = w.sizeHint();
        if (need.width() > w.width() || need.height() > w.height())
            return QStringLiteral("needs %1x%2, has %3x%4")
                .arg(need.width())
                .arg(need.height())
                .arg(w.width())
                .arg(w.height());
        return {};
    }
    const QRect box = w.contentsRect();
    const auto* label = qobject_cast<const QLabel*>(&w);
    if (label && label->wordWrap()) {
        const int need = label->heightForWidth(box.width());
        return need > box.height()
                   ? QStringLiteral("wraps to %1 px, has %2").arg(need).arg(box.height())
                   : QString();
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    int wide = 0;
    for (const QString& line : lines) wide = std::max(wide, fm.horizontalAdvance(line));
    const int high = int(lines.size()) * fm.height();
    if (wide > box.width() || high > box.height() + fm.descent())
        return QStringLiteral("text %1x%2, room %3x%4")
            .arg(wide)
            .arg(high)
            .arg(box.width())
            .arg(box.height());
    return {};
}

inline std::vector<QWidget*> textWidgets(QWidget& root) {
    std::vector<QWidget*> out;
    for (QWidget* w : root.findChildren<QWidget*>()) {
        // A message box the window opened is a window of its own.
        if (w->window() != root.window() || !w->isVisibleTo(&root) || shownText(*w).isEmpty())
            continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        if (label && label->textFormat() == Qt::RichText) continue;
        out.push_back(w);
    }
    return out;
}

// "name: why" for each text widget under `root` whose text is cut.
inline QStringList clippedTexts(QWidget& root) {
    QStringList out;
    for (QWidget* w : textWidgets(root))
        if (const QString why = clipOf(*w); !why.isEmpty())
            out << nameOf(*w) + QStringLiteral(": ") + shownText(*w) + QStringLiteral(" (") + why +
                       u')';
    return out;
}

// "a / b" for each pair of text widgets whose boxes cover each other.
inline QStringList overlappingTexts(QWidget& root) {
    QStringList out;
    const std::vector<QWidget*> all = textWidgets(root);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (all[i]->isAncestorOf(all[j]) || all[j]->isAncestorOf(all[i])) continue;
            const QRect a(all[i]->mapTo(&root, QPoint()), all[i]->size());
            const QRect b(all[j]->mapTo(&root, QPoint()), all[j]->size());
            if (a.intersects(b)) out << nameOf(*all[i]) + QStringLiteral(" / ") + nameOf(*all[j]);
        }
    return out;
}

}  // namespace testsupport
