/*
 * Runs a TCP exchange through the installed starter, or through the blocking ExchangeOverTcp when
 * none is installed; one process-wide slot holds that choice.
 */
#include "platform/net/AsyncTcpExchange.h"

#include <utility>

namespace vyr {

namespace {

// A static inside the function is built on first use, so a starter can be installed even during
// static initialization.
TcpExchangeStarter& InstalledStarter() {
  static TcpExchangeStarter starter;
  return starter;
}

}  // namespace

TcpExchangeStarter InstallTcpExchangeStarter(TcpExchangeStarter starter) {
  return std::exchange(InstalledStarter(), std::move(starter));
}

std::unique_ptr<PendingTcpExchange> StartTcpExchange(const std::string& host, int port,
                                                     const std::string& request, ReplyForm form,
                                                     int timeoutMs, TcpExchangeDone done) {
  if (const TcpExchangeStarter& starter = InstalledStarter())
    return starter(host, port, request, form, timeoutMs, std::move(done));
  done(ExchangeOverTcp(host, port, request, form, timeoutMs));
  return nullptr;
}

}  // namespace vyr
