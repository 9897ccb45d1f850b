/*
 * Loads one data file into the tables of a work folder and the options in Global. ReadDBDFile
 * resets flags of an earlier read, may switch to a local copy, and hands the open handle to
 * ReadOpenFile, which takes the blocks in file order: signature, version, options, field
 * definitions, entries, then bodies and trailer. ReadState carries the version, country code and
 * file columns from early blocks to later ones. In header-only mode the bytes around the entries
 * go to two side files and the bodies are not read. A refused file is told from a failed one, and
 * only the latter is copied aside.
 */
#include "formats/datafile/DataFileReader.h"

#include "formats/datafile/ThreeDecimalFields.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/files/ContainerFileReader.h"
#include "common/files/ErrorLogs.h"
#include "common/files/FileHelpers.h"
#include "common/files/ReadWriteLog.h"
#include "common/system/SettingsFiles.h"
#include "formats/datafile/BodyTableReader.h"
#include "formats/datafile/DataFileFormat.h"
#include "formats/datafile/DataFileInput.h"
#include "formats/datafile/DataNameFile.h"
#include "formats/datafile/EntryLabels.h"
#include "formats/datafile/FileTexts.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/StaleTemporaries.h"
#include "platform/text/TextCodec.h"

namespace vyr::datafile {

using namespace literals;
namespace fs = std::filesystem;

const char* const kDataNameFile = "DataName.SYS";

namespace {

// The trade-facilitation fields whose values wrap, as the message field map
// gives them (cached at start-up): the body type of the field of X101275 and
// the fields of these keys.
void TradeWrapFields(char& bodyType, std::vector<int>& fieldNos) {
  static const std::set<std::string> kWrapKeys = {"X101290", "X301275", "X301280", "X303125", "X401265",
                                                  "X401270", "X201390", "X601305", "X601310"};
  const GlobalState::TETradeFieldCache& cache = Global.ETradeFields;
  // An empty cache gives a zero type, which AdjustDefinitions takes as nothing to wrap.
  bodyType = cache.BodyType.empty() ? '\0' : cache.BodyType[0];
  for (const auto& [key, name] : cache.Names)
    if (kWrapKeys.count(key) && name.size() > 1 && name[0] == 'F') fieldNos.push_back(RoleFieldNumber(name));
}

// Above this size an entry text goes through CutLongText, which keeps at most the number of lines
// below.
constexpr std::size_t kLongEntryBytes = 16384;
constexpr std::size_t kKeptEntryLines = 10000;

// What one read needs besides the file: the field definitions of the file
// per body type, and the failure state.
struct ReadState {
  // The path the caller asked for, even when a local copy is read, so messages and side file names
  // go by the original.
  std::string Path;
  std::string Folder;
  bool HeaderOnly = false;
  // The body tables are built from the merged CB22D, so columns known only to the file need no
  // separate adding.
  bool CreateBodies = false;
  std::string Version;
  // Stands for files older than the version that added the country code.
  std::string CountryCode = "886";
  bool Utf8 = false;
  // The file's own names and widths by body type, in file order. They are kept apart from CB22D
  // because a definition already there keeps its own length.
  std::map<char, std::vector<FileBodyColumn>> FileColumns;
  // Item field numbers whose decimals are forced to 3; empty unless Global.ThreeDecimalMode is on.
  std::vector<int> ThreeDecimalFields;
};

// The result is always false, so a caller can report and leave in one return statement.
bool Fail(const std::string& message, bool show = true) {
  LogReadWriteError(message, show);
  return false;
}

bool Incomplete(const std::string& where, const DataFileInput& input) {
  return Fail("資料檔不全 !\r\n讀 "_b5 + where + " 時發生錯誤 !"_b5 + "\r\n" + input.Error());
}

// --- Options -----------------------------------------------------------------

bool ReadOptions(DataFileInput& in, ReadState& state) {
  // The fields stand in file order and each test takes in those added by a certain version. A
  // field read under the wrong test would shift the ones behind it.
  const std::string& v = state.Version;
  std::string text;
  bool flag = false;
  // Older files lack some or all of the masks; without the clearing those of the file read before
  // would stay in force.
  for (std::string* jumper : {&Global.ItemJumper, &Global.PakgJumper, &Global.StatJumper, &Global.PK13Jumper,
                              &Global.PK15Jumper, &Global.PK16Jumper})
    jumper->clear();
  // This test is strict, unlike the others: a file dated "0890401" has no masks yet, one dated
  // "0890402" has.
  if (VersionAfter(v, kJumpersAfter)) {
    if (!in.String(text)) return false;
    Global.ItemJumper = CleanJumperMask(text);
    // The file holds no mask of its own for StatJumper, so it shares the cleaned item mask.
    Global.StatJumper = Global.ItemJumper;
    if (!in.String(Global.PakgJumper)) return false;
  }
  if (VersionAtLeast(v, kPKJumpersFrom)) {
    if (!in.String(Global.PK13Jumper) || !in.String(Global.PK15Jumper) || !in.String(Global.PK16Jumper))
      return false;
  }
  if (VersionAtLeast(v, kIETypeFrom)) {
    if (!in.String(Global.DataIEType) || !in.String(text)) return false;
    Global.DataTables.clear();
    if (!text.empty()) Global.DataTables.push_back(text);
  }
  if (VersionAtLeast(v, kBigBMarkFrom)) {
    if (!in.Flag(flag)) return false;
    Global.UseOneBigBMark = flag;
  }
  // Defaults for files that end their options before the login user and the lock flags.
  Global.DataLoginUser = Global.OPName;
  Global.LockedByUser = false;
  Global.LockedByEDI = false;
  if (VersionAtLeast(v, kLoginUserFrom)) {
    if (!in.String(Global.DataLoginUser) || !in.Flag(Global.LockedByUser) || !in.Flag(Global.LockedByEDI))
      return false;
  }
  state.CountryCode = "886";
  if (VersionAtLeast(v, kCountryCodeFrom)) {
    std::int32_t code = 0;
    if (!in.Int(code)) return false;
    state.CountryCode = CountryCodeFromInt(code);
  }
  Global.DataCountryCode = state.CountryCode;
  return true;
}

// --- Field definitions ---------------------------------------------------------

struct NewColumn {
  std::string Name;
  int Width;
  int FieldNo;
};

// Null for a letter without a body table; the pointer stays valid because the slots live in a
// static list.
const BodyTableSlot* SlotOfType(char type) {
  for (const BodyTableSlot& slot : BodyTableSlots())
    if (slot.BodyType == type) return &slot;
  return nullptr;
}

// A width of 0 marks a flag field and gives a Boolean column; any other width gives a text column
// of that size.
FieldDef ColumnDef(const NewColumn& column) {
  if (column.Width == 0) return {column.Name, FieldKind::Boolean, 0, false};
  return {column.Name, FieldKind::String, column.Width, false};
}

// The item fields that the fallback below never adds one by one: their
// definitions are dropped instead.
bool SkippedItemColumn(const std::string& name) {
  static const std::set<std::string> kSkipped = {"F151", "F152", "F153", "F154", "F155", "F156", "F157",
                                                 "F158", "F159", "F163", "F164", "F165", "F166", "F167",
                                                 "F168", "F171", "F180", "F181", "F187", "F201"};
  return kSkipped.count(name) > 0;
}

// The item table takes at most this many columns one by one.
constexpr std::size_t kMostItemColumns = 251;

// The key is the type letter and the field number. An error is swallowed and the table returned to
// browsing, so the remaining definitions can still be handled.
void DeleteItemDefinition(Table& cb22d, int fieldNo) {
  try {
    if (cb22d.FindKey({Variant(std::string("I")), Variant(static_cast<std::int64_t>(fieldNo))}))
      cb22d.Delete();
  } catch (const DbError&) {
    if (cb22d.State() != DataSetState::Browse) cb22d.Cancel();
  }
}

// When the item table refuses the file's columns in one go, they are added
// one at a time up to the table's width; the definitions of the columns
// that do not fit, and of a few fields the table never takes this way, are
// dropped. Errors on the way are ignored.
void AddItemColumnsOneByOne(Database& db, const std::string& table, Table& cb22d,
                            const std::vector<NewColumn>& columns) {
  // If the table cannot be described the count starts at 0, and only columns added below are
  // counted.
  std::size_t present = 0;
  try {
    present = db.Describe(table).Fields.size();
  } catch (const DbError&) {
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (present > kMostItemColumns) {
      // Once the table is full, the definitions of the current and all later columns go, so that
      // CB22D does not describe columns the table lacks.
      for (std::size_t j = i; j < columns.size(); ++j) DeleteItemDefinition(cb22d, columns[j].FieldNo);
      return;
    }
    if (SkippedItemColumn(columns[i].Name)) {
      DeleteItemDefinition(cb22d, columns[i].FieldNo);
      continue;
    }
    try {
      db.AddColumns(table, {ColumnDef(columns[i])});
      ++present;
    } catch (const DbError&) {
    }
  }
}

// Adds the columns that only the file knows to their body table, all in one
// change. The item table falls back to adding them one by one; another
// table that cannot take them fails the read.
bool AddFileColumns(const std::string& folder, char type, const std::vector<NewColumn>& columns,
                    Table& cb22d) {
  const BodyTableSlot* slot = SlotOfType(type);
  // A type without a body table, or a folder without that table, needs no columns and does not
  // fail the read.
  if (!slot || columns.empty()) return true;
  auto db = FindDatabase(folder);
  if (!db->TableExists(slot->TableName)) return true;
  std::vector<FieldDef> defs;
  for (const NewColumn& column : columns) defs.push_back(ColumnDef(column));
  try {
    // The transaction makes the change all or nothing, so the item fallback does not start from a
    // half-extended table.
    db->RunInTransaction([&] { db->AddColumns(slot->TableName, defs); }, false);
    return true;
  } catch (const DbError& error) {
    db->ForgetSchema();
    if (type == 'I') {
      AddItemColumnsOneByOne(*db, slot->TableName, cb22d, columns);
      return true;
    }
    return Fail("DBD 資料庫："_b5 + folder + "\r\n" + "加入 "_b5 + slot->StoredName + " 的欄位時失敗 !"_b5 +
                "\r\n" + error.what());
  }
}

// Moves the housekeeping columns back behind the field columns.
void MoveHousekeepingColumnsLast(const std::string& folder, const BodyTableSlot& slot) {
  // The writer leaves out the last columns by position, so a new column behind them would be lost
  // and a housekeeping column saved in its place. F1, F999, FA, F300 becomes F1, F300, F999, FA.
  // Dropping a column discards its values, so this runs before ReadBodies fills the table.
  auto db = FindDatabase(folder);
  std::vector<FieldDef> defs;
  if (slot.Extras == 2) defs.push_back({"F999", FieldKind::String, 5, false});
  defs.push_back({"FA", FieldKind::Boolean, 0, false});
  for (const FieldDef& def : defs) {
    // Each drop has its own handler, so a column that is missing does not keep the other from
    // being moved.
    try {
      db->DropColumn(slot.TableName, def.Name);
    } catch (const DbError&) {
    }
  }
  try {
    db->AddColumns(slot.TableName, defs);
  } catch (const DbError&) {
  }
}

// Changes one definition through the callback. A missing row is left missing, and a refused change
// is cancelled, so one bad row does not end the adjustments.
void SetRowValue(Table& cb22d, char type, int fieldNo, const std::function<void(Table&)>& change) {
  try {
    if (!cb22d.FindKey({Variant(std::string(1, type)), Variant(static_cast<std::int64_t>(fieldNo))})) return;
    cb22d.Edit();
    change(cb22d);
    cb22d.Post();
  } catch (const DbError&) {
    if (cb22d.State() != DataSetState::Browse) cb22d.Cancel();
  }
}

void SetWrapAttribute(Table& cb22d, char type, int fieldNo) {
  SetRowValue(cb22d, type, fieldNo, [](Table& t) { t.FieldByName("Attribute").SetAsString("W"); });
}

// The corrections of the merged definitions that the program's own rules
// call for, whatever the file and the master form say.
void AdjustDefinitions(Table& cb22d) {
  // These fields get the wrap attribute even when the file has just written another one into
  // CB22D.
  for (const auto& [type, fieldNo] : {std::pair<char, int>{'I', 4}, {'P', 4}, {'P', 16}, {'S', 4}})
    SetWrapAttribute(cb22d, type, fieldNo);
  char wrapType = 0;
  std::vector<int> wrapFields;
  TradeWrapFields(wrapType, wrapFields);
  for (int fieldNo : wrapFields)
    if (wrapType != 0 && fieldNo > 0) SetWrapAttribute(cb22d, wrapType, fieldNo);
  if (Global.IEType == "E") {
    SetWrapAttribute(cb22d, 'I', 80);
  } else if (Global.TaxFieldsSwitch) {
    std::vector<int> fields = {30, 34, 38, 39, 40, 41, 58, 64, 67, 70, 83, 85, 86, 87, 92, 98, 103, 117};
    const int iv97 = RoleFieldNumber(Global.IV97FieldName);
    const int iv98 = RoleFieldNumber(Global.IV98FieldName);
    fields.push_back(iv98);
    fields.push_back(iv97);
    for (int fieldNo : fields) {
      // A role without a usable field number is passed over here.
      if (fieldNo <= 0) continue;
      SetRowValue(cb22d, 'I', fieldNo, [&](Table& t) {
        Field& length = t.FieldByName("FieldLength");
        // The length is only ever raised: 10 becomes 16, while 20 stays.
        if (length.AsInteger() < 16) length.SetAsInteger(16);
        t.FieldByName("Decimal").SetAsInteger(fieldNo == iv97 ? 0 : kDecimalFourCut);
      });
    }
  }
}

// The fewest bytes of one field definition: the fields of the oldest version
// with every text empty.
constexpr std::int64_t kFieldDefinitionBytes = 7 * 2 + 4 * 4 + 1;

bool ReadFieldDefinitions(DataFileInput& in, ReadState& state) {
  // The file's definitions are merged into CB22D one by one, and columns new to the folder are
  // collected on the way. Only after the last definition are the tables changed: missing columns
  // first, then the housekeeping columns, the adjustments and, if asked for, the new body tables.
  std::int32_t count = 0;
  // A definition takes at least 14 bytes for seven empty texts, 16 for four integers and 1 for a
  // flag, 31 in all. A count of 100 with fewer than 3100 bytes left is therefore rejected before
  // CB22D is opened.
  if (!in.Int(count) || count < 0 || !in.Holds(count, kFieldDefinitionBytes))
    return Incomplete("CB22D.DB", in);
  Table cb22d("CB22D", state.Folder);
  cb22d.SetOpenMode(OpenMode::Exclusive);
  cb22d.Open();
  const std::string& v = state.Version;
  std::map<char, std::vector<NewColumn>> added;
  std::vector<char> addedOrder;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string type, name, unitPosition, defaultUnit, attribute, sumMode, logicCheck;
    std::int32_t fieldNo = 0, length = 0, unitLength = 0, decimal = 0;
    // These values stand for flags an older file does not carry; UseDOZ is the one that starts as
    // on.
    bool hide = false, subTotal = false, sumLine = false, useDOZ = true, suspend = false;
    bool enterCopy = false, exitCopy = false, autoEdit = false, keepBackUnit = false;
    // The chain reads strictly from left to right and stops at the first field that fails, so its
    // order is the byte layout.
    bool ok = in.String(type) && in.Int(fieldNo) && in.String(name) && in.Int(length) && in.Int(unitLength) &&
              in.String(unitPosition) && in.String(defaultUnit) && in.Int(decimal) && in.String(attribute) &&
              in.String(sumMode) && in.String(logicCheck) && in.Flag(hide);
    if (ok && VersionAtLeast(v, kSubTotalFrom)) ok = in.Flag(subTotal);
    if (ok && VersionAtLeast(v, kSumLineFrom)) ok = in.Flag(sumLine);
    if (ok && VersionAtLeast(v, kUseDOZFrom)) ok = in.Flag(useDOZ);
    if (ok && VersionAtLeast(v, kSuspendFormularFrom)) ok = in.Flag(suspend);
    if (ok && VersionAtLeast(v, kCopyFlagsFrom))
      ok = in.Flag(enterCopy) && in.Flag(exitCopy) && in.Flag(autoEdit) && in.Flag(keepBackUnit);
    if (!ok) return Incomplete("CB22D.DB", in);

    // An empty type is filed under a blank, which matches no body table.
    const char letter = type.empty() ? ' ' : type[0];
    const std::string column = "F" + std::to_string(fieldNo);
    // Recorded before the merge and even if CB22D refuses the row, because the cells of the file
    // follow the file's own widths.
    state.FileColumns[letter].push_back({column, length, attribute});
    bool appended = false;
    try {
      // A known field keeps its FieldName and FieldLength from CB22D; only a new one takes them
      // from the file. The remaining properties come from the file in both cases.
      if (cb22d.FindKey({Variant(type), Variant(static_cast<std::int64_t>(fieldNo))})) {
        cb22d.Edit();
      } else {
        appended = true;
        cb22d.Append();
        cb22d.FieldByName("Type").SetAsString(type);
        cb22d.FieldByName("FieldNo").SetAsInteger(fieldNo);
        cb22d.FieldByName("FieldName").SetAsString(ToLocaleText(name, state.CountryCode));
        cb22d.FieldByName("FieldLength").SetAsInteger(length);
      }
      // In three-decimal mode the listed item fields override whatever number of decimals the file
      // gives.
      if (letter == 'I' && std::find(state.ThreeDecimalFields.begin(), state.ThreeDecimalFields.end(),
                                     fieldNo) != state.ThreeDecimalFields.end())
        decimal = 3;
      cb22d.FieldByName("UnitLength").SetAsInteger(unitLength);
      cb22d.FieldByName("UnitPosition").SetAsString(unitPosition);
      cb22d.FieldByName("DefaultUnit").SetAsString(ToLocaleText(defaultUnit, state.CountryCode));
      cb22d.FieldByName("Decimal").SetAsInteger(decimal);
      cb22d.FieldByName("Attribute").SetAsString(attribute);
      cb22d.FieldByName("SumMode").SetAsString(sumMode);
      cb22d.FieldByName("LogicCheckMode").SetAsString(logicCheck);
      const std::pair<const char*, bool> flags[] = {
          {"Hide", hide},         {"SubTotal", subTotal},       {"SumLine", sumLine},
          {"UseDOZ", useDOZ},     {"SuspendFormular", suspend}, {"EnterCopy", enterCopy},
          {"ExitCopy", exitCopy}, {"AutoEditMode", autoEdit},   {"KeepBackUnit", keepBackUnit}};
      for (const auto& [flagName, on] : flags) cb22d.FieldByName(flagName).SetAsBoolean(on);
      cb22d.Post();
    } catch (const DbError&) {
      if (cb22d.State() != DataSetState::Browse) cb22d.Cancel();
      // A definition that was not stored must not lead to a column in the body table.
      appended = false;
    }
    if (appended && !state.CreateBodies) {
      // Remembers the order in which types first gained a column; the tables are extended in that
      // order.
      if (added.find(letter) == added.end()) addedOrder.push_back(letter);
      added[letter].push_back({column, length, fieldNo});
    }
  }
  if (!state.HeaderOnly) {
    for (char type : addedOrder) {
      if (!AddFileColumns(state.Folder, type, added[type], cb22d)) return false;
      const BodyTableSlot* slot = SlotOfType(type);
      if (slot && slot->Extras > 0 && FindDatabase(state.Folder)->TableExists(slot->TableName))
        MoveHousekeepingColumnsLast(state.Folder, *slot);
    }
  }
  // Runs before the tables are created, so that widths raised to 16 also apply to the new columns.
  AdjustDefinitions(cb22d);
  if (state.CreateBodies) {
    cb22d.First();
    for (const BodyTableSlot& slot : BodyTableSlots()) {
      // The number of housekeeping columns selects the table form: 2 for the item columns, 1 for
      // FA alone, 0 for none.
      const int kind = slot.Extras == 2 ? kBodyWithItemColumns : slot.Extras == 1 ? kBodyWithFA : kBodyPlain;
      std::string error;
      // A failed table only gives a warning; ReadBodyTable later drops the cells of a table the
      // folder lacks.
      if (!CreateBodyTable(cb22d, state.Folder, kind, slot.BodyType, slot.TableName, error))
        ShowMessageBox("DBD 資料庫："_b5 + state.Folder + "\r\n" + "利用 CB22D 建立 "_b5 + slot.StoredName +
                           " 時失敗 !"_b5 + "\r\n" + error,
                       mtWarning, mbOK);
    }
  }
  cb22d.Close();
  return true;
}

// --- Header and footer fields ----------------------------------------------------

// Tabs become blanks up to the next stop (columns 9, 17, 25 ...).
std::string ExpandTabs(const std::string& text) {
  // At least one blank replaces a tab, then more up to a multiple of 8: "ab", a tab and "c" give
  // six blanks between them, and a tab after exactly 8 bytes gives eight. Each line, the last
  // included, ends with CR LF afterwards.
  std::string result;
  for (const std::string& line : TextToLines(text)) {
    std::string out;
    for (char c : line) {
      if (c != '\t') {
        out += c;
        continue;
      }
      do out += ' ';
      while (out.size() % 8 != 0);
    }
    result += out + "\r\n";
  }
  return result;
}

std::string CutLongText(const std::string& text) {
  std::vector<std::string> lines = TextToLines(text);
  // Of 12000 lines the first 10000 stay. Empty lines at the end are then removed, but only from a
  // text that still has more than 100 lines.
  if (lines.size() > kKeptEntryLines) lines.resize(kKeptEntryLines);
  if (lines.size() > 100)
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return LinesToText(lines);
}

std::string EntryTextForTable(std::string text, const ReadState& state) {
  text = ToLocaleText(text, state.CountryCode);
  // The size is tested before tabs are expanded, so blanks that take the place of tabs cannot push
  // a text over the limit.
  if (text.size() > kLongEntryBytes) text = CutLongText(text);
  if (text.find('\t') != std::string::npos) text = ExpandTabs(text);
  if (state.Utf8) text = Utf8ToBig5(text);
  return text;
}

// Compares the offset of the handle with the file size. That says something about the reading
// position only when the reader does not read ahead, hence the IsDirectRead test at the call.
bool AtEndOfFile(FileHandle handle) {
  struct stat info {};
  if (::fstat(handle, &info) != 0) return false;
  return ::lseek(handle, 0, SEEK_CUR) >= info.st_size;
}

bool ReadEntries(DataFileInput& in, ReadState& state) {
  std::int32_t count = 0;
  // Each entry has at least its number and its length.
  if (!in.Int(count) || count < 0 || !in.Holds(count, 8)) return Incomplete("Entry.DB", in);
  Table entry("Entry", state.Folder);
  entry.Open();
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t entryNo = 0, length = 0;
    if (!in.Int(entryNo) || !in.Int(length)) return Incomplete("Entry.DB", in);
    // Numbers below 1 are all stored as 0 rather than rejected.
    if (entryNo < 1) entryNo = 0;
    std::string text, piece;
    // Each piece takes 2048 off the announced length, whatever its own size: 5000 goes to 2952,
    // 904 and 0, which makes three pieces. This must agree with SplitEntryPieces, or the next
    // entry would start in the wrong place. A length of 0 or less reads no piece.
    for (std::int64_t remaining = length; remaining >= 1;) {
      if (!in.String(piece)) return Incomplete("Entry.DB", in);
      text += piece;
      remaining = remaining > static_cast<std::int64_t>(kEntryPieceBytes)
                      ? remaining - static_cast<std::int64_t>(kEntryPieceBytes)
                      : 0;
    }
    text = EntryTextForTable(text, state);
    // Taken from the text itself, so it is set even if the table refuses the row. The access log
    // uses it after the read.
    if (entryNo == kDeclarationNoEntry) Global.DataEntry16004 = text;
    try {
      entry.Append();
      entry.FieldByName("EntryNo").SetAsInteger(entryNo);
      entry.FieldByName("Data").SetAsString(text);
      entry.Post();
    } catch (const DbError&) {
      if (entry.State() != DataSetState::Browse) entry.Cancel();
      // A refused row is normally skipped. With direct reading at the very end of the file it is
      // taken as a sign of an incomplete file and fails the read.
      if (in.Reader().IsDirectRead() && AtEndOfFile(in.Handle()))
        return Fail("資料檔不全 !\r\n讀 "_b5 + "Entry.DB" + " 時發生錯誤 !"_b5);
    }
  }
  // Done after the loop, when the entries of the file are in the table.
  SetValueLabels(entry);
  entry.Close();
  LoadUnderlineOptions(state.Folder);
  return true;
}

