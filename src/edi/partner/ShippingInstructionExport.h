// The shipping instructions a shipping line receives from the open data
// file: the 95A file and the EDI 304 file in three line variants, each laid
// out by its conversion table through the table-driven generator, with the
// variant's folder, options and transfer account kept in the settings and
// in XFTPID.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// One layout of a shipping instruction.
struct ShippingInstructionKind {
  std::string Table;        // the conversion table
  std::string FolderKey;    // section System; empty folder: program folder + Table
  std::string Partner;      // the format code the generator is given
  std::string Van;          // the one-letter VAN code of the account in XFTPID
  std::string OptionStem;   // "WQ304": WQ304EngOnly, WQ304Uppercase, WQ304SendToFTP
  std::string EditorTitle;  // Big5
  std::string BackupKey;    // the start-up switch asking for a backup copy
};

// The 95A layout (table SI_95A).
const ShippingInstructionKind& SI95AKind();
// The EDI 304 variants: 0 Taveno, 1 Ruvo, 2 Pemrak; others give Taveno.
const ShippingInstructionKind& EDI304Kind(int variant);
// The variant of the open data file: 1 (Ruvo) when header field 11544, the
// carrier code, is "RUVU", else 0.
int EDI304VariantOfOpenFile();

// The output folder of a layout.
std::string ReadShippingInstructionFolder(const ShippingInstructionKind& kind);

// The three check boxes of an EDI 304 variant.
struct EDI304Options {
  bool EnglishOnly = false;
  bool UpperCase = true;
  bool Send = false;
};
EDI304Options ReadEDI304Options(const ShippingInstructionKind& kind);
void SaveEDI304Options(const ShippingInstructionKind& kind, const EDI304Options& options);

// The transfer account of the VAN code: the first XFTPID row of that code
// whose TX is "T", as "host;login;password;port;note"; false when none.
bool FindShippingLineAccount(const std::string& van, std::string& accountText);

// "原始", "替代", "取消" (the radio items 0 to 2) as the generator's message function.
int MessageFunctionOfChoice(int choice);

struct ShippingInstructionResult {
  std::vector<std::string> Messages;  // none: the file was written (and sent)
  std::string File;
};

// The 95A file of the open data file into the layout's folder.
ShippingInstructionResult ExportSI95A(int messageFunction, bool upperCase, TDateTime moment);
// The 95A export of the automation command line: the window's defaults
// (original message, upper case), now; findings are shown through the
// message box, one message for all.
void ExportSI95AHeadless();
// The EDI 304 file of the variant; with options.Send the account of the
// variant is looked up first and its absence ("找不到 FTP 帳號！") writes no
// file. The options are saved once the conversion table opened.
ShippingInstructionResult ExportEDI304(int variant, int messageFunction, const EDI304Options& options,
                                       TDateTime moment);

}  // namespace vyr
