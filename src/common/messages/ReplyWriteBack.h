// Writing the values a reply brings (customs, single window, trade
// facilitation) into the header fields of the data file it belongs to:
// through a scratch work folder into which the file is unpacked and from
// which it is saved back, or, when the file is open in the editors, into its
// open tables, after which the whole open file is saved. Before a value is
// written the declaration or message number the reply names is compared
// with the file's, so that a reply never lands in a file whose number was
// changed in the meantime.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// Called when a reply's number differs from the one stored in the data file
// (folder, name, stored number, expected number); it does nothing unless an
// installation sets it.
using ReplyNumberChangedHook =
    std::function<void(const std::string& folder, const std::string& name, const std::string& storedNo,
                       const std::string& expectedNo)>;
void SetReplyNumberChangedHook(ReplyNumberChangedHook hook);

// Writes header field fieldNo (and fieldNo2 unless 0) of <folder><name>.DBD,
// unless the file already holds the value or its declaration number is set
// and differs from expectedNo (empty: no check). A file on disk is written
// header-only; the file open in the editors gets the values in its tables
// and is saved whole. Nothing is shown; the writer logs its own failures.
void SaveDataToVYRDBD(int fieldNo, const std::string& folder, const std::string& name,
                      const std::string& expectedNo, const std::string& value, bool replySave,
                      bool noConditionExports, int fieldNo2 = 0, const std::string& value2 = {});

// Prepares <folder><name>.DBD for the values of a reply: workPath receives
// the work database to write the header fields into (WriteEntryFieldIn): the
// work data folder for the file open in the editors (no number check), else
// a scratch folder; it stays empty when nothing may be written (no such
// file, the number in fieldNo differs from expectedNo, the file could not be
// read).
void OpenDBDFilePath(int fieldNo, const std::string& expectedNo, const std::string& folder,
                     const std::string& name, std::string& workPath);

// Ends what OpenDBDFilePath began (also when workPath is empty): saves the
// work database into the file (the open file whole, with the user's edits in
// its tables). Empties workPath. False when the file could not be saved.
bool CloseDBDFilePath(std::string& workPath, const std::string& folder, const std::string& name,
                      bool replySave, bool noConditionExports);

}  // namespace vyr
