#include "shell/update/PublicAddressQuery.h"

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
    if (port == settings.SocketPort && settings.SocketFallbackPort != 0) {
      port = settings.SocketFallbackPort;
      continue;
    }
    answer.Failure = "連線至系統主機失敗 ("_b5 + settings.Host + ":" + std::to_string(port) + ") !";
    return answer;
  }
}

}  // namespace vyr
