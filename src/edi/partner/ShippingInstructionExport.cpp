/*
 * Turns the open data file into a 95A or an EDI 304 file. Each layout is a constant record that
 * steers one common runner: it opens the conversion tables, looks up the transfer account when
 * sending is asked for, fills in folder, backup and partner, generates the file and closes the
 * tables. Findings collect in the result's Messages for the caller to show; only the headless
 * export shows them itself. The EDI 304 choices are stored under keys built from the layout's
 * option stem.
 */
#include "edi/partner/ShippingInstructionExport.h"

#include <array>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/etrade/AccountPasswords.h"
#include "edi/partner/EDIGenerator.h"
#include "edi/partner/WQEDIExport.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The carrier code of the data file that picks the Ruvo layout.
constexpr int kCarrierCodeField = 11544;

// "尚未建立 " + name + " 的對應資料庫！": the 95A message names the layout, the
// 304 one the message, whichever variant ran.
std::string MissingTableText(const std::string& name) { return "尚未建立 "_b5 + name + " 的對應資料庫！"_b5; }

// A missing or blank key gives the fallback; other text counts as true only when it is exactly
// "Yes", so "yes" or "1" reads as false even where the fallback is true.
bool YesSetting(const std::string& key, bool fallback) {
  const std::string value = Trim(ReadSystemINI("System", key));
  if (value.empty()) return fallback;
  return value == "Yes";
}

}  // namespace

// Van and OptionStem stay empty because this layout is run with send false and without stored
// choices, so no account is looked up and no option key is built from them.
const ShippingInstructionKind& SI95AKind() {
  static const ShippingInstructionKind kind{"SI_95A",      "SI95APath", "", "", "", "編輯 EDI 95A 轉換表"_b5,
                                            "EDI95ABackup"};
  return kind;
}

const ShippingInstructionKind& EDI304Kind(int variant) {
  // The Ruvo and Pemrak accounts share the letters the account form gives
  // those lines ("O" and "M"); Taveno is "G".
  static const std::array<ShippingInstructionKind, 3> kinds = {
      ShippingInstructionKind{"EDI304", "EDI304Path", "WQ304", "G", "WQ304", "編輯 EDI304 轉換表"_b5,
                              "EDI304Backup"},
      ShippingInstructionKind{"EDI304Ruvo", "EDI304RuvoPath", "Ruvo", "O", "Ruvo304",
                              "編輯 EDI304Ruvo 轉換表"_b5, "EDI304Backup"},
      ShippingInstructionKind{"EDI304Pemrak", "EDI304PemrakPath", "Pemrak", "M", "Pemrak304",
                              "編輯 EDI304Pemrak 轉換表"_b5, "EDI304Backup"}};
  // The range is tested before the cast, since a negative variant would turn into a huge index; -1
  // and 3 both give entry 0.
  return kinds[variant >= 0 && variant < 3 ? static_cast<std::size_t>(variant) : 0];
}

// Gives only 0 or 1; variant 2 is never derived from the data file and has to be picked by the
// caller.
int EDI304VariantOfOpenFile() { return Trim(ReadWorkEntryField(kCarrierCodeField)) == "RUVU" ? 1 : 0; }

std::string ReadShippingInstructionFolder(const ShippingInstructionKind& kind) {
  const std::string folder = Trim(ReadSystemINI("System", kind.FolderKey));
  return folder.empty() ? UserFilesFolder() + kind.Table : folder;
}

EDI304Options ReadEDI304Options(const ShippingInstructionKind& kind) {
  // The fallbacks repeat the member defaults of EDI304Options, so a stem that was never saved
  // gives the same choices as a fresh record.
  EDI304Options options;
  options.EnglishOnly = YesSetting(kind.OptionStem + "EngOnly", false);
  options.UpperCase = YesSetting(kind.OptionStem + "Uppercase", true);
  options.Send = YesSetting(kind.OptionStem + "SendToFTP", false);
  return options;
}

void SaveEDI304Options(const ShippingInstructionKind& kind, const EDI304Options& options) {
  WriteSystemINIBool("System", kind.OptionStem + "EngOnly", options.EnglishOnly);
  WriteSystemINIBool("System", kind.OptionStem + "Uppercase", options.UpperCase);
  WriteSystemINIBool("System", kind.OptionStem + "SendToFTP", options.Send);
}