// --- Bodies and trailer ---------------------------------------------------------

bool ReadBodies(DataFileInput& in, ReadState& state) {
  const std::vector<BodyTableSlot>& slots = BodyTableSlots();
  const bool named = VersionAtLeast(state.Version, kNamedBodiesFrom);
  // Five tables for "0940606", three for "0900709" and two for "0890630".
  const std::size_t tables = named ? 5 : VersionAtLeast(state.Version, kStatisBodyFrom) ? 3 : 2;
  for (std::size_t i = 0; i < tables; ++i) {
    // A named table goes to the name stored in the file, but its column definitions are still
    // chosen by its position in the slots.
    std::string name = slots[i].StoredName;
    if (named && !in.String(name)) return Incomplete("Body", in);
    BodyReadContext context;
    context.Folder = state.Folder;
    // A type without definitions in the file yields an empty list here.
    context.Columns = state.FileColumns[slots[i].BodyType];
    context.Utf8File = state.Utf8;
    context.UseOneBigBMark = Global.UseOneBigBMark;
    context.FileCountryCode = state.CountryCode;
    if (!ReadBodyTable(in, name, context)) return false;
  }
  // Cleared before the trailer is looked for, so a file without one does not inherit the lists of
  // the previous file.
  Global.SuspendBody.clear();
  Global.SuspendEntry.clear();
  Global.SuspendFormular.clear();
  std::string text;
  // Texts other than the mark are passed over, and an empty one, which is also how the end of the
  // file reads, ends the loop. Behind a mark the three lists are required, and a later mark would
  // replace them.
  for (;;) {
    if (!in.OptionalString(text)) return Incomplete("Suspend", in);
    if (text.empty()) return true;
    if (text == kSuspendMark) {
      if (!in.String(Global.SuspendBody) || !in.String(Global.SuspendEntry) ||
          !in.String(Global.SuspendFormular))
        return Incomplete("Suspend", in);
    }
  }
}

