// The record an export format builds for its target: one entry per target
// field, in the order the field names first occur, each with the kind of its
// value and the value. Format rows naming the same field share its entry.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// The kinds of values (the stored codes of the export record).
enum class ExportValueKind {
  Text = 1,
  Integer = 3,
  Float = 6,
  Date = 9,
  Time = 10,
  DateTime = 11,
  Memo = 16
};

struct ExportValue {
  bool Null = true;
  std::string Text;   // Text and Memo (Big5)
  double Number = 0;  // Integer, Float; the day count of Date, Time and DateTime

  static ExportValue OfText(std::string text) { return {false, std::move(text), 0}; }
  static ExportValue OfNumber(double number) { return {false, {}, number}; }
};

struct ExportRecordField {
  std::string Name;
  ExportValueKind Kind = ExportValueKind::Text;
  ExportValue Value;
};

class ExportRecord {
 public:
  // Sets the field's value, adding the field at the end when it is new.
  void Put(const std::string& name, ExportValueKind kind, ExportValue value);
  // Every value back to Null, or to the empty text (for CSV targets).
  void Reset(bool emptyText);
  const std::vector<ExportRecordField>& Fields() const { return fields_; }
  // nullptr when the record has no such field (ASCII case ignored).
  const ExportRecordField* Find(const std::string& name) const;

 private:
  std::vector<ExportRecordField> fields_;
};

// The value as text: numbers in their shortest form, days as yyyy/mm/dd,
// times as hh:nn:ss; empty for a null.
std::string ExportValueText(const ExportRecordField& field);

// A text cut to a column of size bytes. A text holding Chinese keeps the
// first line of its word wrap at that size, so that no character or word is
// split; any other text is cut at the size.
std::string FitExportText(const std::string& text, std::size_t size);

}  // namespace vyr
