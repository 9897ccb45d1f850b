// The batch passes of the X601 split over one registered source: writing a
// data file per item, checking the item files, sending them one by one and
// listing those to print. The item rows of X601Son2 carry each file's state
// from pass to pass.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/HookSet.h"
#include "platform/db/Variant.h"

namespace vyr {

// The source row of X601Son1.
struct X601SplitSource {
  std::string Folder;  // ends with the path delimiter
  std::string Name;    // without ".DBD"
  std::string DOCNo;
  std::string BigMark;  // "不管", "頭項" or "每項"
};

// What a pass asks of its window: whether Stop was pressed (the window lets
// its messages through first). Empty: never.
using X601StopRequest = std::function<bool()>;

// The services of the editors the split needs.
struct X601SplitHooks {
  // Sums the trade-facilitation body of the item file read into
  // workFolder, as the file at targetPath; false when nothing was summed.
  std::function<bool(const std::string& workFolder, const std::string& targetPath)> SumItemFile;
};
template <>
HookSet<X601SplitHooks>& HooksOf<X601SplitHooks>();

// Registers a source: reads it, asks whether the document numbers of its
// items are made automatically, appends its X601Son1 row and its item rows.
// False when the file is missing (said) or cannot be read.
bool AddX601SourceFile(const std::string& folder, const std::string& name);

// Reads the X601Son1 row of folder and name (case-insensitive); false when
// there is none.
bool FindX601Source(const std::string& folder, const std::string& name, X601SplitSource& source);

// Deletes the X601Son1 row of folder and name and the item rows of that
// name (for an empty name, the item rows without a name); failures of the
// item rows' delete are passed over.
void DeleteX601Source(const std::string& folder, const std::string& name);
// Deletes one item row of the source.
void DeleteX601Item(const std::string& sourceName, int itemNo);

// Writes one data file per item row beside the source, asking before an
// existing one is replaced, and registers each in FileMgr with the values of
// the source's registry row (keptValues). Returns the files written.
int SplitX601File(const X601SplitSource& source,
                  const std::vector<std::pair<std::string, Variant>>& keptValues,
                  const X601StopRequest& stop);

// The counts a check or send pass ends with.
struct X601PassCounts {
  int Files = 0, Errors = 0, Warnings = 0, Successes = 0;
};

// Checks every item file of the source into lines; Checked follows.
X601PassCounts CheckX601ItemFiles(const X601SplitSource& source, const X601StopRequest& stop,
                                  std::vector<std::string>& lines);
std::string X601CheckSummary(const X601PassCounts& counts);

// The questions before a send: missing files, unchecked files and message
// IDs that cannot be kept (a new one on Yes, MsgIDError on No). False when
// the user cancelled.
bool PrepareX601Send(const X601SplitSource& source);
// Sends every item file with the account into lines; Send follows.
X601PassCounts SendX601ItemFiles(const X601SplitSource& source, const std::string& accountName,
                                 const X601StopRequest& stop, std::vector<std::string>& lines);
std::string X601SendSummary(const X601PassCounts& counts);

// The item files marked to print, asking about missing ones; empty (and
// go false) when the user stopped.
std::vector<std::string> X601FilesToPrint(const X601SplitSource& source, bool& go);

// The three lines a stopped pass ends with.
void AddX601StopLines(std::vector<std::string>& lines);

}  // namespace vyr