// --- Side files, DataName.SYS, the copy of a failed file -------------------------

bool CopyRange(FileHandle handle, off_t from, off_t to, const std::string& target,
               const std::string& sideName) {
  // The range is gathered in memory and written in one step, so a failed read leaves an existing
  // side file as it was. A negative end means up to the end of the file.
  std::string bytes;
  char piece[1024];
  for (off_t at = from; to < 0 || at < to;) {
    std::size_t want = sizeof piece;
    if (to >= 0) want = std::min<std::size_t>(want, static_cast<std::size_t>(to - at));
    // Reading at a given position leaves the handle's own offset alone, so the entries are then
    // read from where the definitions ended. A range of 3000 bytes takes reads of at most 1024,
    // 1024 and 952.
    const ssize_t got = ::pread(handle, piece, want, at);
    if (got < 0) return Fail("寫入 "_b5 + sideName + " 時發生錯誤!"_b5 + "\r\n" + SystemErrorText(errno));
    if (got == 0) {
      // With a fixed end, running out of bytes means the file became shorter than the part already
      // read.
      if (to >= 0) return Fail("寫入 "_b5 + sideName + " 時發生錯誤!"_b5 + "\r\nshort read");
      break;
    }
    bytes.append(piece, static_cast<std::size_t>(got));
    at += got;
  }
  const AtomicWriteResult written = WriteFileAtomically(target, bytes);
  if (written.Ok) return true;
  // A full disk fails the writing; anything else, making the file.
  const int e = written.ErrorNumber;
  if (e == ENOSPC || e == EDQUOT || e == EFBIG || e == EIO)
    return Fail("寫入 "_b5 + sideName + " 時發生錯誤!"_b5 + "\r\n" + written.Error);
  return Fail("開啟 "_b5 + sideName + " 時發生錯誤!"_b5);
}

