// The rows of the master-form tables as plain text lines for the designer to
// read ("轉成文字檔").
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// One table as the editor shows it: its name ("CB20" ...) and its rows.
struct TextDumpView {
  const char* TableName;
  DataSet* Rows;
};

// The master form's name, then one line per row each view shows, in its
// order: the table's title and every column as name(value). Each view is
// left on its first row.
std::vector<std::string> MasterFormTextDumpLines(const std::string& masterFormFile,
                                                 const std::vector<TextDumpView>& views);

}  // namespace vyr
