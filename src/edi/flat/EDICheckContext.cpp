/*
 * Resets a check context by assigning a fresh one, carrying the message list across the
 * assignment.
 */
#include "edi/flat/EDICheckContext.h"

#include <utility>

namespace vyr {

void ResetCheckContext(EDICheckContext& context) {
  std::vector<std::string> messages = std::move(context.CheckMessages);
  context = EDICheckContext{};
  context.CheckMessages = std::move(messages);
}

}  // namespace vyr
