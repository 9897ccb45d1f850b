/*
 * Hands out one shared string by reference, empty at first, which callers read and replace in
 * place.
 */
#include "common/system/SessionPassword.h"

namespace vyr {

std::string& SessionPassword() {
  static std::string password;
  return password;
}

}  // namespace vyr
