// Single-window replies: the input told its kind from its namespace, and
// read by the reader of each kind (NX102, NX202, NX302 and its variants,
// NX402, NX602, NX901, NX902, NX903) into the reply tables of the scratch
// database, the reply filed in a backup folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/datafile/DataFilePaths.h"
#include "edi/singlewindow/replies/SingleWindowReaders.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"

namespace {

// The main database with the reply tables of every kind, some of which a
// database gets only when their replies first come.
void PrepareReplyTables() {
  vyr::fuzz::MakeMainDatabase();
  const auto db = vyr::FindDatabase("");
  for (const char* table : {"DX3021st", "DX3022nd", "DX3023rd", "DX4021st", "DX4022nd", "DX4023rd",
                            "DX6021st", "DX6022nd", "DX6023rd", "DX9011st", "DX9021st", "DXN9021st"})
    if (const vyr::TableDef* def = vyr::TableCatalogue().Find(table); def && !db->TableExists(table))
      db->CreateTable(*def);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(PrepareReplyTables);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::ScratchSubFolder("sw");
  const std::string backup = fuzz::ScratchSubFolder("sw/Backup");
  ReplyReading reading;
  reading.FilingTarget = [&backup](const std::string& file) { return backup + NameOfPath(file); };
  ClassifyReplyByNamespace(fuzz::WriteScratchFile("sw/reply.xml", bytes));
  for (const char* kind :
       {"NX102", "NX202", "NX302", "302DN", "302AX", "NX402", "NX602", "NX901", "NX902", "NX903"}) {
    const std::string file = fuzz::WriteScratchFile(std::string("sw/") + kind + ".xml", bytes);
    ReadSingleWindowReply(kind, reading, file);
  }
  return 0;
}
