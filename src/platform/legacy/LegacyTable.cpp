#include "platform/legacy/LegacyTable.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "platform/legacy/DbaseTable.h"
#include "platform/legacy/ParadoxTable.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

int IndexOfField(const std::vector<LegacyField>& fields, std::string_view name) {
  const std::string wanted = Big5UpperCase(name);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (Big5UpperCase(fields[i].Name) == wanted) return static_cast<int>(i);
  }
  return -1;
}

std::string LegacyNumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string DayText(TDateTime date) {
  const DateParts parts = DecodeDate(date);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", parts.Year, parts.Month, parts.Day);
  return buffer;
}

std::string LegacyTimeText(TDateTime date) {
  const TimeParts parts = DecodeTime(date);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", parts.Hour, parts.Minute, parts.Second);
  return buffer;
}

bool IsDateKind(LegacyFieldKind kind) {
  return kind == LegacyFieldKind::Date || kind == LegacyFieldKind::Time || kind == LegacyFieldKind::DateTime;
}

bool IsTextKind(LegacyFieldKind kind) {
  return kind == LegacyFieldKind::Text || kind == LegacyFieldKind::Memo || kind == LegacyFieldKind::Bytes;
}

}  // namespace

LegacyRow::LegacyRow(LegacyFieldList fields, std::vector<LegacyValue> values)
    : fields_(std::move(fields)), values_(std::move(values)) {}

const std::vector<LegacyField>& LegacyRow::Fields() const {
  static const std::vector<LegacyField> none;
  return fields_ ? *fields_ : none;
}

int LegacyRow::FieldIndex(std::string_view name) const { return IndexOfField(Fields(), name); }

const LegacyValue* LegacyRow::Find(std::string_view name) const {
  const int index = FieldIndex(name);
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return nullptr;
  return &values_[static_cast<std::size_t>(index)];
}

bool LegacyRow::IsNull(std::string_view name) const {
  const LegacyValue* value = Find(name);
  return value == nullptr || value->Null;
}

std::string LegacyRow::Text(std::string_view name) const {
  const LegacyValue* value = Find(name);
  if (value == nullptr || value->Null) return {};
  switch (Fields()[static_cast<std::size_t>(FieldIndex(name))].Kind) {
    case LegacyFieldKind::Text:
    case LegacyFieldKind::Memo:
    case LegacyFieldKind::Bytes: return value->Text;
    case LegacyFieldKind::Integer:
    case LegacyFieldKind::Number: return LegacyNumberText(value->Number);
    case LegacyFieldKind::Boolean: return value->Number != 0 ? "True" : "False";
    case LegacyFieldKind::Date: return DayText(value->Number);
    case LegacyFieldKind::Time: return LegacyTimeText(value->Number);
    case LegacyFieldKind::DateTime: return DayText(value->Number) + " " + LegacyTimeText(value->Number);
  }
  return {};
}

double LegacyRow::Number(std::string_view name) const {
  const LegacyValue* value = Find(name);
  if (value == nullptr || value->Null) return 0;
  return IsTextKind(Fields()[static_cast<std::size_t>(FieldIndex(name))].Kind) ? 0 : value->Number;
}

TDateTime LegacyRow::Date(std::string_view name) const {
  const LegacyValue* value = Find(name);
  if (value == nullptr || value->Null) return 0;
  return IsDateKind(Fields()[static_cast<std::size_t>(FieldIndex(name))].Kind) ? value->Number : 0;
}

bool LegacyRow::Boolean(std::string_view name) const {
  const LegacyValue* value = Find(name);
  if (value == nullptr || value->Null) return false;
  return Fields()[static_cast<std::size_t>(FieldIndex(name))].Kind == LegacyFieldKind::Boolean &&
         value->Number != 0;
}

LegacyTable::LegacyTable(std::vector<LegacyField> fields)
    : fields_(std::make_shared<const std::vector<LegacyField>>(std::move(fields))) {}

int LegacyTable::FieldIndex(std::string_view name) const { return IndexOfField(*fields_, name); }

bool LegacyTable::Fail(std::string error) {
  error_ = std::move(error);
  return false;
}

std::unique_ptr<LegacyTable> OpenLegacyTable(const std::string& path, std::string& error) {
  const std::string ending = Big5UpperCase(FromFsPath(ToFsPath(path).extension()));
  if (ending == ".DB") return OpenParadoxTable(path, error);
  if (ending == ".DBF") return OpenDbaseTable(path, error);
  error = "not a Paradox or dBASE table: " + path;
  return nullptr;
}

std::string FindCompanionFile(const std::string& tablePath, std::string_view ending) {
  namespace fs = std::filesystem;
  const fs::path table = ToFsPath(tablePath);
  const std::string wanted = Big5UpperCase(FromFsPath(table.stem()) + std::string(ending));
  fs::path folder = table.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code failure;
  for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
    if (it->is_regular_file(failure) && Big5UpperCase(FromFsPath(it->path().filename())) == wanted) {
      return FromFsPath(it->path());
    }
  }
  return {};
}

}  // namespace vyr
