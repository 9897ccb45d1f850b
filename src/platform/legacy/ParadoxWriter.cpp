/*
 * Writes a whole Paradox table from rows in memory, followed by its memo file if a column needs
 * one. WriteParadoxTableFile has WriteParadoxTo create the table under a temporary name, and there
 * PutPxValue encodes each value into a zeroed record. Memos too long for their row are gathered by
 * one ParadoxMemoWriter during that pass. The table must therefore be written first, because only
 * then does the memo writer hold the bytes for the memo file.
 */
#include "platform/legacy/ParadoxWriter.h"

// pxlib declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/legacy/ParadoxTable.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

constexpr double kParadoxMillisecondsPerDay = 86400000.0;

struct PxWriteErrors {
  std::string LastError;
};

// Called from within pxlib; an error that comes later replaces the text kept before.
void KeepPxWriteError(pxdoc_t*, int level, const char* message, void* data) {
  if (level == PX_Warning || data == nullptr || message == nullptr) return;
  static_cast<PxWriteErrors*>(data)->LastError = message;
}

// Types without a case become Alpha. PxLengthOf has the same default, so type and length agree for
// such columns.
int PxTypeOf(const ParadoxColumn& column) {
  switch (column.Type) {
    case ParadoxFieldType::Long: return pxfLong;
    case ParadoxFieldType::Number: return pxfNumber;
    case ParadoxFieldType::Date: return pxfDate;
    case ParadoxFieldType::Time: return pxfTime;
    case ParadoxFieldType::Timestamp: return pxfTimestamp;
    case ParadoxFieldType::Memo: return pxfMemoBLOb;
    default: return pxfAlpha;
  }
}

int PxLengthOf(const ParadoxColumn& column) {
  switch (column.Type) {
    case ParadoxFieldType::Long:
    case ParadoxFieldType::Date:
    case ParadoxFieldType::Time: return 4;
    case ParadoxFieldType::Number:
    case ParadoxFieldType::Timestamp: return 8;
    // At least 11 leaves one byte of text beside the ten-byte pointer, and Put relies on length -
    // 10 not being negative. A length of 5 becomes 11 and one of 300 becomes 250.
    case ParadoxFieldType::Memo: return column.Length < 11 ? 11 : (column.Length > 250 ? 250 : column.Length);
    default: return column.Length < 1 ? 1 : (column.Length > 255 ? 255 : column.Length);
  }
}

constexpr std::size_t kWrittenMemoBlock = 4096;
constexpr unsigned char kWrittenSingleBlobBlock = 2;

