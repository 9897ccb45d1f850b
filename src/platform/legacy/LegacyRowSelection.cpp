#include "platform/legacy/LegacyRowSelection.h"

#include <algorithm>

namespace vyr {

namespace {

bool ComparesAsText(LegacyFieldKind kind) {
  return kind == LegacyFieldKind::Text || kind == LegacyFieldKind::Memo || kind == LegacyFieldKind::Bytes;
}

// Negative, zero or positive as a sorts before, with or after b.
int CompareValues(const LegacyValue& a, const LegacyValue& b, bool asText) {
  if (a.Null || b.Null) return static_cast<int>(b.Null) - static_cast<int>(a.Null);
  if (asText) return a.Text.compare(b.Text);
  return a.Number < b.Number ? -1 : (b.Number < a.Number ? 1 : 0);
}

}  // namespace

bool SelectLegacyRows(LegacyTable& table, const std::function<bool(const LegacyRow&)>& keep,
                      const std::vector<LegacySortKey>& order, std::vector<LegacyRow>& rows,
                      std::string& error) {
  struct Key {
    std::size_t Index;
    bool AsText;
    bool Descending;
  };
  std::vector<Key> keys;
  for (const LegacySortKey& key : order) {
    const int index = table.FieldIndex(key.Field);
    if (index < 0) {
      error = "no field " + key.Field + " to order by";
      return false;
    }
    const auto position = static_cast<std::size_t>(index);
    keys.push_back({position, ComparesAsText(table.Fields()[position].Kind), key.Descending});
  }
  rows.clear();
  const bool read = table.ForEachRow([&](const LegacyRow& row) {
    if (!keep || keep(row)) rows.push_back(row);
    return true;
  });
  if (!read) {
    error = table.LastError();
    return false;
  }
  std::stable_sort(rows.begin(), rows.end(), [&keys](const LegacyRow& a, const LegacyRow& b) {
    for (const Key& key : keys) {
      const int compared = CompareValues(a.Values()[key.Index], b.Values()[key.Index], key.AsText);
      if (compared != 0) return key.Descending ? compared > 0 : compared < 0;
    }
    return false;
  });
  return true;
}

}  // namespace vyr
