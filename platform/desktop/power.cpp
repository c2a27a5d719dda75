// The shutdown kinds as systemctl and loginctl commands.
#include "platform/desktop/power.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace platform {

// program and args are written only on true. Every kind but LogOff maps to one systemctl verb;
// LogOff ends the given session through loginctl.
bool shutdownCommand(ShutdownKind kind, const QString& sessionId, QString& program,
                     QStringList& args) {
    switch (kind) {
        case ShutdownKind::PowerOff:
            program = "systemctl";
            args = {"poweroff"};
            return true;
        case ShutdownKind::Restart:
            program = "systemctl";
            args = {"reboot"};
            return true;
        case ShutdownKind::Hibernate:
            program = "systemctl";
            args = {"hibernate"};
            return true;
        case ShutdownKind::LogOff:
            // With no session id there is nothing to terminate, so both outputs stay as they were.
            if (sessionId.isEmpty()) return false;
            program = "loginctl";
            args = {"terminate-session", sessionId};
            return true;
    }
    return false;
}

bool SystemPower::perform(ShutdownKind kind) {
    QString program;
    QStringList args;
    // An unset XDG_SESSION_ID gives an empty string, which makes LogOff fail here.
    const QString session = QProcessEnvironment::systemEnvironment().value("XDG_SESSION_ID");
    if (!shutdownCommand(kind, session, program, args)) return false;
    return QProcess::startDetached(program, args);
}

}  // namespace platform
