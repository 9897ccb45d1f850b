// Where a report takes its rows from. The report engine walks a row source
// from its first row to its end; a database cursor or query is adapted to it,
// and RowListSource holds rows built in memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/ReportValue.h"

namespace vyr {

class ReportRowSource {
 public:
  virtual ~ReportRowSource() = default;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  // Index of a column, its name compared without regard to case; -1 when the
  // source has no such column.
  virtual int FieldIndex(std::string_view name) const = 0;
  virtual int FieldCount() const = 0;
  // Value of a column of the current row; empty past the end.
  virtual ReportValue Value(int field) const = 0;
  // Number of rows when the source knows it, else -1.
  virtual int RecordCount() const { return -1; }
};

class RowListSource : public ReportRowSource {
 public:
  explicit RowListSource(std::vector<std::string> fieldNames) : names_(std::move(fieldNames)) {}

  // Adds a row; missing trailing values are empty.
  void AddRow(std::vector<ReportValue> values);

  void First() override { position_ = 0; }
  void Next() override {
    if (position_ < rows_.size()) ++position_;
  }
  bool Eof() const override { return position_ >= rows_.size(); }
  int FieldIndex(std::string_view name) const override;
  int FieldCount() const override { return static_cast<int>(names_.size()); }
  ReportValue Value(int field) const override;
  int RecordCount() const override { return static_cast<int>(rows_.size()); }

 private:
  std::vector<std::string> names_;
  std::vector<std::vector<ReportValue>> rows_;
  std::size_t position_ = 0;
};

// ASCII letters compared without regard to case, as column names are.
bool SameFieldName(std::string_view a, std::string_view b);

}  // namespace vyr
