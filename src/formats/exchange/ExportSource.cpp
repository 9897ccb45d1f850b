/*
 * Chooses the work folder an export reads from and guards the state of the open data file
 * meanwhile. For a saved file, ExportSource builds fresh tables in Source, reads the file into
 * them and only then runs CheckExportSide, which needs the entries just read. KeptOpenFileOptions
 * saves the global options at its construction and restores them at its end, so its lifetime must
 * enclose the reading.
 */
#include "formats/exchange/ExportSource.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "formats/datasave/DataFileOptions.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/datasave/SecondaryFolders.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

using namespace literals;

namespace {

constexpr int kDeclarationKindEntry = 16000;
constexpr int kDeclarationNoEntry = 16004;

std::string SideWord(const std::string& side) {
  if (side == "E") return "出口"_b5;
  if (side == "I") return "進口"_b5;
  if (side == "T") return "轉運"_b5;
  return side;
}

// The side of a declaration kind in VYR02; the working side when the code or
// the table is missing.
std::string SideOfKind(const std::string& kind) {
  try {
    Table codes("VYR02");
    codes.SetOpenMode(OpenMode::ReadOnly);
    codes.Open();
    if (codes.Locate("Code", {Variant(kind)})) return Trim(codes.FieldByName("IEType").AsString());
  } catch (const DbError&) {
  }
  return Global.IEType;
}

}  // namespace

bool CheckExportSide(const std::string& dataFile, const std::string& folder) {
  const std::string declNo = ReadEntryFieldIn(folder, kDeclarationNoEntry);
  const std::string kind = Trim(ReadEntryFieldIn(folder, kDeclarationKindEntry));
  if (kind.empty()) return true;
  const std::string side = SideOfKind(kind);
  // Transit passes one way only: side "T" is accepted while working on "I", but warned about while
  // working on "E".
  if (side == Global.IEType || (side == "T" && Global.IEType == "I")) return true;
  ShowMessageBox("匯出 VYRXML/VYRText 資料時發生錯誤："_b5 + "\r\n" + "此報單 ("_b5 + declNo +
                     ") 的資料沒有匯出 !"_b5 + "\r\n" + "不可在 ["_b5 + SideWord(Global.IEType) +
                     "] 的狀態匯出 ["_b5 + SideWord(side) + "] 的資料 !"_b5 + "\r\n" + "DBD 資料檔："_b5 +
                     dataFile,
                 mtWarning, mbOK);
  return false;
}

KeptOpenFileOptions::KeptOpenFileOptions()
    : options_(CurrentDataFileOptions()), utf8_(Global.DataFileIsUTF8) {}

KeptOpenFileOptions::~KeptOpenFileOptions() {
  ApplyDataFileOptions(options_);
  Global.DataFileIsUTF8 = utf8_;
}

// The member kept_ is constructed before this body runs, so the open file's options are saved
// before ReadDBDToFolder can touch them.
ExportSource::ExportSource(const std::string& folder, const std::string& name, bool fromOpenFile) {
  if (fromOpenFile) {
    // usesSource_ stays false here, so the destructor does not empty the open file's own tables.
    workFolder_ = AddPathBackslash(Global.WorkDataPath);
    return;
  }
  const std::string path = folder + name + ".DBD";
  if (!LocalFileExists(path)) return;
  const std::string source = AddPathBackslash(Global.WorkSourcePath);
  if (source.empty()) return;
  // Set before the steps that can fail, so that a half-read Source is emptied by the destructor
  // too.
  usesSource_ = true;
  ClearWorkFolder(source);
  const auto& make = InstalledDataSaveServices().MakeWorkTables;
  if (!make || !make(source, false, false)) return;
  if (!datasave::ReadDBDToFolder(path, source, false, false)) return;
  if (!CheckExportSide(path, source)) return;
  // Assigned last: an empty WorkFolder() is how a caller learns that a step failed.
  workFolder_ = source;
}

ExportSource::~ExportSource() {
  // The folder is emptied first; kept_ restores the options after this body.
  if (usesSource_) ClearWorkFolder(AddPathBackslash(Global.WorkSourcePath));
}

}  // namespace vyr::exchange
