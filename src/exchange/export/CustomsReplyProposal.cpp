/*
 * Proposes a cargo status from the reply table RSPNDOCS.DBF and, separately, reads and writes the
 * header entries that hold such values. The reply search hands its result back through its
 * arguments and stores nothing. For a proposal to be kept, the caller must pass it to
 * WriteCustomsReplyFields. The header functions find the entry number of each code through
 * Global.Roles, so they depend on that state being set up.
 */
#include "exchange/export/CustomsReplyProposal.h"

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/messages/CustomsResponses.h"
#include "common/text/Big5Text.h"
#include "platform/legacy/DbaseTable.h"
#include "platform/legacy/LegacyRowSelection.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

std::string ReadReplyField(const std::string& workFolder, const char* code) {
  const int entryNo = Global.Roles.EntryField(code);
  return entryNo > 0 ? ReadEntryFieldIn(workFolder, entryNo) : std::string();
}

void WriteReplyField(const std::string& workFolder, const char* code, const std::string& text) {
  const int entryNo = Global.Roles.EntryField(code);
  if (entryNo > 0) WriteEntryFieldIn(workFolder, entryNo, text);
}

}  // namespace

bool ReadLatestCustomsReply(const std::string& declarationNo, std::string& status, std::string& statusTime,
                            std::string& releaseDate) {
  std::string folder;
  if (!FindResponseDocsFolder(folder)) return false;
  std::string error;
  auto table = OpenDbaseTable(folder + "RSPNDOCS.DBF", error);
  if (!table) return false;
  std::vector<LegacyRow> rows;
  const auto ofDeclaration = [&](const LegacyRow& row) { return row.Text("DECL_NO") == declarationNo; };
  if (!SelectLegacyRows(*table, ofDeclaration, {{"DATE_PREP", true}, {"TIME_PREP", true}}, rows, error))
    return false;
  // Rows come latest first, and other document types are passed over, so an older reply of a known
  // type can still decide.
  for (const LegacyRow& row : rows) {
    const std::string type = Trim(row.Text("DOC_TYPE"));
    // The century is put in front and the result cut to 12 characters: "2405131530" gives
    // "202405131530", whose first 8 characters, "20240513", serve as the release date.
    const std::string time = CopyBytes("20" + row.Text("DTM_DATE"), 1, 12);
    if (type == "5106" || type == "5107S") {
      status = "002";
      statusTime = time;
      return true;
    }
    if (type == "5116S" || type == "5204S") {
      status = "003";
      statusTime = time;
      releaseDate = CopyBytes(time, 1, 8);
      return true;
    }
  }
  return false;
}

CustomsReplyFields ReadCustomsReplyFields(const std::string& workFolder) {
  CustomsReplyFields fields;
  fields.Kind = ReadReplyField(workFolder, "EZ21");
  fields.ReleaseDate = ReadReplyField(workFolder, "EZ22");
  fields.Status = ReadReplyField(workFolder, "EZ23");
  fields.StatusTime = ReadReplyField(workFolder, "EZ24");
  fields.FormerDeclarationNo = ReadReplyField(workFolder, "EY54");
  fields.Remark = ReadReplyField(workFolder, "EZ25");
  return fields;
}

void WriteCustomsReplyFields(const std::string& workFolder, const std::string& releaseDate,
                             const std::string& status, const std::string& statusTime) {
  WriteReplyField(workFolder, "EZ22", releaseDate);
  WriteReplyField(workFolder, "EZ23", CopyBytes(status, 1, 3));
  WriteReplyField(workFolder, "EZ24", statusTime);
}

std::string OpenDeclarationNumber(const std::string& workFolder) {
  return ReadReplyField(workFolder, "EY39");
}

}  // namespace vyr
