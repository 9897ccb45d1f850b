#include "shell/instance/ui/MainInstance.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <unistd.h>
#include <cstdlib>

#include "platform/system/Clock.h"
#include "shell/instance/InstanceHandover.h"
#include "shell/instance/InstanceLock.h"

namespace vyr {

namespace {

// How long a second start waits for the first copy to take its message.
constexpr int kHandoverWaitMs = 3000;
// A copy that holds the lock may not be listening yet: it is tried again
// this often, a tenth of a second apart.
constexpr int kHandoverTries = 30;
constexpr std::chrono::milliseconds kHandoverRetryWait{100};

}  // namespace

TMainInstance::TMainInstance(QWidget* owner, const std::vector<std::string>& arguments,
                             const QString& serverName, EndProcess endProcess)
    : QObject(owner), owner_(owner) {
  setObjectName("MainInstance");
  // Two starts at the same moment could both find nobody listening; the
  // lock lets only one of them through. When no lock file can be made, the
  // socket alone decides.
  lock_ = std::make_unique<InstanceLock>(
      InstanceLockFile(serverName.toStdString(), QDir::tempPath().toStdString()));
  const InstanceLock::State lock = lock_->Result();
  if (lock != InstanceLock::State::Held) {
    const bool handedOver =
        HandOver(serverName, arguments, lock == InstanceLock::State::Refused ? kHandoverTries : 1);
    // A copy that holds the lock runs, even when it did not answer in time.
    if (handedOver || lock == InstanceLock::State::Refused) {
      lock_.reset();
      if (endProcess)
        endProcess();
      else
        std::_Exit(0);
      return;
    }
  }
  Listen(serverName);
}

TMainInstance::~TMainInstance() = default;

QString TMainInstance::DefaultServerName() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return QString::fromStdString(
      InstanceServerName(kInstanceTitle, static_cast<unsigned>(getuid()), runtime != nullptr ? runtime : ""));
}

bool TMainInstance::HandOver(const QString& serverName, const std::vector<std::string>& arguments,
                             int tries) {
  QLocalSocket socket;
  for (int attempt = 1;; ++attempt) {
    socket.connectToServer(serverName);
    if (socket.waitForConnected(kHandoverWaitMs)) break;
    socket.abort();
    if (attempt >= tries) return false;
    CurrentClock().Wait(kHandoverRetryWait);
  }
  const std::string message = EncodeHandoverMessage(JoinHandoverArguments(arguments));
  socket.write(message.data(), static_cast<qint64>(message.size()));
  socket.flush();
  while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kHandoverWaitMs)) {
  }
  socket.disconnectFromServer();
  return true;
}

void TMainInstance::Listen(const QString& serverName) {
  auto* server = new QLocalServer(this);
  server->setObjectName("InstanceServer");
  // Only this user may reach the socket.
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // Nobody answered: a socket left by a copy that ended abnormally is stale.
  if (!server->listen(serverName)) {
    QLocalServer::removeServer(serverName);
    if (!server->listen(serverName)) {
      delete server;
      return;
    }
  }
  server_ = server;
  connect(server_, &QLocalServer::newConnection, this, &TMainInstance::AcceptConnections);
}

void TMainInstance::AcceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadHandover(socket); });
    if (socket->bytesAvailable() > 0) ReadHandover(socket);
  }
}

// The bytes received so far wait in the socket's buffer until the message is whole.
void TMainInstance::ReadHandover(QLocalSocket* socket) {
  if (socket->property("HandoverDone").toBool()) {
    socket->readAll();
    return;
  }
  const QByteArray received = socket->peek(socket->bytesAvailable());
  std::string parameters;
  switch (DecodeHandoverMessage(std::string_view(received.constData(), received.size()), parameters)) {
    case HandoverDecode::Incomplete: return;
    case HandoverDecode::Invalid:
      socket->setProperty("HandoverDone", true);
      socket->abort();
      return;
    case HandoverDecode::Complete: break;
  }
  socket->setProperty("HandoverDone", true);
  socket->readAll();
  socket->disconnectFromServer();
  BringOwnerToFront();
  emit ParametersReceived(QByteArray(parameters.data(), static_cast<qsizetype>(parameters.size())));
}

// The window the user last worked in comes forward: an open modal dialog of
// the program, else the main window.
void TMainInstance::BringOwnerToFront() {
  QWidget* window = owner_ != nullptr ? owner_->window() : nullptr;
  if (QWidget* modal = QApplication::activeModalWidget()) window = modal;
  if (window == nullptr) return;
  if (owner_ != nullptr) owner_->window()->raise();
  if (window->isMinimized()) {
    window->showNormal();
  } else {
    window->raise();
    window->activateWindow();
  }
}

}  // namespace vyr
