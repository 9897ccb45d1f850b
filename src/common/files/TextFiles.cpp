/*
 * Moves text between files, lists of lines and encodings. Loading reads the whole file and splits
 * it, and saving joins the lines and writes them atomically. The two UTF-8 conversions run each
 * line through the codec between a load and a save. SaveStringsWithPrompt adds the user to the
 * save: when it fails, it offers another name and tries once more.
 */
#include "common/files/TextFiles.h"

#include <charconv>
#include <filesystem>

#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/files/FileHelpers.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// A decimal number with an optional sign, as the reference's digits read.
bool ReadDecimal(std::string_view text, long long& value) {
  if (text.empty()) return false;
  // from_chars accepts a minus sign but no plus, so a plus is stepped over here.
  std::size_t start = text[0] == '+' ? 1 : 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  // The number must fill the whole text: "12a" is refused although its first digits can be read.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair, which would otherwise add an empty line. A lone CR or LF
    // still ends a line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Takes a last line that has no line end. After a final line end start equals the size, so no
  // empty line is added.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// The last line gets its CR LF too, so SplitTextLines gives back the same list as long as no line
// contains a CR or LF itself. An empty list gives an empty text.
std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool LoadTextLines(const std::string& fileName, std::vector<std::string>& lines) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  // Assigned only after a successful read, so a failure leaves the caller's list as it was.
  lines = SplitTextLines(bytes);
  return true;
}

bool SaveTextLines(const std::vector<std::string>& lines, const std::string& fileName, std::string& error) {
  const AtomicWriteResult result = WriteFileAtomically(fileName, JoinTextLines(lines));
  error = result.Error;
  return result.Ok;
}

std::string WideToAnsi(std::u16string_view wideText) { return Utf16ToBig5(wideText); }

// Handles numeric references only; a named one such as "&amp;" stays as it is. Each round replaces
// the first reference found and searches again from the start of the text.
std::string DecodeHTMLEntities(std::string_view text) {
  std::string result(text);
  while (true) {
    const std::size_t head = result.find("&#");
    if (head == std::string::npos) break;
    const std::size_t tail = result.find(';', head + 2);
    // Without a closing semicolon there is no complete reference left, and the rest of the text
    // stays unchanged.
    if (tail == std::string::npos) break;
    long long number = 0;
    std::string character;
    // "&#65;" becomes "A". When the number is zero or cannot be read as decimal, character stays
    // empty and the reference disappears: "A&#x41;B" becomes "AB".
    if (ReadDecimal(std::string_view(result).substr(head + 2, tail - head - 2), number) && number != 0) {
      character = WideToAnsi(std::u16string(1, static_cast<char16_t>(number & 0xFFFF)));
    }
    result.replace(head, tail - head + 1, character);
  }
  return result;
}

bool ConvertFileToUTF8(const std::string& sourceFile, const std::string& targetFile) {
  if (!LocalFileExists(sourceFile)) return false;
  std::vector<std::string> lines;
  std::string error;
  if (LoadTextLines(sourceFile, lines)) {
    for (std::string& line : lines) line = Big5ToUtf8(line);
    if (SaveTextLines(lines, targetFile, error)) return LocalFileExists(targetFile);
  } else {
    // A failed save has its text from SaveTextLines, and a failed read gets one here, so both end
    // in the same message box.
    error = "Cannot read " + sourceFile;
  }
  ShowMessageBox("將檔案轉成 UFT-8 時發生錯誤 !\r\n"_b5 + error, mtError, mbOK);
  return false;
}

bool ConvertFileFromUTF8(const std::string& sourceFile, const std::string& targetFile) {
  std::vector<std::string> lines;
  // A source that is missing or cannot be read gives false without a message; only the save below
  // speaks to the user.
  if (!LocalFileExists(sourceFile) || !LoadTextLines(sourceFile, lines)) return false;
  for (std::string& line : lines) line = Utf8ToBig5(line);
  // True also when the user saved under another name, so it does not prove that targetFile was
  // written.
  return SaveStringsWithPrompt(lines, targetFile);
}

// savedAs may be null. It receives the name that was really written, and keeps its old value when
// the function returns false.
bool SaveStringsWithPrompt(const std::vector<std::string>& lines, const std::string& fileName,
                           std::string* savedAs) {
  std::string error;
  if (SaveTextLines(lines, fileName, error)) {
    if (savedAs) *savedAs = fileName;
    return true;
  }

  std::string text = "[" + fileName + "]\r\n";
  // For a read-only file the box asks the user to change the attribute and leaves out the error
  // text of the save.
  if (IsReadOnlyFile(fileName)) {
    text += "這個檔案的屬性是 [唯讀]，\r\n請改成非唯讀才可存檔。\r\n\r\n"_b5;
  } else {
    text += "存檔沒有成功 !\r\n\r\n"_b5 + error;
  }
  text += "要 [另存新檔] 請按 [是] 鈕，\r\n要 [放棄存檔] 請按 [取消] 鈕。"_b5;
  if (ShowMessageBox(text, mtWarning, mbYes | mbCancel) != mrYes) return false;

  const std::filesystem::path path = ToFsPath(fileName);
  SaveDialogRequest request;
  // The dialog opens in the folder of the failed save with the same file name filled in, so the
  // user can change just one of them.
  request.InitialFolder = AddPathBackslash(FromFsPath(path.parent_path()));
  request.FileName = FromFsPath(path.filename());
  const std::string chosen = ShowSaveDialog(request);
  // An empty name means that no file was chosen, and the save is given up without a further
  // message.
  if (chosen.empty()) return false;
  // The second and last try: another failure ends in a plain message, not in a new prompt.
  if (SaveTextLines(lines, chosen, error)) {
    if (savedAs) *savedAs = chosen;
    return true;
  }
  ShowMessageBox("[" + chosen + "]\r\n" + "再次存檔，還是沒有成功 !\r\n"_b5 + error, mtWarning, mbOK);
  return false;
}

}  // namespace vyr
