#include "common/printing/BatchPrintListsMerge.h"

#include <algorithm>
#include <exception>

#include "common/files/TextFiles.h"
#include "common/printing/BatchPrintLists.h"
#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

struct SectionHeaders {
  std::string Print, Import, Export, Notes;
};

const SectionHeaders& Headers() {
  // Localised once: mainland mode is set before any list is written.
  static const SectionHeaders headers{LocalizeWording("[列印表單]"_b5), LocalizeWording("[進口表單]"_b5),
                                      LocalizeWording("[出口表單]"_b5), LocalizeWording("[工作附記]"_b5)};
  return headers;
}

bool IsHeader(const std::string& line) { return !line.empty() && line.front() == '['; }

// Stores the memo in the current row; a failed post leaves the row as it was.
bool StoreMemo(DataSet& rows, const std::string& memo) {
  try {
    rows.Edit();
    rows.FieldByName("ToDoList").SetAsString(memo);
    rows.Post();
    return true;
  } catch (const std::exception&) {
    // Cancel drops the pending edit before the caller goes on to another row. An exception from
    // Cancel itself is swallowed, so the caller still gets false and can continue.
    try {
      rows.Cancel();
    } catch (const std::exception&) {
    }
    return false;
  }
}

}  // namespace

BatchListSections SplitListSections(const std::vector<std::string>& lines) {
  const SectionHeaders& headers = Headers();
  BatchListSections sections;
  std::vector<std::string>* current = &sections.Print;
  for (const std::string& raw : lines) {
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    std::vector<std::string>* section = nullptr;
    if (line == headers.Print)
      section = &sections.Print;
    else if (line == headers.Import)
      section = &sections.Import;
    else if (line == headers.Export)
      section = &sections.Export;
    else if (line == headers.Notes)
      section = &sections.Notes;
    if (section) {
      current = section;
      // A header met again adds nothing: its lines join the section. Lines
      // met before the print header stay behind it.
      if (std::find(section->begin(), section->end(), line) == section->end())
        section->insert(section->begin(), line);
      continue;
    } else if (current == &sections.Export && IsHeader(line)) {
      // The line is not dropped: it falls through to push_back and joins the notes. Under print or
      // import, an unknown "[" line stays an ordinary line of that section.
      current = &sections.Notes;
    }
    current->push_back(line);
  }
  // Every section starts with its header, also a print section whose lines
  // stood before any header, so that no form line is taken for a header.
  const auto ensureHeader = [](std::vector<std::string>& section, const std::string& header) {
    if (section.empty() || section.front() != header) section.insert(section.begin(), header);
  };
  ensureHeader(sections.Print, headers.Print);
  ensureHeader(sections.Import, headers.Import);
  ensureHeader(sections.Export, headers.Export);
  // Notes may start with a header of their own ("[其他]").
  if (sections.Notes.empty()) sections.Notes.push_back(headers.Notes);
  return sections;
}

std::string BatchLineFormKey(const std::string& line) {
  std::string rest = Trim(line);
  if (Big5Find(rest, ".") == std::string::npos) return rest;
  const std::string form = Trim(NextDotToken(rest));
  const std::string subForm = Trim(NextDotToken(rest));
  return subForm.empty() ? form : form + "." + subForm;
}

// The search starts behind the header, and std::min keeps that start inside an empty vector. This
// has to run before the print sections are merged: a form the edited list holds under both print
// and import is erased here and then appended again from the edited print section.
void RemoveMovedForms(const BatchListSections& edited, BatchListSections& stored) {
  auto& print = stored.Print;
  for (const auto* section : {&edited.Import, &edited.Export}) {
    for (std::size_t i = 1; i < section->size(); ++i) {
      const std::string key = BatchLineFormKey((*section)[i]);
      const auto found =
          std::find_if(print.begin() + std::min<std::ptrdiff_t>(1, std::ssize(print)), print.end(),
                       [&key](const std::string& line) { return BatchLineFormKey(line) == key; });
      if (found != print.end()) print.erase(found);
    }
  }
}

// The first stored line of a form is overwritten in place, so the stored order holds. Stored
// A..WORD("x"), B., A. with edited A..PDF("y") becomes A..PDF("y"), B. When the edited list names
// a form twice in a section, the later line wins.
void MergeSectionLines(const std::vector<std::string>& edited, std::vector<std::string>& stored) {
  for (std::size_t i = 1; i < edited.size(); ++i) {
    const std::string key = BatchLineFormKey(edited[i]);
    bool replaced = false;
    for (std::size_t j = stored.empty() ? 0 : 1; j < stored.size();) {
      if (BatchLineFormKey(stored[j]) != key) {
        ++j;
        continue;
      }
      if (replaced) {
        // The index stays put after the erase, because the next line has moved into this place.
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(j));
        continue;
      }
      stored[j++] = edited[i];
      replaced = true;
    }
    if (!replaced) stored.push_back(edited[i]);
  }
}

