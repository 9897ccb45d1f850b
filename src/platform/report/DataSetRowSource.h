// A database cursor (table or query) as the rows of a report: the report
// walks the cursor itself, and reads its visible fields by name.
#pragma once

#include "platform/db/DataSet.h"
#include "platform/report/RowSource.h"

namespace vyr {

// The cursor must be open while the report runs; it is left on the row
// where the report stopped.
class DataSetRowSource : public ReportRowSource {
 public:
  explicit DataSetRowSource(DataSet& dataSet) : dataSet_(dataSet) {}

  void First() override;
  void Next() override;
  bool Eof() const override;
  int FieldIndex(std::string_view name) const override;
  int FieldCount() const override;
  // Texts and memos as Big5 text, numbers as numbers, dates and times as day
  // counts, Booleans as "True"/"False", Null as empty.
  ReportValue Value(int field) const override;
  int RecordCount() const override;

 private:
  DataSet& dataSet_;
};

}  // namespace vyr
