// The formats of the export to outside databases: the header formats (codes
// of table JRWForm) and the item formats (JRWBody) with their settings from
// JRWBase.INI in the database folder, kept in Global; whether a format
// applies to the data file at hand; the settings of the EDI-to-database and
// data-file-to-file transfers; and small helpers of the export runs.
#pragma once

#include <string>
#include <vector>

#include "common/Global.h"

namespace vyr {

class DataSet;

using TExportDBaseEntry = GlobalState::TExportDBaseEntry;
using TExportDBaseBody = GlobalState::TExportDBaseBody;

// The settings file of the formats: JRWBase.INI in Global.DatabasePath.
std::string ExportDBaseINIPath();

// Fills Global.ExportDBaseEntries with one entry per code of JRWForm (code
// order) and their settings. Formats older than JRWBase.INI take the single
// format of section System of the system settings file. When the table
// cannot be read (after purging old query files and a second try) the
// export is switched off for the run and "開啟 JRWForm 失敗 !" is shown; in
// remote-desktop mode the array just stays empty.
void LoadExportDBaseEntries();
// The same for the item formats of JRWBody (nothing when the table does not
// exist; no second try).
void LoadExportDBaseBodies();
// Every format stored in section JRWForm (JRWBody) of JRWBase.INI, in the
// section's order, whether or not the table has rows of its code.
std::vector<TExportDBaseEntry> ReadExportDBaseEntrySettings();
std::vector<TExportDBaseBody> ReadExportDBaseBodySettings();
// Reads sections EDI2DBase and DBD2File of JRWBase.INI into Global; nothing
// changes without the file or for an empty section.
void LoadEDIToDBaseSettings();

// Make room for one more entry (the capacity grows by 5) and count it; the
// new entry has the defaults.
void GrowExportDBaseEntries();
void GrowExportDBaseBodies();
// Empties both arrays (at program exit).
void FreeExportDBaseFormats();
// Index of the format of that code (exact comparison); -1 when none.
int FindExportDBaseEntry(const std::string& code);
int FindExportDBaseBody(const std::string& code);

// True when an enabled format serves this operator ("全部": every one), the
// open data file's import/export type ("進口", "出口" or "全部") and this
// program ("All" or "VYR").
bool ExportFormatApplies(bool enabled, const std::string& loginUser, const std::string& exportIE,
                         const std::string& exportSYS);

// Deletes the files "_QS*.*" of the program folder dated at or before
// midnight of today less days.
void PurgeOldQSFiles(int days);

// How the containers of the header row EZ41 are loaded, by the kind digit
// (character 19) of each line: "CY" (1, 4), "CFS" (2, 3), "Part" (5, 6),
// "Over" when both yard and freight-station kinds occur; "CFS" when nothing
// is found.
std::string GetContainerLoadMode(DataSet& entry);

// first + second, without the first four bytes of second when they repeat
// the last four of first (a company name ending in the title's first two
// Chinese characters).
std::string JoinSkipOverlap(const std::string& first, const std::string& second);

}  // namespace vyr