std::string MergeBatchSections(const BatchListSections& edited, const std::string& storedMemo) {
  // Splitting drops the stored blank lines and the loop below puts one between sections, so
  // repeated merging does not pile them up.
  BatchListSections stored = SplitListSections(SplitTextLines(storedMemo));
  RemoveMovedForms(edited, stored);
  MergeSectionLines(edited.Print, stored.Print);
  MergeSectionLines(edited.Import, stored.Import);
  MergeSectionLines(edited.Export, stored.Export);
  std::vector<std::string> lines;
  for (const auto* section : {&stored.Print, &stored.Import, &stored.Export, &stored.Notes}) {
    if (!lines.empty()) lines.emplace_back();
    lines.insert(lines.end(), section->begin(), section->end());
  }
  return JoinTextLines(lines);
}

std::string ClearBatchFormSections(const std::string& memo) {
  const SectionHeaders& headers = Headers();
  std::vector<std::string> lines = SplitTextLines(memo);
  const auto notes = std::find_if(lines.begin(), lines.end(), [&headers](const std::string& raw) {
    const std::string line = Trim(raw);
    return IsHeader(line) && line != headers.Print && line != headers.Import && line != headers.Export;
  });
  // When no such header exists, find_if returns the end and the whole memo goes, free lines
  // included, leaving just the three form headers.
  lines.erase(lines.begin(), notes);
  lines.insert(lines.begin(), {headers.Print, "", headers.Import, "", headers.Export, ""});
  return JoinTextLines(lines);
}

// "[<D:/in>][<a.txt>][<op1>]" gives "D:/in", "a.txt" and "op1". With only two parts, the position
// reaches the end of the line, where compare sees an empty rest and the result is false, not an
// exception. The outputs are set only once three parts are found; text behind the third is
// ignored.
bool ParseSelectedFileKey(const std::string& line, std::string& folder, std::string& name, std::string& op) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (parts.size() < 3) {
    if (line.compare(at, 2, "[<") != 0) return false;
    const std::size_t close = Big5Find(line, ">]", at + 2);
    if (close == std::string::npos) return false;
    parts.push_back(line.substr(at + 2, close - at - 2));
    at = close + 2;
  }
  folder = parts[0];
  name = parts[1];
  op = parts[2];
  return true;
}

int WriteBatchListToRows(const std::vector<std::string>& editedLines, const BatchListTarget& target,
                         BatchListWrite how) {
  const BatchListSections edited = SplitListSections(editedLines);
  // Overlay only merges, Clear only clears, and Replace does both. Clearing must come first, or it
  // would remove the forms just merged in.
  const auto writeRow = [&](DataSet& rows) {
    std::string memo = rows.FieldByName("ToDoList").AsString();
    if (how != BatchListWrite::Overlay) memo = ClearBatchFormSections(memo);
    if (how != BatchListWrite::Clear) memo = MergeBatchSections(edited, memo);
    return StoreMemo(rows, memo);
  };
  int written = 0;
  if (target.What == BatchListTarget::Kind::Table) {
    try {
      Table rows(target.TableName);
      rows.Open();
      for (rows.First(); !rows.Eof(); rows.Next()) {
        // The customer is compared as a value, so a code holding a quote
        // picks its own rows and no others.
        if (!target.CustomerCode.empty() && rows.FieldByName("Customer").AsString() != target.CustomerCode)
          continue;
        if (writeRow(rows)) ++written;
      }
    } catch (const std::exception&) {
      // The table could not be read: what was written stays written.
    }
    return written;
  }
  if (!target.Rows || !target.Rows->Active()) return 0;
  DataSet& rows = *target.Rows;
  const Bookmark here = rows.IsEmpty() ? Bookmark() : rows.GetBookmark();
  if (target.What == BatchListTarget::Kind::AllRows) {
    for (rows.First(); !rows.Eof(); rows.Next())
      if (writeRow(rows)) ++written;
  } else {
    for (const std::string& line : SplitTextLines(target.SelectedKeys)) {
      std::string folder, name, op;
      // A key that does not parse or whose row is not found is passed over uncounted. The && below
      // keeps a failed Locate from writing into whatever row is current.
      if (!ParseSelectedFileKey(Trim(line), folder, name, op)) continue;
      if (rows.Locate("FilePath;FileName;OPName", {Variant(folder), Variant(name), Variant(op)}) &&
          writeRow(rows))
        ++written;
    }
  }
  // The loops and Locate move the caller's dataset, so its row is restored here if the bookmark is
  // still valid. A dataset that was empty gave no bookmark to return to.
  if (!here.empty() && rows.BookmarkValid(here)) rows.GotoBookmark(here);
  return written;
}

}  // namespace vyr
