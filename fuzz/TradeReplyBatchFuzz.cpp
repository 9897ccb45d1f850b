// Trade-facilitation replies as a fetch reads them, a folder at a time: up
// to five files (a VAN reply without the .XML extension, which is renamed
// first, two plain replies, a Halvar reply with its time on the extension
// and an insurer's reply with its PDF document) scanned by every reply kind,
// read into the reply tables of the scratch database, filed into Backup/ or
// moved into Quarantine/, the policy documents paired, and the files no kind
// recognised named in the closing message.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "common/datafile/DataFilePaths.h"
#include "edi/singlewindow/replies/TradeReplies.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "platform/system/FileSystem.h"

namespace {

// Every reply kind with a root element of its own in XMLApp.
void PrepareAllReplyKinds() {
  vyr::fuzz::MakeMainDatabase();
  for (const std::string& kind : vyr::TradeReplyKinds()) {
    const std::string mode = vyr::XMLAppMode(kind);
    vyr::fuzz::AddTradeReplyKind(mode, mode + "Msg");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(PrepareAllReplyKinds);
  std::error_code ignored;
  std::filesystem::remove_all(ToFsPath(fuzz::ScratchFolder() + "replies"), ignored);
  const std::string folder = fuzz::ScratchSubFolder("replies");
  const std::string backup = fuzz::ScratchSubFolder("replies/Backup");
  static const char* const kNames[] = {"BX0001.TXT", "REPLY01.XML", "RESTI0001.xml20261213120000",
                                       "CBY-0001.xml", "CBY-0001.pdf"};
  const std::vector<std::string_view> files = fuzz::SplitFiles(data, size, std::size(kNames));
  for (std::size_t i = 0; i < files.size(); ++i)
    fuzz::WriteScratchFile(std::string("replies/") + kNames[i], files[i]);

  RenameVANReplyFiles(folder);
  const std::vector<std::pair<std::string, std::string>> roots = ReadReplyRootTags("");
  ReplyScan scan;
  scan.Folder = folder;
  scan.FilingTarget = [&backup](const std::string& replyFile) { return backup + NameOfPath(replyFile); };
  ReplyFetchResult result;
  for (const std::string& kind : TradeReplyKinds()) {
    scan.XmlOnly = kind == "XS01" || kind == "XS02";
    result.Read += ReadReplyFilesOfKind(kind, RootSearchText(roots, kind), scan, result);
  }
  for (const std::string& name : ReplyFolderFiles(folder))
    if (!IsPdfReplyName(name)) result.Unrecognised.push_back(name);
  CloseReplyFetch(result, false);
  return 0;
}