bool FindShippingLineAccount(const std::string& van, std::string& accountText) {
  try {
    if (!FindDatabase("")->TableExists("XFTPID")) return false;
    Query rows;
    rows.SetSQL("Select * From `XFTPID` Where `VAN` = :VAN");
    rows.ParamByName("VAN").SetAsString(van);
    rows.SetRequestLive(true);
    rows.Open();
    // The query sets no order, so the first matching row is the one the database delivers first.
    // accountText is written only when a row matches.
    for (rows.First(); !rows.Eof(); rows.Next()) {
      if (Trim(rows.FieldByName("TX").AsString()) != "T") continue;
      const auto text = [&](const char* column) { return Trim(rows.FieldByName(column).AsString()); };
      accountText = text("Host") + ";" + text("LoginID") + ";" + ReadAccountPassword(rows) + ";" +
                    text("Port") + ";" + text("Note");
      return true;
    }
  } catch (const DbError&) {
    // An unreadable table has no account to offer.
  }
  // Reached for no matching row and for a database error alike, so the caller reports both as a
  // missing account.
  return false;
}

// The radio order is not the code order: 0 gives 2, 1 gives 0, 2 gives 1, and a choice outside
// these gives 2, the original.
int MessageFunctionOfChoice(int choice) {
  // The generator's codes: 2 original ("9"), 0 replacement ("5"), 1 cancellation ("1").
  return choice == 1 ? 0 : choice == 2 ? 1 : 2;
}

namespace {

ShippingInstructionResult RunShippingInstruction(const ShippingInstructionKind& kind, const std::string& name,
                                                 EDIGenerateOptions options, bool send,
                                                 bool* opened = nullptr) {
  ShippingInstructionResult result;
  const bool open = OpenEDIExportTables(result.Messages, kind.Table);
  if (opened) *opened = open;
  if (!open) {
    result.Messages.push_back(MissingTableText(name));
    CloseEDIExportTables();
    return result;
  }
  // Done before generating because the account travels in the options; a miss leaves
  // TransferAccount as it came.
  if (send && !FindShippingLineAccount(kind.Van, options.TransferAccount))
    result.Messages.push_back("找不到 FTP 帳號！"_b5);
  options.OutputFolder = ReadShippingInstructionFolder(kind);
  options.KeepBackup = Global.Settings.On(kind.BackupKey);
  options.Partner = kind.Partner;
  result.File = GenerateEDIByTable(result.Messages, options);
  CloseEDIExportTables();
  return result;
}

}  // namespace

ShippingInstructionResult ExportSI95A(int messageFunction, bool upperCase, TDateTime moment) {
  EDIGenerateOptions options;
  options.TimeStamp = WQEDITimeStamp(moment);
  options.Moment = moment;
  options.MessageFunction = messageFunction;
  options.UpperCase = upperCase;
  return RunShippingInstruction(SI95AKind(), "SI 95A", options, false);
}

void ExportSI95AHeadless() {
  const ShippingInstructionResult result = ExportSI95A(MessageFunctionOfChoice(0), true, Now());
  if (result.Messages.empty()) return;
  std::string text;
  for (const std::string& line : result.Messages) text += (text.empty() ? "" : "\r\n") + line;
  ShowMessageBox(LocalizeWording(text), mtWarning, mbOK);
}

ShippingInstructionResult ExportEDI304(int variant, int messageFunction, const EDI304Options& choice,
                                       TDateTime moment) {
  const ShippingInstructionKind& kind = EDI304Kind(variant);
  EDIGenerateOptions options;
  options.TimeStamp = WQEDITimeStamp(moment);
  options.Moment = moment;
  options.MessageFunction = messageFunction;
  options.UpperCase = choice.UpperCase;
  options.ChineseAllowed = !choice.EnglishOnly;
  bool opened = false;
  // The opening is reported apart from Messages, because messages can also come from the account
  // lookup or the generator, and then the choices are still saved.
  ShippingInstructionResult result = RunShippingInstruction(kind, "EDI304", options, choice.Send, &opened);
  // Nothing is remembered when the layout could not be opened.
  if (opened) SaveEDI304Options(kind, choice);
  return result;
}

}  // namespace vyr