void KeepFailedFile(const std::string& path) {
  const std::string folder = AddPathBackslash(Global.WindowsPath) + "異常資料檔"_b5 + kPathDelim;
  std::error_code error;
  fs::create_directories(ToFsPath(folder), error);
  const std::string name = NameOfPath(path);
  std::string target = folder + name;
  // A second failed "a.DBD" is kept as "a-1.DBD", the next as "a-2.DBD". When all 1000 numbers are
  // taken, the plain name is overwritten.
  if (LocalFileExists(target)) {
    const std::string stem = RemoveFileExt(name);
    for (int i = 1; i <= 1000; ++i) {
      const std::string candidate = folder + stem + "-" + std::to_string(i) + ".DBD";
      if (!LocalFileExists(candidate)) {
        target = candidate;
        break;
      }
    }
  }
  fs::copy_file(ToFsPath(path), ToFsPath(target), fs::copy_options::overwrite_existing, error);
  // The message appears only when the copy exists; a failed copy stays silent.
  if (!error) LogReadWriteError("讀取 DBD 資料檔時失敗 !\r\n已拷貝至 "_b5 + target, true);
}

// --- The read ------------------------------------------------------------------

enum class Outcome { Read, Refused, Failed };

Outcome ReadOpenFile(FileHandle handle, ContainerFileReader& reader, ReadState& state) {
  DataFileInput in(reader, handle);
  std::string signature;
  // The result is not tested because a signature cut short matches none of the known ones. Such a
  // file ends as refused, not failed, and so is not copied aside.
  in.String(signature);
  state.Utf8 = signature == kUtf8DataSignature;
  Global.DataFileIsUTF8 = state.Utf8;
  if (signature != kDataSignature && !state.Utf8) {
    const bool multi = signature == kMultiBodySignature || signature == kMultiBodyUtf8Signature;
    // Lets the caller tell this refusal from that of a file of an unknown kind.
    Global.MultiBodyFileRefused = multi;
    ShowMessageBox("檔名："_b5 + state.Path + "\r\n" + "資料檔的格式錯誤("_b5 + signature + ") !" + "\r\n" +
                       "請確定是否讀錯檔案。"_b5 + "\r\n\r\n" +
                       (multi ? "此檔案是多重表身資料檔。"_b5 : "此檔案不是 VYR 的資料檔。"_b5),
                   mtError, mbOK);
    return Outcome::Refused;
  }
  if (!in.String(state.Version)) {
    Incomplete("Version", in);
    return Outcome::Failed;
  }
  // Text order serves as date order because the dates have equal length: "0950101" is refused,
  // "0940606" is read.
  if (state.Version > kNewestVersion) {
    ShowMessageBox("主程式的規格比資料檔舊 !\r\n請和本公司服務人員連絡，\r\n以更新主系統程式。"_b5, mtError,
                   mbOK);
    return Outcome::Refused;
  }
  // The question is asked only when neither the running program nor the stored setting already
  // says yes to all.
  if (state.Utf8 && !Global.UTF8YesToAll && !IsYesKeyOn(ReadSystemINI("System", "UTF8YesToAll"))) {
    const int answer = ShowMessageBox("檔名："_b5 + state.Path + "\r\n" + "此檔案是 Unicode 編碼的檔案，"_b5 +
                                          "\r\n" + "繼續讀取可能會遺失掉某些中文字。"_b5 + "\r\n\r\n" +
                                          "繼續讀取請按 [是]，否則按 [否]。"_b5 + "\r\n" +
                                          "下次不再詢問，一律讀入按 [全部是]。"_b5,
                                      mtConfirmation, mbYes | mbNo | mbYesToAll);
    if (answer == mrYesToAll) {
      // Set in memory for the rest of this run and in the settings for the next.
      Global.UTF8YesToAll = true;
      WriteSystemINIBool("System", "UTF8YesToAll", true);
    } else if (answer != mrYes) {
      Global.UnicodeFileDeclined = true;
      return Outcome::Refused;
    }
  }
  Global.DataFileVersion = state.Version;
  if (!ReadOptions(in, state)) {
    Incomplete("Option", in);
    return Outcome::Failed;
  }
  if (!ReadFieldDefinitions(in, state)) return Outcome::Failed;

  const std::string baseName = RemoveFileExt(NameOfPath(state.Path));
  if (state.HeaderOnly) {
    // Everything up to here becomes the header side file and everything behind the entries the
    // footer, so that a save can put a new Entry block between them. The handle's offset must be
    // exactly where the last field ended; reading ahead would move entry bytes into the header.
    const off_t head = ::lseek(handle, 0, SEEK_CUR);
    if (head < 0 || !CopyRange(handle, 0, head, HeaderBinPath(state.Folder, baseName), "Header.BIN"))
      return Outcome::Failed;
  }
  if (!ReadEntries(in, state)) return Outcome::Failed;
  if (state.HeaderOnly) {
    const off_t tail = ::lseek(handle, 0, SEEK_CUR);
    if (tail < 0 || !CopyRange(handle, tail, -1, FooterBinPath(state.Folder, baseName), "Footer.BIN"))
      return Outcome::Failed;
  } else if (!ReadBodies(in, state)) {
    return Outcome::Failed;
  }
  // An empty text means success. DataName is written last, after the file has been read in full.
  const std::string failure =
      WriteDataName(state.Folder, state.Path, Global.DataIEType,
                    Global.DataTables.empty() ? std::string() : Global.DataTables.front());
  if (!failure.empty()) {
    Fail(failure);
    return Outcome::Failed;
  }
  return Outcome::Read;
}

}  // namespace

