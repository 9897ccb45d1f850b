// The partner's sea booking replies: the input is a reply file of the reply
// folder, read through the XMLApp mapping into KZWSOASK of the scratch
// database and moved into the folder's Backup/ when stored.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "edi/partner/BookingReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  const std::string folder = fuzz::ScratchSubFolder("booking");
  fuzz::WriteScratchFile("booking/reply.xml", std::string_view(reinterpret_cast<const char*>(data), size));
  ReadBookingReplies(folder, false);
  return 0;
}
