// The decisions of the environment settings dialog: what its controls show,
// the checks of OK, and storing the values into the program-wide state,
// section System of VYR.INI and VYRData.INI of the system database folder.
// The form edits an EnvironmentValues copy and hands it back here.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vyr {

// What decides which controls are shown and enabled.
struct EnvironmentContext {
  bool Administrator = false;  // the user table exists and the user is a supervisor
  bool AEOMode = false;
  bool PlugInMode = false;
  bool HasSpecifyBrokerBox = false;
  bool FileMgrEditAllowed = false;  // table FileMgr exists and the user has CanAgent
  bool RepSpecExists = false;
  bool SharedMode = false;  // the MySQL mode
  bool AirMode = false;
};
// The context of the running program. Plug-in mode: a plug-in folder is set.
EnvironmentContext CurrentEnvironmentContext();

// The printer ports, rates, models, fonts and sizes of the combo boxes.
const std::vector<std::string>& PrinterPortItems();   // "LPT1:" ... "COM3:"
const std::vector<int>& BaudRateItems();              // 9600, 4800, 2400, 1200
const std::vector<const char*>& PrinterModelItems();  // UTF-8
const std::vector<const char*>& WordFontNameItems();  // UTF-8
// The serial rate is asked only for a COM port (the fourth item on).
bool PortNeedsBaudRate(int portIndex);

// The controls' values as the dialog shows them; texts are Big5.
struct EnvironmentValues {
  std::map<std::string, bool> Boxes;  // by key, as the box shows it (opposite boxes inverted)
  std::string DisplayDefaultFont;
  std::string CheckBackupDay;
  std::string VYRDBDLogPath;
  std::string NearDeclDaysInt;
  std::string SpecifyBrokerBox;
  int FixedColNo = 0;  // 0: no radio button checked
  int PortIndex = -1;
  int BaudIndex = 0;
  int PrinterModelIndex = -1;
  std::array<std::string, 3> RealVAdjust, RealHAdjust;
  std::string SleepTime, WinVAdjust, WinHAdjust, FaxVAdjust, FaxHAdjust;
  std::string DatabasePath, VYRHostPath, UserImagePath, PlugInPath;
  std::string WordFontName, WordFontSize;
  std::string PDFCharSpacing, ExcelExport, PreviewSpec, VYRXMLExportPath, VYRTXTExportPath;
  std::vector<std::string> EDIPathLines, EDINameLines;
  bool HostPathEdited = false;
};

// The values at the dialog's opening that OK compares with.
struct EnvironmentOpening {
  bool SetDBDToReadOnly = false, FileMgrUseStatus = false, AutoGetIEDate = false, FileManager = false;
  bool EDIUseCompanyEDI = false, UsageAEOPassword = false;
  bool Uppercase = false;
  std::string DatabaseFolder;  // as shown
};

EnvironmentValues LoadEnvironmentValues(const EnvironmentContext& context);
EnvironmentOpening RememberEnvironmentOpening(const EnvironmentValues& shown);

// Whether a switch box is shown / may be changed in this context.
bool EnvironmentBoxVisible(const std::string& key, const EnvironmentContext& context);
bool EnvironmentBoxEnabled(const std::string& key, const EnvironmentContext& context);
// The EDI lists may be edited: administrator and company EDI folders off.
bool EDIListsEditable(const EnvironmentContext& context);

// The control a failed check of OK puts the focus on; empty when OK may go on.
struct EnvironmentCheck {
  bool Ok = true;
  std::string Control;
};
// Steps 1 to 4 of OK: folder checks, the host-folder question, the Excel
// definitions and the EDI folders. Messages go through ShowMessageBox.
EnvironmentCheck CheckEnvironmentValues(const EnvironmentValues& values, const EnvironmentOpening& opening,
                                        const EnvironmentContext& context);

// Leaving the database or host folder edit: a database folder other than
// the one shown at opening that does not exist is reported (the focus is
// not held).
void WarnMissingDatabaseFolder(const std::string& databaseFolder, const EnvironmentOpening& opening);

// Sets the main window's time-correction mark: while it is clear the next
// main command corrects the clock. Installed by the main window; the default
// does nothing.
using TimeCorrectionMarkHook = std::function<void(bool mark)>;
void InstallTimeCorrectionMarkHook(TimeCorrectionMarkHook hook);

// Steps 5 to 13 of OK: stores every value. Secrets never reach VYR.INI
// (WriteSettingValue).
void StoreEnvironmentValues(const EnvironmentValues& values, const EnvironmentOpening& opening,
                            const EnvironmentContext& context);

// Writes one key of section System: a secret key goes to the owner-only
// secret store, never into VYR.INI.
bool WriteSettingValue(const std::string& key, const std::string& value);

// Moves every secret still standing in section System of VYR.INI into the
// secret store, so that the settings viewer never shows one.
void MoveSecretsOutOfSystemINI();
// Opens VYR.INI in the text-file viewer ("編輯系統環境設定檔", help 1214),
// read-only for a user who is no supervisor; secrets are moved out before
// and after.
void ViewSystemINI(bool supervisor);

}  // namespace vyr
