// One request and its reply over TCP whose connect and reply are waited for
// by the program's message loop, so that the window keeps answering while a
// host is slow or out of reach. The user interface installs the loop's
// exchange; without it (tests, the command line) the exchange blocks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/net/TcpExchange.h"

namespace vyr {

// A request under way; dropping it abandons the request (its done never
// runs and the connection is closed).
class PendingTcpExchange {
 public:
  virtual ~PendingTcpExchange() = default;
};

using TcpExchangeDone = std::function<void(const TcpExchangeResult& result)>;
using TcpExchangeStarter = std::function<std::unique_ptr<PendingTcpExchange>(
    const std::string& host, int port, const std::string& request, ReplyForm form, int timeoutMs,
    TcpExchangeDone done)>;

// Installs the message loop's exchange; returns the one installed before.
TcpExchangeStarter InstallTcpExchangeStarter(TcpExchangeStarter starter);

// Starts the exchange of ExchangeOverTcp. With the loop's exchange installed
// it returns at once and done runs from the loop; otherwise done runs before
// it returns, and the result is nullptr.
std::unique_ptr<PendingTcpExchange> StartTcpExchange(const std::string& host, int port,
                                                     const std::string& request, ReplyForm form,
                                                     int timeoutMs, TcpExchangeDone done);

}  // namespace vyr