// Writes the low byte first into bytes that must already exist: 0x10FF with width 4 becomes FF 10
// 00 00.
void PutLe(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The memo file beside a table: a header block, then each long memo in
// blocks of its own (kind, 4 KB blocks used, length, modification number,
// the bytes).
class ParadoxMemoWriter {
 public:
  // The header takes the first 4096 bytes, so no memo block can start at offset 0 and address 0 is
  // free to mean that the memo lies in its row.
  ParadoxMemoWriter() : bytes_(kWrittenMemoBlock, '\0') { PutLe(bytes_, 1, 1, 2); }

  // Fills the row's memo field: the head of the text, then the address of
  // the whole text in the memo file, its length and a modification number.
  void Put(char* at, int length, const std::string& text) {
    // With a length of 20 the head is 10 bytes: a text of 10 stays in the row, while one of 11 is
    // also written whole to the memo file.
    const std::size_t leader = static_cast<std::size_t>(length - 10);
    std::string field(static_cast<std::size_t>(length), '\0');
    std::memcpy(field.data(), text.data(), std::min(leader, text.size()));
    std::uint32_t address = 0;
    if (text.size() > leader) {
      const std::size_t block = bytes_.size();
      // Rounds up to whole blocks, the 9 header bytes included: 4087 bytes of text fill exactly
      // one block, 4088 need two.
      const std::size_t blocks = (9 + text.size() + kWrittenMemoBlock - 1) / kWrittenMemoBlock;
      bytes_.resize(block + blocks * kWrittenMemoBlock, '\0');
      bytes_[block] = static_cast<char>(kWrittenSingleBlobBlock);
      PutLe(bytes_, block + 1, static_cast<std::uint32_t>(blocks), 2);
      PutLe(bytes_, block + 3, static_cast<std::uint32_t>(text.size()), 4);
      PutLe(bytes_, block + 7, 1, 2);
      std::memcpy(bytes_.data() + block + 9, text.data(), text.size());
      // Blocks start at multiples of 4096, so the low byte is free for 0xFF, the mark of a block
      // holding a single blob: offset 0x1000 becomes 0x10FF.
      address = static_cast<std::uint32_t>(block) | 0xFFu;
    }
    PutLe(field, leader, address, 4);
    // The full length is recorded even when the text sits in the row; comparing it with the head's
    // length is how the reader decides where to look. An empty text leaves the same zeros as a
    // null.
    PutLe(field, leader + 4, static_cast<std::uint32_t>(text.size()), 4);
    PutLe(field, leader + 8, address == 0 ? 0 : 1, 2);
    std::memcpy(at, field.data(), field.size());
  }

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A null stays all zeros, Paradox's empty field.
void PutPxValue(pxdoc_t* doc, char* at, const ParadoxColumn& column, int length, const LegacyValue& value,
                ParadoxMemoWriter& memos) {
  if (value.Null) return;
  switch (column.Type) {
    case ParadoxFieldType::Memo: memos.Put(at, length, value.Text); return;
    case ParadoxFieldType::Long:
      PX_put_data_long(doc, at, length, static_cast<int>(std::llround(value.Number)));
      return;
    case ParadoxFieldType::Number: PX_put_data_double(doc, at, length, value.Number); return;
    case ParadoxFieldType::Date:
      // Day 0 counts as no date and leaves the field empty. Otherwise the time of day is dropped:
      // 2.75 becomes Paradox day 693596.
      if (value.Number != 0)
        PX_put_data_long(doc, at, length, static_cast<int>(std::floor(value.Number) + kParadoxDayOfZeroDate));
      return;
    case ParadoxFieldType::Time:
      // Taking the floor away leaves a fraction from 0 up to 1 even for negative values: 0.25
      // gives 21600000 and -0.25 gives 64800000. There is no test for 0 here, as midnight is a
      // real time.
      PX_put_data_long(doc, at, length,
                       static_cast<int>(std::llround((value.Number - std::floor(value.Number)) *
                                                     kParadoxMillisecondsPerDay)));
      return;
    case ParadoxFieldType::Timestamp:
      // As with dates, 0 leaves the field empty; other values keep their time of day, so 1.5 is
      // stored as 693595.5 days in milliseconds.
      if (value.Number != 0)
        PX_put_data_double(doc, at, length,
                           (value.Number + kParadoxDayOfZeroDate) * kParadoxMillisecondsPerDay);
      return;
    default: {
      const std::string_view text = Big5SafeHead(value.Text, static_cast<std::size_t>(length));
      // No terminator is written: the zeroed record supplies the padding, and a text as long as
      // the field has none.
      std::memcpy(at, text.data(), text.size());
      return;
    }
  }
}

bool WriteParadoxTo(const std::string& fsPath, const std::vector<ParadoxColumn>& columns, int keyFields,
                    const std::vector<std::vector<LegacyValue>>& rows, ParadoxMemoWriter& memos,
                    std::string& error) {
  PxWriteErrors errors;
  pxdoc_t* doc = PX_new3(KeepPxWriteError, nullptr, nullptr, nullptr, &errors);
  if (doc == nullptr) {
    error = "pxlib";
    return false;
  }
  // The array and the names come from the document's own allocator because PX_create_file hands
  // them to pxlib.
  auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * columns.size(), "fields"));
  std::vector<int> lengths;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    fields[i].px_fname = PX_strdup(doc, columns[i].Name.c_str());
    fields[i].px_ftype = static_cast<char>(PxTypeOf(columns[i]));
    fields[i].px_flen = PxLengthOf(columns[i]);
    fields[i].px_fdc = 0;
    lengths.push_back(fields[i].px_flen);
  }
  bool ok = PX_create_file(doc, fields, static_cast<int>(columns.size()), fsPath.c_str(),
                           keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) == 0;
  // The number of key fields has to be set before the first record is put.
  if (ok && keyFields > 0) PX_set_value(doc, "numprimkeys", static_cast<float>(keyFields));
  std::vector<char> record(ok ? static_cast<std::size_t>(PX_get_recordsize(doc)) : 0);
  for (std::size_t r = 0; ok && r < rows.size(); ++r) {
    // The buffer is reused, so without this a null would show the previous row's value. It also
    // leaves the last fields empty when a row has fewer values than there are columns.
    std::fill(record.begin(), record.end(), '\0');
    std::size_t offset = 0;
    for (std::size_t c = 0; c < columns.size() && c < rows[r].size(); ++c) {
      PutPxValue(doc, record.data() + offset, columns[c], lengths[c], rows[r][c], memos);
      // Advances by the clamped length given to pxlib, not by the column's own Length, which may
      // differ.
      offset += static_cast<std::size_t>(lengths[c]);
    }
    ok = PX_put_record(doc, record.data()) >= 0;
  }
  // Closes the file before the caller moves it into place; errors is still alive to take a
  // message.
  PX_delete(doc);
  if (!ok) error = errors.LastError.empty() ? "pxlib could not write the table" : errors.LastError;
  return ok;
}

}  // namespace

bool WriteParadoxTableFile(const std::string& path, const std::vector<ParadoxColumn>& columns, int keyFields,
                           const std::vector<std::vector<LegacyValue>>& rows, std::string& error) {
  ParadoxMemoWriter memos;
  if (!WriteFileThroughTemporary(path, [&](const std::string& temporaryPath) {
        return WriteParadoxTo(temporaryPath, columns, keyFields, rows, memos, error);
      }))
    return false;
  // A table with a memo column gets a memo file even when each memo fits in its row; it then holds
  // just the header block.
  if (std::none_of(columns.begin(), columns.end(),
                   [](const ParadoxColumn& column) { return column.Type == ParadoxFieldType::Memo; }))
    return true;
  // The memo file is named as the table, its ending in the table's case.
  const std::size_t dot = path.find_last_of('.');
  const bool lower = dot != std::string::npos && path.size() > dot + 1 && path[dot + 1] == 'd';
  // A dot before the last slash belongs to a directory, so "/old.v2/TABLE" becomes
  // "/old.v2/TABLE.MB", whereas "a.db" becomes "a.mb".
  const std::string memoPath =
      (dot == std::string::npos || path.find('/', dot) != std::string::npos ? path : path.substr(0, dot)) +
      (lower ? ".mb" : ".MB");
  if (!WriteFileThroughTemporary(memoPath, [&](const std::string& temporaryPath) {
        std::ofstream file(ToFsPath(temporaryPath), std::ios::binary | std::ios::trunc);
        file.write(memos.Bytes().data(), static_cast<std::streamsize>(memos.Bytes().size()));
        // Flushing before the test brings out errors of buffered bytes; a failed open shows here
        // too.
        return static_cast<bool>(file.flush());
      })) {
    error = "the memo file " + memoPath + " cannot be written";
    return false;
  }
  return true;
}

}  // namespace vyr
