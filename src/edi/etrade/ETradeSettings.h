// The settings of the trade-facilitation sender (section System of VYR.INI):
// folders, the VAN and its send and receive modes, the partner formats; the
// purge of old transfer files, the defaults of a new VAN account and the
// column a partner format adds to the company tables.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

struct ETradeSettings {
  std::string VANID;  // "1" TradeVan, "2" UVC
  std::string DataPath, DTXPath, ASKPath, JUVCPath;
  bool TVSendMode = false, UVCSendMode = false;
  bool TVReceiveMode = false, UVCReceiveMode = false;
  bool TVByVYR = false, UVCByVYR = false;
  bool EditBeforeSent = false;
  bool DoSeaCargo = false, DoSVTPolicy = false, DoKOVAPolicy = false, DoHVMRPolicy = false;
  bool SeaCargoByVYR = false;
  std::string XSEADataPath, XSEAASKPath;
  int HVMRMode = 0;
  // The receiver id of the Mirtan master-data documents (8 digits), given
  // by the insurer to the installation; empty until it is set.
  std::string KOVAReceiverID;
  // The namespaces of the Halvar requests: the VAN's for the application
  // document, the insurer's API for the SOAP requests; empty until set.
  std::string HVMRTargetNamespace, HVMRApiNamespace;

  // The send mode of the chosen VAN: the message is handed over at once.
  bool SendMode() const { return VANID == "2" ? UVCSendMode : TVSendMode; }
  bool PartnerFormats() const { return DoSeaCargo || DoSVTPolicy || DoKOVAPolicy || DoHVMRPolicy; }
};

ETradeSettings LoadETradeSettings();
// Writes every key ("Yes"/"No" for switches); the JUVC folder only when UVC
// is chosen. False when the settings file could not be written.
bool SaveETradeSettings(const ETradeSettings& settings);

// The first folder that is not valid, as the message the form shows (its
// label + "不可為空白 !" or "不存在 !"), or empty when all are valid. A folder
// is valid when it is set and exists, or is the maker's name "Morvek". The
// partner hand-over folders count only when a partner format is on and not
// uploaded by the program; the JUVC folder only for UVC without the own
// client. field names the edit at fault.
std::string CheckSettingsFolders(const ETradeSettings& settings, std::string& field);

// The day up to which old transfer files are purged: the last day of the
// month before the month three months back (December gives 31 August).
TDateTime DefaultPurgeDate(TDateTime today);

// One folder and name pattern of files to purge.
struct PurgePattern {
  std::string Folder;
  std::string Pattern;
};
std::vector<PurgePattern> PurgePatterns(const ETradeSettings& settings, const std::string& van);

// Deletes the files (never folders) that match a pattern and whose date is
// on or before the day; the number deleted.
int PurgeTransferFiles(const std::vector<PurgePattern>& patterns, TDateTime lastDay);

// Host, port and message group a new account of the VAN starts with.
struct VanAccountDefaults {
  std::string Host, Port, XMode;
};
VanAccountDefaults NewVanAccountDefaults(const std::string& van);

// Adds a text column of the width to the table of the main database unless
// it has it; false with the message when the table cannot be read or
// changed.
bool AddOneFieldToTable(const std::string& table, const std::string& column, int width, std::string& error);

// The customer search: lines are a code padded to codeWidth, a blank and the
// name. The index of the first line after the line `after` (-1: from the
// top) that holds the text (upper-cased; partial: anywhere, else at the start
// of the line or of the name), wrapping once to the top; -1 when none.
int SearchCustomerLines(const std::vector<std::string>& lines, int codeWidth, const std::string& text,
                        bool partial, int after);

// Fills Customer (header code EY93) and APUnit (key X101010) of the send-log
// rows sent on or after the start date that lack them, from their data files
// read into workFolder; only the columns the log has are filled, rows whose
// data file is gone or whose customer is "未定" are left. stop is asked
// before each row. The number of rows filled; -1 with the message in error
// when the date cannot be read.
int FillLogCustomers(const std::string& startDate, const std::string& workFolder,
                     const std::function<bool(int done, int total, const std::string& file)>& stop,
                     std::string& error);

}  // namespace vyr
