// Opening links and starting tools so that a failure is told, not swallowed: with no browser,
// file manager or editor installed, the user learns what is missing.
#pragma once

#include <QObject>

#include "platform/desktop/launcher.h"

namespace shell {

// What to tell when nothing could open `target` (an address or a local path).
QString openFailureText(const QString& target);
// What to tell when no program for `tool` is installed.
QString toolMissingText(platform::Tool tool);

// Passes every request to the system's launcher and reports the ones it could not carry out.
class ReportingLauncher final : public QObject, public platform::Launcher {
    Q_OBJECT
public:
    explicit ReportingLauncher(platform::Launcher& inner) : inner_(inner) {}
    bool open(const QString& target) override;
    bool startTool(platform::Tool tool) override;

signals:
    void failed(const QString& text);

private:
    platform::Launcher& inner_;
};

}  // namespace shell
