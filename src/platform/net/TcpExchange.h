// One request and its reply over a plain TCP connection: the service host's
// line channel (a reply line ended by a line feed) and its socket channel
// (whatever arrives in one burst).
#pragma once

#include <string>

namespace vyr {

enum class TcpStage { Ok, NotConnected, SendFailed, ReplyFailed };

struct TcpExchangeResult {
  TcpStage Stage = TcpStage::NotConnected;
  std::string Reply;
  int Error = 0;  // the system's error number of a failed stage (ETIMEDOUT for a wait that ran out)
};

enum class ReplyForm { Line, Burst };

// Connects to host:port, sends the request as it is and reads the reply.
// Every wait ends after timeoutMs.
TcpExchangeResult ExchangeOverTcp(const std::string& host, int port, const std::string& request,
                                  ReplyForm form, int timeoutMs = 30000);

}  // namespace vyr
