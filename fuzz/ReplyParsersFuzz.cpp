// Reply files of the trade-facilitation and single-window kinds: the file
// is told its kind, prepared as tag lines with the values of XMLApp rows,
// scanned for tagged values and read by the kind readers into the reply
// tables of the scratch database, and told its single-window kind and opened
// as a single-window reply whose children are walked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/Global.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "edi/singlewindow/replies/SingleWindowReaders.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "edi/singlewindow/replies/TradeReplies.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "edi/singlewindow/replies/TradeReplyReaders.h"

namespace {

// XMLApp rows of a few kinds, the values under one element each.
void PrepareReplyKinds() {
  vyr::fuzz::MakeMainDatabase();
  const char* const kinds[][2] = {{"X102", "X102Msg"},
                                  {"X402", "X402Msg"},
                                  {"X901", "X901Msg"},
                                  {"X903", "X903Msg"},
                                  {"X802", "X802Msg"}};
  for (const auto& [mode, root] : kinds) vyr::fuzz::AddTradeReplyKind(mode, root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(PrepareReplyKinds);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string folder = fuzz::ScratchSubFolder("replies");
  const std::string backup = fuzz::ScratchSubFolder("replies/Backup");
  for (const char* kind : {"X102", "X402", "X901", "X903", "X802"}) {
    const std::string file = fuzz::WriteScratchFile(std::string("replies/") + kind + ".xml", bytes);
    if (!IsReplyFileOfKind(kind, std::string("<") + kind + "Msg", file)) continue;
    LoadXMLAppRows({}, kind);
    TradeReply reply;
    reply.Kind = kind;
    if (!PrepareReplyLines(file, reply)) continue;
    std::string value;
    for (std::size_t line = 0; line < reply.Lines.size(); ++line)
      for (const char* name : {"DESCRIPTION", "CODE", "GOODSITEMNUMBER"})
        ReadTaggedValue(reply.Lines, line, name, value);
    ReplyReading reading;
    reading.FilingTarget = [&backup](const std::string&) { return backup + "read.xml"; };
    ReadTradeReply(kind, reading, file, reply);
    Global.XMLWorkArea.clear();
  }
  const std::string named = fuzz::WriteScratchFile("replies/NX902_20240131T163015Z.xml", bytes);
  ClassifyReplyByNamespace(named);
  ReplyXml xml;
  std::string error;
  if (xml.Open(named, error) && xml.Enter("Declaration")) {
    xml.Value("tw_FunctionalReferenceID");
    xml.ForEach("GoodsItem", [&xml] { xml.Value("SequenceNumeric"); });
    xml.Leave();
  }
  return 0;
}
