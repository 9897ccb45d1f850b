// PDF files joined into one, pages in list order, on libqpdf; the checks
// and the clean-up of the merge window around it.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Joins the pages of files, in order, into output (written under a
// temporary name and renamed into place). False with the reason in error
// when a file cannot be read or the output cannot be written; output is
// then left as it was.
bool MergePdfFiles(const std::vector<std::string>& files, const std::string& output, std::string& error);

// The number of pages of a PDF file; -1 when it cannot be read.
int PdfPageCount(const std::string& file);

// What the merge window's OK did: Done when it may close; otherwise
// BadEntry is the list entry to select (-1: none).
struct PdfMergeRun {
  bool Done = false;
  int BadEntry = -1;
};

// Checks every entry (a file that is not ".PDF" in any capitals, a missing
// file: each said, the first one to select), refuses an output that is one
// of the entries or has no name, merges, remembers the output's folder as
// ExportPath and, when deleteParts, deletes the entries once the output
// exists. A merge that fails is said and nothing is deleted.
PdfMergeRun RunPdfMerge(const std::vector<std::string>& files, const std::string& output, bool deleteParts);

// Appends the paths not yet listed (compared exactly) to list.
void AddPdfFilesToList(std::vector<std::string>& list, const std::vector<std::string>& paths);

// Moves entry from to position at (counted without the entry); beyond the
// last entry it goes to the end. Returns the entry's new index.
int MovePdfListEntry(std::vector<std::string>& list, int from, int at);

}  // namespace vyr
