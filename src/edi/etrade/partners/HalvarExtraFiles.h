// The extra files of a Halvar proposal: the invoice, bill of lading,
// packing list, letter of credit and permit PDFs the user names, copied
// beside the proposal and remembered in header field 21621 ("INV:<path>"
// a line) for the next send.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vyr {

inline constexpr int kHalvarDocumentsField = 21621;

// The documents in the order of the form's boxes.
inline constexpr std::array<const char*, 5> kHalvarDocumentCodes = {"INV", "BL", "PKL", "LC", "IL"};

// The remembered path of each document (empty where none), by the order of
// kHalvarDocumentCodes.
std::array<std::string, 5> LoadHalvarDocumentNumbers(const std::string& workFolder);

struct HalvarCopyResult {
  // The copies made ("<proposal>-INV.pdf" ...), in box order.
  std::vector<std::string> Copies;
  // True when every named document was copied.
  bool AllCopied = true;
  // False when the data file could not be saved (the save said why): the
  // documents are then not remembered for the next send.
  bool Saved = true;
};

// Copies each named document (missing files, files other than PDF and
// failed copies each warned of through the message box with the file's
// name) into the proposal file's folder as the proposal's name, "-", the
// code and ".pdf"; then rewrites field 21621 with the documents copied
// (also after a failure) and saves the work data into the data file.
HalvarCopyResult CopyHalvarExtraFiles(const std::string& workFolder, const std::string& proposalFile,
                                      const std::array<std::string, 5>& chosen);

}  // namespace vyr
