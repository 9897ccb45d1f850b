// The single-instance guard of the main window: the first copy of the
// program holds the instance lock and listens on a per-user local socket; a
// second start hands its parameters over, the first copy's window comes to
// the front, and the second start ends before its main window is shown.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace vyr {

class InstanceLock;

class TMainInstance : public QObject {
  Q_OBJECT

 public:
  // Ends a second start; the program's default ends the process at once.
  using EndProcess = std::function<void()>;

  // Runs the check. In the first copy it returns with the guard listening;
  // in a second copy it hands the parameters over and calls endProcess
  // (which does not return in the program). owner is the main window that
  // comes to the front when another start reports.
  TMainInstance(QWidget* owner, const std::vector<std::string>& arguments,
                const QString& serverName = DefaultServerName(), EndProcess endProcess = {});
  ~TMainInstance() override;

  bool IsFirstCopy() const { return server_ != nullptr; }

  // The current user's server name (InstanceServerName).
  static QString DefaultServerName();

 signals:
  // The parameters (Big5 bytes) another start handed over; empty when it had
  // none. Emitted after the window came to the front.
  void ParametersReceived(const QByteArray& parameters);

 private:
  // True when a first copy answered and took the parameters; a copy not
  // answering is tried that many times.
  bool HandOver(const QString& serverName, const std::vector<std::string>& arguments, int tries);
  void Listen(const QString& serverName);
  void AcceptConnections();
  void ReadHandover(QLocalSocket* socket);
  void BringOwnerToFront();

  QWidget* owner_ = nullptr;
  QLocalServer* server_ = nullptr;
  std::unique_ptr<InstanceLock> lock_;  // held by the first copy while it runs
};

}  // namespace vyr
