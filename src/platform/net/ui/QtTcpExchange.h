// The message loop's TCP exchange: a Qt socket whose connect, send and reply
// arrive as events, with a timer for the time-out.
#pragma once

#include "platform/net/AsyncTcpExchange.h"

namespace vyr {

TcpExchangeStarter QtTcpExchangeStarter();

}  // namespace vyr
