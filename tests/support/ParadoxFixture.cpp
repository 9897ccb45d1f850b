/*
 * Describes the columns to pxlib, creates the file with its key and memo settings, then has each
 * row's writer fill one shared record buffer before it is stored. A failed ASSERT returns from
 * this function only; the calling test goes on unless it checks for the failure.
 */
#include "support/ParadoxFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/system/FileSystem.h"

namespace vyr::test {

void WriteParadoxTable(const std::string& path, const std::vector<PxColumn>& columns,
                       const std::vector<PxRowWriter>& rows, const std::string& memoPath, int keyFields) {
  pxdoc_t* doc = PX_new();
  auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * columns.size(), "fields"));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    fields[i].px_fname = PX_strdup(doc, columns[i].Name);
    fields[i].px_ftype = columns[i].Type;
    fields[i].px_flen = columns[i].Length;
    fields[i].px_fdc = columns[i].Decimals;
  }
  ASSERT_EQ(PX_create_file(doc, fields, static_cast<int>(columns.size()), ToFsPath(path).c_str(),
                           keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB),
            0);
  if (keyFields > 0) PX_set_value(doc, "numprimkeys", static_cast<float>(keyFields));
  if (!memoPath.empty()) {
    ASSERT_EQ(PX_set_blob_file(doc, ToFsPath(memoPath).c_str()), 0);
  }
  std::vector<char> record(static_cast<std::size_t>(PX_get_recordsize(doc)));
  for (const PxRowWriter& row : rows) {
    // The buffer is reused, so clearing it keeps the previous row's bytes out of fields that a
    // writer leaves alone.
    std::fill(record.begin(), record.end(), '\0');
    std::vector<char*> at;
    int offset = 0;
    for (const PxColumn& column : columns) {
      // Fields lie back to back in column order: lengths 10, 4 and 8 start at 0, 10 and 14.
      at.push_back(record.data() + offset);
      offset += column.Length;
    }
    row(doc, at);
    ASSERT_GE(PX_put_record(doc, record.data()), 0);
  }
  PX_delete(doc);
}

}  // namespace vyr::test
