/*
 * Builds and reads the texts of the transfer pick lists and writes the default transfer numbers
 * into CB22. A number travels as the first 3 characters of a list line: TransferPickList puts it
 * there, TransferPickText finds a stored number by it, and TransferNumberOfText reads it back.
 * FillDefaultTransfers consults the same list to learn which numbers the destination body has.
 */
#include "design/TransferPickLists.h"

#include <charconv>

#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Three blanks go in front and the last 3 characters are kept, so 7 gives "  7" and 12 gives "
// 12"; the column has room for numbers up to 999.
std::string TransferLineNumber(long long number) {
  const std::string text = "   " + std::to_string(number);
  return text.substr(text.size() - 3);
}

}  // namespace

std::vector<std::string> TransferPickList(const std::string& folder, const std::string& type) {
  std::vector<std::string> list{LocalizeWording("  0 不傳"_b5)};
  Query query(folder);
  query.SetSQL("Select `Type`, `FieldNo`, `FieldName` From `CB22` Where `Type` = :sType");
  query.ParamByName("sType").SetAsString(type);
  query.Open();
  for (query.First(); !query.Eof(); query.Next())
    list.push_back(TransferLineNumber(query.FieldByName("FieldNo").AsInteger()) + " " +
                   query.FieldByName("FieldName").AsString());
  return list;
}

std::string TransferPickText(const std::vector<std::string>& list, std::optional<long long> stored) {
  if (!stored || *stored == 0) return {};
  const std::string key = TransferLineNumber(*stored);
  for (std::size_t line = 1; line < list.size(); ++line)
    if (list[line].compare(0, 3, key) == 0) return list[line];
  return {};
}

std::optional<int> TransferNumberOfText(const std::string& text) {
  // A list line starts with its number right-aligned in 3 characters.
  const std::string number = Trim(text.size() < 5 ? text : text.substr(0, 3));
  // from_chars skips no leading blanks, hence the trimmed text, and the end check refuses trailing
  // characters: "12a" stores nothing, while " 12 Name" is cut to " 12" and gives 12.
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || error != std::errc() || end != number.data() + number.size() || value == 0)
    return std::nullopt;
  return value;
}

std::string TransferBodyType(TransferBody body) {
  switch (body) {
    case TransferBody::Item: return "I";
    case TransferBody::ETrade: return "X";
    case TransferBody::Body: return "T";
  }
  return {};
}

const char* TransferBodyName(TransferBody body) {
  switch (body) {
    case TransferBody::Item: return "Item";
    case TransferBody::ETrade: return "eTrade";
    case TransferBody::Body: return "Body";
  }
  return "unknown";
}

TransferColumns TransferColumnsOf(TransferBody destination) {
  switch (destination) {
    case TransferBody::Item: return {"TransferNo", "Transfer2ndNo", ""};
    case TransferBody::ETrade: return {"ToX1stNo", "ToX2ndNo", "ToX3rdNo"};
    case TransferBody::Body: return {"ToT1stNo", "ToT2ndNo", "ToT3rdNo"};
  }
  return {};
}

TransferBody DestinationForSource(TransferBody source, TransferBody destination) {
  if (source != destination) return destination;
  return source == TransferBody::Item ? TransferBody::ETrade : TransferBody::Item;
}

int FillDefaultTransfers(const std::string& folder, TransferBody source, TransferBody destination) {
  const std::vector<std::string> list = TransferPickList(folder, TransferBodyType(destination));
  const std::string column = TransferColumnsOf(destination).First;
  Table fields("CB22", folder);
  fields.SetOnFilterRecord([type = TransferBodyType(source)](DataSet& row) {
    return Trim(row.FieldByName("Type").AsString()) == type;
  });
  fields.SetFiltered(true);
  fields.Open();
  int written = 0;
  // Only a transfer column is written while the filter looks at Type, so a posted row stays in the
  // filtered set. From Item to ETrade, field 12 gets ToX1stNo 12 when the list has a line for 12,
  // else null.
  for (fields.First(); !fields.Eof(); fields.Next()) {
    const std::int64_t fieldNo = fields.FieldByName("FieldNo").AsInteger();
    fields.Edit();
    if (TransferPickText(list, fieldNo).empty())
      fields.FieldByName(column).Clear();
    else
      fields.FieldByName(column).SetAsInteger(fieldNo);
    fields.Post();
    ++written;
  }
  return written;
}

}  // namespace vyr