// MergeBINFile puts the same name together on its own, as does the footer below; the reading and
// the saving side must keep to one pattern.
std::string HeaderBinPath(const std::string& folder, const std::string& baseName) {
  return AddPathBackslash(folder) + "Header" + baseName + ".BIN";
}

std::string FooterBinPath(const std::string& folder, const std::string& baseName) {
  return AddPathBackslash(folder) + "Footer" + baseName + ".BIN";
}

bool ReadDBDFile(const std::string& path, const std::string& folder, bool headerOnly, bool createBodies) {
  if (!LocalFileExists(path)) return false;
  ReadState state;
  state.Path = path;
  state.Folder = folder;
  state.HeaderOnly = headerOnly;
  state.CreateBodies = createBodies;
  // These results are read from Global after the call, so values of an earlier file must be gone
  // even if this read fails early.
  Global.MultiBodyFileRefused = false;
  Global.UnicodeFileDeclined = false;
  Global.DataFileIsUTF8 = false;
  Global.DataEntry16004.clear();

  ContainerFileReader reader;
  // Header-only reading passes its mode on to the reader, because ReadOpenFile then relies on the
  // offset of the handle.
  reader.BufReadReset(headerOnly);
  reader.ReadErrorLogging = true;
  SetReadWriteLogPrefix(path);
  if (Global.ThreeDecimalMode) state.ThreeDecimalFields = ThreeDecimalFieldList();
  if (IsMainWorkFolder(folder)) CloseSharedTables();

  // The hidden temporaries of a killed save of this file go.
  RemoveStaleTemporariesBeside(path);
  // Taken before the read: a save of another workstation during the read
  // then counts as a change.
  const std::optional<DataFileStamp> stamp = StampOfFile(path);
  // A file on a shared folder is read from a local copy.
  std::string readPath = path;
  // Stays empty unless a copy was made, and so decides whether something is deleted at the end.
  std::string localCopy;
  const bool sharedPath = path.compare(0, 2, "//") == 0 || path.compare(0, 2, "\\\\") == 0;
  // A shared database calls for a copy even when the path itself is local.
  if ((Global.DatabaseIsShared || sharedPath) && !Global.WorkRootPath.empty()) {
    const std::string copy = AddPathBackslash(Global.WorkRootPath) + NameOfPath(path);
    std::error_code error;
    // A file already in the work root is read in place; without this test it would be deleted
    // afterwards as if it were the copy. If copying fails, the original is read instead.
    if (copy != path &&
        fs::copy_file(ToFsPath(path), ToFsPath(copy), fs::copy_options::overwrite_existing, error)) {
      readPath = copy;
      localCopy = copy;
    }
  }

  Global.DataFileReadOnly = IsReadOnlyFile(readPath);
  Outcome outcome = Outcome::Failed;
  const int handle = ::open(ToFsPath(readPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (handle >= 0) {
    // Exceptions are caught here so that the handle is closed and the local copy removed on this
    // path too.
    try {
      outcome = ReadOpenFile(handle, reader, state);
    } catch (const std::exception& error) {
      LogReadWriteError("讀 DBT/DBD 資料檔時發生錯誤!"_b5 + "\r\n" + error.what(), true);
      outcome = Outcome::Failed;
    }
    ::close(handle);
    // A refused file is not kept. The copy is made before the local copy is deleted below, since
    // readPath may point to it.
    if (outcome == Outcome::Failed) KeepFailedFile(readPath);
  }
  reader.BufReadReset(false);
  if (!localCopy.empty()) ForceDeleteFile(localCopy);
  const bool read = outcome == Outcome::Read;
  // The stamp is stored under the original path, not that of the local copy, and only when the
  // whole read succeeded.
  if (read && stamp) RememberDataFileStamp(folder, path, *stamp);
  if (read && Global.AccessDBDLog) WriteDBDAccessLog(1, path, Global.DataEntry16004);
  // The prefix set above is cleared again, so later log entries do not carry the path of this
  // file.
  SetReadWriteLogPrefix({});
  return read;
}

}  // namespace vyr::datafile
