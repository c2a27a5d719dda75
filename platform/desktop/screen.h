// The screen size and the global cursor position, which docking and the corner pop-up watch.
#pragma once

#include <QPoint>
#include <QSize>

namespace platform {

class Screen {
public:
    virtual ~Screen() = default;
    // The primary screen's full size (W and H of the docking rules).
    [[nodiscard]] virtual QSize size() const = 0;
    [[nodiscard]] virtual QPoint cursor() const = 0;
};

class QtScreen final : public Screen {
public:
    [[nodiscard]] QSize size() const override;
    [[nodiscard]] QPoint cursor() const override;
};

}  // namespace platform
