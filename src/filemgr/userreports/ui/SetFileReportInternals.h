// What the report settings window's files share: the kinds of control bound
// to a column, the bound controls and the report's and item's texts, and the
// small routines over the window's report and item rows.
#pragma once

#include <QLabel>
#include <QWidget>
#include <string>

#include "common/text/Wording.h"
#include "filemgr/userreports/ReportElementProperties.h"
#include "filemgr/userreports/ui/SetFileReportFrm.h"
#include "platform/db/DataSet.h"
#include "platform/text/TextCodec.h"

namespace vyr {

enum BindKind { kCheck, kNumber, kText, kPaper, kFieldBox };

inline std::string DefaultFontName() {
  using namespace literals;
  return LocalizeWording("細明體"_b5);
}

inline ReportElementFont FontOfRow(const DataSet& rows, const std::string& prefix) {
  auto& row = const_cast<DataSet&>(rows);
  ReportElementFont font;
  font.Name = row.FieldByName(prefix + "FontName").AsString();
  if (font.Name.empty()) font.Name = DefaultFontName();
  const Field& size = row.FieldByName(prefix + "FontSize");
  font.Size = size.IsNull() || size.AsInteger() <= 0 ? 11 : static_cast<int>(size.AsInteger());
  font.Style = static_cast<int>(row.FieldByName(prefix + "FontStyle").AsInteger()) & 15;
  font.Color = static_cast<int>(row.FieldByName(prefix + "FontColor").AsInteger());
  return font;
}

// A row is current: a stored one, or the one being inserted.
inline bool HasRow(const DataSet& rows) {
  return rows.Active() && (!rows.IsEmpty() || rows.State() == DataSetState::Insert);
}

inline void EnsureEditing(DataSet& rows) {
  if (rows.Active() && rows.State() == DataSetState::Browse && !rows.IsEmpty()) rows.Edit();
}

struct TSetFileReportFrm::Binding {
  QWidget* Widget = nullptr;
  DataSet* Rows = nullptr;
  std::string Field;
  int Kind = kText;
};

struct TSetFileReportFrm::ElementText {
  const char* Name;
  bool Item;
  const char* TextColumn;
  const char* Prefix;
  const char* ExcelKey;  // report texts: the key's stem in section HeaderRowColumn
  bool Editable;
  QLabel* Label = nullptr;
};

}  // namespace vyr
