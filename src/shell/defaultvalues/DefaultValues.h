// Restoring data files to the defaults of the loaded master form: the body
// field definitions (CB22D from CB22) and header entries (from the default
// texts of CB21) that table ValueMap lists for the current import/export
// type, on the open data file or on a batch of chosen files.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

inline constexpr const char* kValueMapTable = "ValueMap";

// One listed item: body type "I", "P", "S" or "E" (a header entry) and the
// field or entry number.
struct ValueMapItem {
  std::string Type;
  int No = 0;
};

struct DefaultValueOptions {
  bool RestoreFilledEntries = false;  // header entries that hold a value too
  bool RestoreDecimals = false;       // the body fields' Decimal too
};

// The grid's texts of the two code columns and the codes typed texts give
// (an empty code for a text that names none).
std::string ValueMapIETypeText(const std::string& code);
std::string ValueMapIETypeCode(const std::string& text);
std::string ValueMapTypeText(const std::string& code);
std::string ValueMapTypeCode(const std::string& text);
// The refusal of a row without a type or a number; empty when it may be
// stored.
std::string ValueMapRowRefusal(const std::string& type, long long no);

// Creates ValueMap in the main database from the catalogue when missing;
// false (the error shown) when it is still missing.
bool EnsureValueMapTable();
// The list of an import/export type, in key order.
std::vector<ValueMapItem> ReadValueMap(const std::string& ieType);

// The text a header default stands for: "//D<COMPANY.field>" is that field of
// the firm named by firmCode, or of the first firm when the code names none
// or its field is empty; a field the firm table lacks, and any other text,
// stay as they are. company is the firm table, open.
std::string ResolveFirmReference(const std::string& text, const std::string& firmCode, DataSet& company);

// Applies the list to the work tables of folder from the master form in
// masterFolder. Items whose master-form row or data-file row is missing are
// passed over, as are header entries whose default is not run on opening
// ("I") or on entering an empty entry ("S").
void ApplyDefaultValues(const std::string& folder, const std::string& masterFolder,
                        const std::vector<ValueMapItem>& list, const DefaultValueOptions& options);

// Applies the list to the open data file and saves it; true when saved.
bool RestoreOpenDataFile(const std::vector<ValueMapItem>& list, const DefaultValueOptions& options);

// Applies the list to each file in turn, reading and saving it in the
// scratch folder; before each file progress(file, n, count) is asked and a
// false answer stops the run. A file that cannot be read is passed over; a
// failed save is reported and the run goes on. True when it ran to the end.
bool RestoreDataFiles(const std::vector<std::string>& files, const std::vector<ValueMapItem>& list,
                      const DefaultValueOptions& options,
                      const std::function<bool(const std::string& file, int n, int count)>& progress);

}  // namespace vyr
