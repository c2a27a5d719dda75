// The shutdown kinds of the tool row, behind an interface that tests replace (tests never
// power anything off).
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The numbering of the design: 1 power off, 2 restart, 3 log off, 5 hibernate.
enum class ShutdownKind { PowerOff = 1, Restart = 2, LogOff = 3, Hibernate = 5 };

class Power {
public:
    virtual ~Power() = default;
    // Asks the system for the shutdown kind, not forced; false when the request could not be made.
    virtual bool perform(ShutdownKind kind) = 0;
};

// The system command for a kind: systemctl for the power states, loginctl for ending the
// session `sessionId` (empty when the session is not known: nothing to run).
bool shutdownCommand(ShutdownKind kind, const QString& sessionId, QString& program,
                     QStringList& args);

class SystemPower final : public Power {
public:
    bool perform(ShutdownKind kind) override;
};

}  // namespace platform
