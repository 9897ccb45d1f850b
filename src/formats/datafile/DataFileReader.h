// Reading a data file (.DBD) into a working set that MakeWorkTables has just
// built: its options go into the program-wide state, its field definitions
// are merged into CB22D (the master form's widths and captions win), its
// header fields fill Entry and its body values are fitted into the current
// body columns. DataName.SYS is left in the folder for the writer's check.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr::datafile {

// Reads the data file at path into the working set of folder; true when the
// whole file was read.
//
// headerOnly decodes only the options, the field definitions and the header
// fields; the bytes before and after the header fields go unchanged into the
// side files Header<name>.BIN and Footer<name>.BIN of the folder (name: the
// data file's name without extension), from which the content writer puts
// the file together again. createBodies builds the five body tables from the
// merged field definitions instead of extending the existing ones.
//
// A missing or unopenable file returns false silently. A file that is no data
// file, a multi-body file, a version newer than this program reads and a
// declined UTF-8 file show their own message and return false (the flags
// Global.MultiBodyFileRefused and Global.UnicodeFileDeclined tell them
// apart). Any later failure is logged in ReadWriteFile.Log (and shown), and
// the file is copied into the folder "異常資料檔" of the user's settings folder.
bool ReadDBDFile(const std::string& path, const std::string& folder, bool headerOnly, bool createBodies);

// The side files of header-only work for a data file of that base name.
std::string HeaderBinPath(const std::string& folder, const std::string& baseName);
std::string FooterBinPath(const std::string& folder, const std::string& baseName);

// "DataName.SYS"
extern const char* const kDataNameFile;

}  // namespace vyr::datafile
