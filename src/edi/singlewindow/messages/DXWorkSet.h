// The tables and run state of one single-window check or message: the data
// file's header table Entry and one body table of a work folder, the findings
// table DXError, the item block being read and what the checks and writers
// leave behind. Each run owns its DXWorkSet, so two runs on two work folders
// never see each other's tables, counts or attachment lists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

class DataSet;
class Table;

inline constexpr const char* kDXErrorTable = "DXError";
inline constexpr const char* kETradeOverTable = "eTradeOver";
// Header entry holding the line-break mode of the XML text (Y, N or C).
inline constexpr int kXMLLineBreakEntry = 10932;

// The rows of one declaration item in a body table (record numbers from 1).
struct ItemBlock {
  int First = -1;    // -1 when there is no further block
  int ItemRow = -1;  // the row carrying the item number
  int Last = -1;
};

// One attached file of the message being written.
struct TAddDOCFile {
  std::string FileNo;  // the attachment batch code of the message
  std::string SendName;
  std::string SourcePath;
};

inline constexpr int kDXErrorOrgDataColumns = 10;
// Byte widths of the text columns of DXError.
inline constexpr int kDXErrorMsgIDSize = 20;
inline constexpr int kDXErrorCNameSize = 50;
inline constexpr int kDXErrorErrorStrSize = 255;
inline constexpr int kDXErrorOrgDataSize = 80;

// One finding as a row of DXError holds it (texts cut to their columns).
struct DXFinding {
  std::string DeclNo, MsgID, CName, ErrorStr, Type;
  std::int64_t FNo = 0, LNo = 0, ItemNo = 0;
  std::array<std::string, kDXErrorOrgDataColumns> OrgData;
  bool IsError = false;
};

// Which body table a run reads.
enum class DXBodyKind { Item, Statis, Packing, ETrade };
const char* DXBodyTableName(DXBodyKind body);

struct DXWorkSet {
  explicit DXWorkSet(std::string folder);
  ~DXWorkSet();
  DXWorkSet(const DXWorkSet&) = delete;
  DXWorkSet& operator=(const DXWorkSet&) = delete;

  // The work folder (its database) holding Entry, the body tables, DXError
  // and the eTradeOver copy.
  std::string Folder;

  std::unique_ptr<Table> EntryTable;
  std::unique_ptr<Table> BodyTable;
  std::unique_ptr<Table> ErrorTable;
  bool UseETradeOver = false;
  // Set by the certificate-of-origin writer around its run: only then is the
  // certificate body copied for the long goods-name handling.
  bool NX101WriterRunning = false;

  std::string SenderBusinessID;
  char XMLLineBreakMode = 'N';

  ItemBlock Block;

  // The findings of the run: kept in memory while the checks run, merged,
  // ordered and written to DXError by the listing.
  std::vector<DXFinding> Findings;
  // Counts of the last listing, and whether any finding or the listing
  // itself was lost to a storage failure (then the check cannot pass).
  int CheckErrorCount = 0;
  int CheckWarningCount = 0;
  bool FindingsLost = false;
  int CurrentCheckItemNo = 0;
  bool NX101LengthMode = false;
  std::string CheckNameNote;
  // The transport mode the mode rule saw in this run, read by the
  // container rule's mode checks.
  std::string CheckedTransportMode;
  // Marks a message's own rules set while they walk the blocks of one run
  // (which kinds of goods were seen so far).
  std::set<std::string> RuleMarks;

  // What the message writers build and leave behind.
  std::vector<std::string> XmlMessageLines;
  // Why the message cannot be made (a value XML cannot carry, named with its
  // field); empty while it can.
  std::string XmlRefusal;
  bool TextCutFlag = false;
  std::vector<TAddDOCFile> AttachmentFiles;
  // The attached files could not be given a batch code of their own (no
  // file number drawn): the message must not be sent.
  bool AttachmentNumberMissing = false;
  std::string LastMessageID;
  std::string LastMessageDocumentID;
  std::string LastMessageFunctionCode;
};

// The definition of the findings table: no key, one row per finding.
TableDef DXErrorDefinition();

// Opens Entry and the body table of the run's folder, sets both finding
// counts to 0, reads the sender's business id (role EZ74) and the line-break
// mode, and creates an empty DXError. Without readOnly the body table is
// emptied first (the caller is about to fill it). When the certificate body
// is opened for the certificate-of-origin writer under the long goods-name
// rule, the writer works on a copy eTradeOver; a failed copy warns and goes
// on with eTrade. False when Entry or the body table cannot be opened.
bool OpenDXDataTables(DXWorkSet& run, DXBodyKind body, bool readOnly);
// Closes the tables, deletes the eTradeOver copy and DXError.
void CloseDXDataTables(DXWorkSet& run);

// Creates DXError anew and opens it; false (and no table) on failure, which
// also marks the run's findings as lost.
bool CreateDXErrorTable(DXWorkSet& run);
// Closes and deletes DXError and forgets the run's findings.
void CloseDXErrorTable(DXWorkSet& run);

// Lays a checked value out over OrgData0 ... OrgData9 of the row being
// inserted: whole in OrgData0 when it fits and holds no "||", else wrapped,
// continuation lines indented by six blanks, lines after the tenth dropped.
void SetDXErrorOrgData(DataSet& errorTable, const std::string& text);
// The same layout as column texts, for OrgData columns of width bytes.
std::array<std::string, kDXErrorOrgDataColumns> DXErrorOrgDataLines(const std::string& text, int width);

// The line-break mode from the value of entry 10932, or from the master
// form's switch FI21 when that is not Y, N or C.
char LineBreakModeFor(const std::string& entryValue);

}  // namespace vyr
