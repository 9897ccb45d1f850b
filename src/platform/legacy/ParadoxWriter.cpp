#include "platform/legacy/ParadoxWriter.h"

// pxlib declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <cmath>
#include <cstring>

#include "platform/legacy/ParadoxTable.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

constexpr double kParadoxMillisecondsPerDay = 86400000.0;

struct PxWriteErrors {
  std::string LastError;
};

void KeepPxWriteError(pxdoc_t*, int level, const char* message, void* data) {
  if (level == PX_Warning || data == nullptr || message == nullptr) return;
  static_cast<PxWriteErrors*>(data)->LastError = message;
}

int PxTypeOf(const ParadoxColumn& column) {
  switch (column.Type) {
    case ParadoxFieldType::Long: return pxfLong;
    case ParadoxFieldType::Number: return pxfNumber;
    case ParadoxFieldType::Date: return pxfDate;
    case ParadoxFieldType::Time: return pxfTime;
    case ParadoxFieldType::Timestamp: return pxfTimestamp;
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
    default: return column.Length < 1 ? 1 : (column.Length > 255 ? 255 : column.Length);
  }
}

// A null stays all zeros, Paradox's empty field.
void PutPxValue(pxdoc_t* doc, char* at, const ParadoxColumn& column, int length, const LegacyValue& value) {
  if (value.Null) return;
  switch (column.Type) {
    case ParadoxFieldType::Long:
      PX_put_data_long(doc, at, length, static_cast<int>(std::llround(value.Number)));
      return;
    case ParadoxFieldType::Number: PX_put_data_double(doc, at, length, value.Number); return;
    case ParadoxFieldType::Date:
      if (value.Number != 0)
        PX_put_data_long(doc, at, length, static_cast<int>(std::floor(value.Number) + kParadoxDayOfZeroDate));
      return;
    case ParadoxFieldType::Time:
      PX_put_data_long(doc, at, length,
                       static_cast<int>(std::llround((value.Number - std::floor(value.Number)) *
                                                     kParadoxMillisecondsPerDay)));
      return;
    case ParadoxFieldType::Timestamp:
      if (value.Number != 0)
        PX_put_data_double(doc, at, length,
                           (value.Number + kParadoxDayOfZeroDate) * kParadoxMillisecondsPerDay);
      return;
    default: {
      const std::string_view text = Big5SafeHead(value.Text, static_cast<std::size_t>(length));
      std::memcpy(at, text.data(), text.size());
      return;
    }
  }
}

bool WriteParadoxTo(const std::string& fsPath, const std::vector<ParadoxColumn>& columns, int keyFields,
                    const std::vector<std::vector<LegacyValue>>& rows, std::string& error) {
  PxWriteErrors errors;
  pxdoc_t* doc = PX_new3(KeepPxWriteError, nullptr, nullptr, nullptr, &errors);
  if (doc == nullptr) {
    error = "pxlib";
    return false;
  }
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
  if (ok && keyFields > 0) PX_set_value(doc, "numprimkeys", static_cast<float>(keyFields));
  std::vector<char> record(ok ? static_cast<std::size_t>(PX_get_recordsize(doc)) : 0);
  for (std::size_t r = 0; ok && r < rows.size(); ++r) {
    std::fill(record.begin(), record.end(), '\0');
    std::size_t offset = 0;
    for (std::size_t c = 0; c < columns.size() && c < rows[r].size(); ++c) {
      PutPxValue(doc, record.data() + offset, columns[c], lengths[c], rows[r][c]);
      offset += static_cast<std::size_t>(lengths[c]);
    }
    ok = PX_put_record(doc, record.data()) >= 0;
  }
  PX_delete(doc);
  if (!ok) error = errors.LastError.empty() ? "pxlib could not write the table" : errors.LastError;
  return ok;
}

}  // namespace

bool WriteParadoxTableFile(const std::string& path, const std::vector<ParadoxColumn>& columns, int keyFields,
                           const std::vector<std::vector<LegacyValue>>& rows, std::string& error) {
  return WriteFileThroughTemporary(path, [&](const std::string& temporaryPath) {
    return WriteParadoxTo(temporaryPath, columns, keyFields, rows, error);
  });
}

}  // namespace vyr
