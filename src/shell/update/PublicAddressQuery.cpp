/*
 * Asks the service host for this workstation's address over a TCP exchange that is waited for,
 * moving from the configured port to the fallback port before it gives up. One request text is
 * built and sent unchanged to either port. The answer holds the decoded reply or a message with
 * its box type.
 */
#include "shell/update/PublicAddressQuery.h"

#include <cstring>

#include "common/MessageBox.h"
#include "platform/net/FileTransfer.h"
#include "platform/net/TcpExchange.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

PublicAddressAnswer QueryPublicAddress(const ServiceChannelSettings& settings) {
  PublicAddressAnswer answer;
  ChannelRequest request = CollectChannelRequest("GIP", settings.SiteCode);
  const std::string text = BuildChannelSocketRequest(request);
  int port = settings.SocketPort;
  while (true) {
    answer.LastPort = port;
    const TcpExchangeResult result =
        settings.Host.empty()
            ? TcpExchangeResult{}
            : ExchangeOverTcp(settings.Host, port, text, ReplyForm::Burst, settings.TimeoutMs);
    if (result.Stage == TcpStage::Ok) {
      answer.Address = UrlDecode(result.Reply);
      return answer;
    }
    // Comparing the port ends the loop: with 1024 and fallback 1022, the second failure finds port
    // at 1022 and falls through to the message.
    if (port == settings.SocketPort && settings.SocketFallbackPort != 0) {
      port = settings.SocketFallbackPort;
      continue;
    }
    if (settings.SocketFallbackPort != 0) {
      answer.Failure = "連線至系統主機失敗 ("_b5 + std::to_string(result.Error) + ") !";
      answer.FailureType = mtWarning;
    } else {
      answer.Failure = "Socket error: " + std::string(std::strerror(result.Error)) + " (" +
                       std::to_string(result.Error) + "), on API 'connect'";
      answer.FailureType = mtError;
    }
    return answer;
  }
}

}  // namespace vyr
