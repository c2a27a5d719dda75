// Every window of ours belongs to the panel: a window manager then keeps it with the panel and
// above it, and a modal question is raised above all of ours, never hidden behind a note or a
// pop-up that stays on top while it blocks their buttons. Decided here, carried out by a filter
// on the application's show and paint events, which also makes sure Qt knows where each
// window really stands once it is mapped, so its pop-ups open at their controls.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace shell {

// What matters about a window at the moment it is shown.
struct ShownWindow {
    bool isPanel = false;
    bool isPopup = false;  // menus, drop-down lists, tips: Qt places and stacks them itself
    bool hasTransientParent = false;
    bool modal = false;
    bool oursStayOnTop = false;  // another shown window of ours stays above the others
};

struct StackingSteps {
    bool belongToPanel = false;  // the panel becomes its transient parent
    bool stayOnTop = false;      // stays on top too, so no window of ours covers it
    bool raise = false;          // raised and given the keyboard once shown
    friend bool operator==(const StackingSteps&, const StackingSteps&) = default;
};

[[nodiscard]] StackingSteps stackingFor(const ShownWindow& w);

// Installed on the application for the panel's lifetime.
class WindowStacking : public QObject {
public:
    explicit WindowStacking(QWidget* panel);
    ~WindowStacking() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pending {
        QPointer<QWidget> window;
        StackingSteps steps;
        bool belowPanelFirst = false;  // the unmanaged panel goes below it
    };
    [[nodiscard]] bool oursStayOnTop(const QWidget* except) const;
    void afterMapped(QWidget& w, const Pending& p);
    QPointer<QWidget> panel_;
    // Shown and not yet painted: once mapped, Qt's idea of where they are is checked and the
    // steps that need a mapped window are taken.
    QList<Pending> justShown_;
};

}  // namespace shell
