// Reply files of the customs EDI programs: the input is written as a reply
// file and read by the release-notice and the duty-notice readers into the
// reply tables and the registry of the scratch database.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "edi/flat/replies/DutyNoticeReplies.h"
#include "edi/flat/replies/ReleaseReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string file = fuzz::WriteScratchFile("InHouse/REPLY.EDI", bytes);
  ReplyReadReport report;
  ReadReleaseReplies(file, report);
  ReadDutyNoticeReplies(file, report);
  return 0;
}
