// The scan of the customs EDI programs' reply folders: the "InHouse"
// folder of every configured EDI program folder, and in it the reply files
// ("*.BM?", then "*.EDI").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "edi/flat/replies/ReplyReadReport.h"

namespace vyr {

// Reads one reply file (ReadReleaseReplies, ReadDutyNoticeReplies).
using ReplyFileReader = std::function<int(const std::string& replyFile, ReplyReadReport& report)>;
// Called after each file, so that a form can let its window breathe; false
// stops the scan.
using ReplyFileProgress = std::function<bool(const std::string& replyFile)>;

// The "InHouse" folders that exist below the EDI program folders (the
// settings' or, with EDIUseCompanyEDI, the companies'), in their order. A
// folder not found as written is looked for in its parent in any capitals.
std::vector<std::string> ReplyInHouseFolders();
// What a reader says before it reads: empty when an InHouse folder is there;
// else that no EDI folder is set or that none of them has an InHouse
// folder, where replies are read from and where the folders are set.
std::string ReplyFoldersNotice();
// What a reader says of the notices whose declaration number no registry
// row holds: the numbers, why the registry lacks them (the file manager was
// off while they were typed) and the way on.
std::string UnmatchedRepliesNotice(const std::vector<std::string>& declNos);
// The reply files of a folder: "*.BM?" then "*.EDI", any capitals, each
// group by name; folders are passed over.
std::vector<std::string> ReplyFilesOf(const std::string& folder);

// Runs the reader on every reply file of every InHouse folder; returns the
// total the reader returned. Files are never moved or renamed.
int ReadReplyFolders(const ReplyFileReader& reader, ReplyReadReport& report,
                     const ReplyFileProgress& afterFile = {});

}  // namespace vyr
