// FTP directory listings of every style the servers answer with, read into
// entries (names, sizes, times, owners).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/net/FtpListing.h"
#include "platform/system/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::StartInput();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vyr::ParseFtpListing(text, vyr::EncodeDate(2026, 12, 13));
  // The day the year is taken from moves the Unix lines without a year.
  vyr::ParseFtpListing(text, vyr::EncodeDate(2024, 2, 29));
  return 0;
}
