// Peeking at an existing data file without reading it: its signature, and
// its declaration number for the save's guard against writing one
// declaration into another declaration's file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vyr::datasave {

// The signature string at the start of the file; empty when the file cannot
// be opened or is too short.
std::string ReadDataFileSignature(const std::string& path);

// Walks the header rows of the data file at path without reading the rest:
// visit gets each entry number and text and returns false to stop. Only Big5
// data files ("MORVEKDATA") of a version this program reads are walked; false
// when the file is no such file or ends inside its header rows.
using HeaderVisitor = std::function<bool(std::int32_t entryNo, const std::string& text)>;
bool WalkDataFileHeader(const std::string& path, const HeaderVisitor& visit);

// Reads the header rows of the data file at path and leaves the number of
// the declaration-number entry of the loaded master form in
// Global.PeekedDeclNo (empty when the file has no such row). True when the
// header rows could be read; only Big5 data files of a version this program
// reads are peeked.
bool PeekDBDDeclNo(const std::string& path);

// The number as the peek keeps it: no line gives an empty number, one line
// that line (empty when it is an input mask "^_"), several lines the second;
// blanks removed, and a 12-character number gets two blanks after its first
// two characters.
std::string PeekedNumberOf(const std::string& text);

}  // namespace vyr::datasave
