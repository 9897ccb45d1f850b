// The compound-file container of an .XLS workbook, checked before the BIFF
// library reads it: the library takes the name length of every directory
// entry on trust and reads that many bytes from a 64-byte name, so a damaged
// or hostile workbook would make it read far past the entry.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// True when the bytes are a compound file whose directory can be followed
// through its allocation table (every sector inside the file, no sector
// twice) and whose every directory entry has a name of at most 64 bytes.
bool XlsDirectoryIsSound(std::string_view bytes);

// The same for the file at path (Big5); false when it cannot be read.
bool XlsFileDirectoryIsSound(const std::string& path);

// The BIFF records of a sound compound file: its "Workbook" (or "Book")
// stream, also one kept in the mini stream; empty when there is none.
std::string XlsWorkbookStream(std::string_view bytes);

}  // namespace vyr
