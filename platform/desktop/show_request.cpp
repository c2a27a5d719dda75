// One request, one word: anything else on the socket is dropped unread.
#include "platform/desktop/show_request.h"

#include <QLocalSocket>

namespace platform {

namespace {
const QByteArray kShow = QByteArrayLiteral("show\n");
}

QString showRequestSocketPath(const std::string& lockPath) {
    const auto slash = lockPath.find_last_of('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : lockPath.substr(0, slash + 1);
    return QString::fromStdString(dir + "qorvel-wnl.sock");
}

ShowRequestServer::ShowRequestServer(QObject* parent) : QObject(parent) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { readRequest(socket); });
            readRequest(socket);
        }
    });
}

bool ShowRequestServer::listen(const QString& path) {
    QLocalServer::removeServer(path);
    return server_.listen(path);
}

void ShowRequestServer::readRequest(QLocalSocket* socket) {
    if (socket->bytesAvailable() < kShow.size()) return;
    const QByteArray request = socket->read(kShow.size());
    socket->disconnectFromServer();
    if (request == kShow) emit showRequested();
}

bool requestShow(const QString& path, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kShow);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return sent;
}

}  // namespace platform
