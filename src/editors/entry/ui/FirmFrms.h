// The domestic and foreign firm windows as the header lookups use them: the
// firm table in the code-database picker's grid, opened on the firm of a
// start key, where the user picks, adds or edits a firm.
#pragma once

#include <string>

#include "refdata/ui/DBaseAddFrm.h"

namespace vyr {

class TFirmPickFrm : public TDBaseAddFrm {
  Q_OBJECT

 public:
  TFirmPickFrm(QWidget* parent, const char* name, const char* caption, const std::string& defaultTable);

  std::string LookupTableName;  // the firm table; empty: the setting's
  std::string KeyFieldName;     // the column to open on ("BusinessCode", "Code")
  std::string KeyValue;         // in: the start key; out: the chosen firm's key

  // Opens the window on the start key; OK leaves the table on the chosen
  // firm's row and its key in KeyValue.
  int exec() override;

 private:
  std::string defaultTable_;
};

// "國內廠商資料維護" over TWCO (setting TWCOFileName).
class TEditTWCOFrm : public TFirmPickFrm {
  Q_OBJECT

 public:
  explicit TEditTWCOFrm(QWidget* parent = nullptr);
  // The firm table, on the chosen row after OK.
  Table& TWCOTable() { return DataTable(); }
};

// "國外廠商資料維護" over UNCO (setting UNCOFileName).
class TEditUNCOFrm : public TFirmPickFrm {
  Q_OBJECT

 public:
  explicit TEditUNCOFrm(QWidget* parent = nullptr);
};

}  // namespace vyr
