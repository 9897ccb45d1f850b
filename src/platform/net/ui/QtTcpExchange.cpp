/*
 * Runs the request and reply without blocking, driven by the signals of a Qt socket and one
 * single-shot timer, so the thread needs a running event loop. The constructor starts the connect,
 * Connected writes the request and Read gathers the reply. Success, time-out and failure all end
 * in Finish, which hands the result to the callback. The timer is started anew for each phase:
 * connecting, waiting for the reply and, in a burst, the pause after the last bytes.
 */
#include "platform/net/ui/QtTcpExchange.h"

#include <QTcpSocket>
#include <QTimer>

#include <cerrno>

namespace vyr {

namespace {

// A burst reply ends when the peer closes or pauses this long after its
// last bytes, as in the blocking exchange.
constexpr int kBurstPauseMs = 200;

// Destroying the object cancels the exchange: the destructor stops the socket and the timer
// without calling done_.
class QtPendingTcpExchange : public PendingTcpExchange {
 public:
  QtPendingTcpExchange(const std::string& host, int port, const std::string& request, ReplyForm form,
                       int timeoutMs, TcpExchangeDone done)
      : request_(request), form_(form), timeoutMs_(timeoutMs), done_(std::move(done)) {
    socket_ = new QTcpSocket;
    timer_ = new QTimer;
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, socket_, [this] { TimedOut(); });
    QObject::connect(socket_, &QTcpSocket::connected, socket_, [this] { Connected(); });
    QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this] { Read(); });
    QObject::connect(socket_, &QAbstractSocket::errorOccurred, socket_,
                     [this](QAbstractSocket::SocketError error) { Failed(error); });
    timer_->start(timeoutMs_);
    socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
  }
  ~QtPendingTcpExchange() override { Stop(); }

 private:
  void Connected() {
    connected_ = true;
    // The write only queues the bytes, and the loop sends them later, so the timer started next
    // covers both the sending and the wait for the reply.
    socket_->write(request_.data(), static_cast<qint64>(request_.size()));
    timer_->start(timeoutMs_);
  }

  void Read() {
    const QByteArray bytes = socket_->readAll();
    result_.Reply.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (form_ == ReplyForm::Line) {
      const auto end = result_.Reply.find('\n');
      // A line may come in pieces, so the search runs over all bytes gathered so far. The timer is
      // not restarted here: timeoutMs bounds the whole line, not the gap between pieces.
      if (end == std::string::npos) return;
      result_.Reply.resize(end);
      if (!result_.Reply.empty() && result_.Reply.back() == '\r') result_.Reply.pop_back();
      Finish(TcpStage::Ok, 0);
      return;
    }
    // Each arrival restarts the pause, so a burst lasts as long as its gaps stay under 200 ms.
    if (!result_.Reply.empty()) timer_->start(kBurstPauseMs);
  }

  void TimedOut() {
    // For a burst that has begun, the timer running out is the normal end, not a failure.
    if (form_ == ReplyForm::Burst && !result_.Reply.empty()) {
      Finish(TcpStage::Ok, 0);
      return;
    }
    Finish(connected_ ? TcpStage::ReplyFailed : TcpStage::NotConnected, ETIMEDOUT);
  }

  void Failed(QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::RemoteHostClosedError) {
      // Bytes may still be unread when the peer's close is reported, so they are taken in before
      // the reply is judged.
      Read();
      if (!socket_) return;
      if (form_ == ReplyForm::Burst && !result_.Reply.empty()) {
        Finish(TcpStage::Ok, 0);
        return;
      }
    }
    // Callers expect errno values, as from the blocking exchange. Errors without a match here
    // become EIO, including a peer that closes before a line is complete.
    const int number = error == QAbstractSocket::ConnectionRefusedError ? ECONNREFUSED
                       : error == QAbstractSocket::HostNotFoundError    ? EHOSTUNREACH
                       : error == QAbstractSocket::SocketTimeoutError   ? ETIMEDOUT
                                                                        : EIO;
    Finish(connected_ ? TcpStage::ReplyFailed : TcpStage::NotConnected, number);
  }

  // Hands the result on once; the callback may drop this object.
  void Finish(TcpStage stage, int error) {
    // An empty done_ marks the exchange as finished, so a later ending is ignored.
    if (!done_) return;
    result_.Stage = stage;
    result_.Error = error;
    // Part of a line is not handed out as a reply.
    if (stage != TcpStage::Ok && form_ == ReplyForm::Line) result_.Reply.clear();
    Stop();
    // The callback and the result move to locals first, because the callback may destroy this
    // object; no member may be touched after the call.
    const TcpExchangeDone done = std::move(done_);
    done_ = nullptr;
    const TcpExchangeResult result = std::move(result_);
    done(result);
  }

  // The socket and the timer go when the loop next runs: this may be called
  // from their own signals.
  void Stop() {
    if (timer_) {
      timer_->stop();
      timer_->disconnect();
      timer_->deleteLater();
      timer_ = nullptr;
    }
    if (socket_) {
      // Disconnecting comes before abort, whose own signals would otherwise call back into this
      // object. The null pointers make a second Stop, as from the destructor, do nothing.
      socket_->disconnect();
      socket_->abort();
      socket_->deleteLater();
      socket_ = nullptr;
    }
  }

  std::string request_;
  ReplyForm form_;
  int timeoutMs_;
  TcpExchangeDone done_;
  QTcpSocket* socket_ = nullptr;
  QTimer* timer_ = nullptr;
  bool connected_ = false;
  TcpExchangeResult result_;
};

}  // namespace

TcpExchangeStarter QtTcpExchangeStarter() {
  return [](const std::string& host, int port, const std::string& request, ReplyForm form, int timeoutMs,
            TcpExchangeDone done) -> std::unique_ptr<PendingTcpExchange> {
    return std::make_unique<QtPendingTcpExchange>(host, port, request, form, timeoutMs, std::move(done));
  };
}

}  // namespace vyr
