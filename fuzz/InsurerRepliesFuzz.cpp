// Policy replies in the insurers' own formats: the input is parsed as each
// insurer's file, read into XS02Base of the scratch database under each
// insurer's name, and its documents paired with the stored replies.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/TextFiles.h"
#include "edi/singlewindow/replies/InsurerReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = SplitTextLines(bytes);
  ParseCalbreyPolicyReply(lines);
  ParseMirtanPolicyReply(lines);
  ParseHalvarPolicyReply("TI12345678901234567890.xml20240708101112", lines, 45000.5);
  const std::string folder = fuzz::ScratchSubFolder("insurers");
  const std::string backup = fuzz::ScratchSubFolder("insurers/Backup");
  ReplyReading reading;
  reading.FilingTarget = [&backup](const std::string& file) { return backup + NameOfPath(file); };
  for (const char* name : {"CBY-1.xml", "KOVA-1.xml", "RESSD12345678901234567890.xml"}) {
    const std::string file = fuzz::WriteScratchFile(std::string("insurers/") + name, bytes);
    ReadInsurerPolicyReply(InsurerFormatOfName(name), reading, file, 45000.5);
  }
  fuzz::WriteScratchFile("insurers/SD12345678901234567890-POL-REC.pdf", bytes);
  PairPolicyDocuments(reading, folder);
  return 0;
}
