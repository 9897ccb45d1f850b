// Text files as lists of lines: loading and saving them (atomically), saving
// with a way out when the file cannot be written, conversion to and from
// UTF-8, and decoding of numeric character references. Lines are Big5 unless
// a routine says otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

// The lines of a text: broken at CR LF, LF or a lone CR; a final line break
// adds no empty line.
std::vector<std::string> SplitTextLines(std::string_view text);
// Every line followed by CR LF, as a saved text list is written.
std::string JoinTextLines(const std::vector<std::string>& lines);

// False when the file cannot be read.
bool LoadTextLines(const std::string& fileName, std::vector<std::string>& lines);
// Writes the lines through a temporary file; false with the reason in error.
bool SaveTextLines(const std::vector<std::string>& lines, const std::string& fileName, std::string& error);

// A wide (UTF-16) text in the program's code page (Big5).
std::string WideToAnsi(std::u16string_view wideText);

// Numeric character references ("&#65;") become their characters; a
// reference to 0 or one that does not read as a decimal number is removed.
// An "&#" without a ";" after it stays as it is.
std::string DecodeHTMLEntities(std::string_view text);

// Writes the lines of a Big5 text file as UTF-8 into targetFile; true when the
// target exists afterwards. A missing source gives false quietly; any other
// failure is shown as an error and gives false.
bool ConvertFileToUTF8(const std::string& sourceFile, const std::string& targetFile);
// Writes the lines of a UTF-8 text file in Big5 through SaveStringsWithPrompt;
// false when the source is missing or the lines were not saved.
bool ConvertFileFromUTF8(const std::string& sourceFile, const std::string& targetFile);

// Saves the lines; when that fails, tells why (a read-only file, or the
// system's reason) and offers to save under another name (Yes) or to give up
// (Cancel). True when the lines were saved somewhere; savedAs (when given)
// gets the file they went to.
bool SaveStringsWithPrompt(const std::vector<std::string>& lines, const std::string& fileName,
                           std::string* savedAs = nullptr);

}  // namespace vyr
