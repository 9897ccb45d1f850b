// The multi-file keywords of a conversion table: whether one source holds
// many declarations, and how the source is cut into one group per data file.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct MultiFileOptions {
  bool LineMode = false;   // type "L": one text source, many data files
  bool SheetMode = false;  // type "CL": one spreadsheet, many data files
  int StartLine = 1;       // first source line looked at, from 1
  std::string LeadId;      // upper case
  int KeyPosition = -1;    // from 1; in type CL the key column
  int KeyLength = -1;
  std::string SplitId;
  bool SkipSameFile = false;
  bool LeadIdIncludesSpace = false;
  std::string Sheet;
  bool NameFromSourceFile = false;
  bool OverwriteDataFiles = false;

  bool MultiFile() const { return LineMode || SheetMode; }
};

// Reads the keywords from the lines of a conversion table (comment lines
// are dropped first). "::READBYVYR::" sets Global.ReadByOwnReaders, which
// otherwise keeps its value.
void ReadMultiFileOptions(std::vector<std::string> lines, MultiFileOptions& options);

}  // namespace vyr
