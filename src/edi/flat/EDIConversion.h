// The customs flat EDI conversion of chosen declarations: each data file is
// unpacked into the Source work folder, written as the message's records
// (with or without the logic check), reported in a result memo and gathered
// into the message's EDI file; and the same check run over the data file open
// in the editors, for the check-result window. Also the EDI folders, the EDI
// file of a conversion and the start of the EDI sender program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "edi/flat/EDICheckContext.h"

namespace vyr {

// A message entry of the conversion form: the code in characters 1-6, the
// name in 7-50 and, from character 51, the EDI file the message writes.
struct MessageEntryParts {
  std::string LayoutCode;  // with "D" appended for the other sender
  std::string RuleCode;
  std::string OutputName;
};
MessageEntryParts SplitMessageEntry(const std::string& entry, bool otherSender);

// The entries of the EDI folder choice: in EDI box mode the box padded to 5
// characters and the company name, else the non-empty folders.
std::vector<std::string> EDIFolderChoices();
// The folder a choice names (ending with "/"): the program folder for a blank
// choice, in box mode the folder of the box in the choice's first four
// characters (the program folder when no company has it), else the choice.
std::string ResolveEDIFolder(const std::string& choice);
// The message's EDI file: the output name (in the folder unless it names a
// folder of its own), else the folder, the rule code and ".TXT".
std::string EDIFileOfConversion(const std::string& folder, const std::string& outputName,
                                const std::string& ruleCode);

// The sender program of a choice: in box mode the program of the box, else
// the first of the sender names that exists in the chosen folder. Empty when
// none exists; lastTried gets the path tried last.
std::string FindEDISenderProgram(const std::string& choice, std::string& lastTried);
// What a send without a sender program says: "找不到 EDI 資料夾及程式 !",
// the path tried last (when there was one), that the EDI file waits in the
// EDI folder for the EDI provider's sender, and the setting that names the
// sender's folder and program.
std::string MissingSenderText(const std::string& lastTried);
// Whether the conversion offers the logic check: one of the sender
// programs (in EDI box mode the companies' programs) is "EDISYS.EXE".
bool LogicCheckOffered();
// Starts the sender from its own folder without arguments and without
// waiting for it; says why when there is none. True when it started.
bool StartEDISender(const std::string& choice);

// The EDI file View shows: the folder of the choice, the message code of the
// entry (characters 1-6) and ".TXT".
std::string EDIViewFileName(const std::string& choice, const std::string& messageEntry);
// The largest EDI text shown in the program's own viewer.
inline constexpr std::size_t kLargestShownEDIText = 51200;
// A text too large for the viewer: the ruled lines go to a copy of the
// user's own and, when the user agrees, the desktop opener shows it (not
// waited for). True when it was started.
bool OpenLargeEDIText(const std::vector<std::string>& ruledLines);
// Deletes that copy when it is there (the form does it as it closes).
void RemoveLargeEDITextCopy();

// The lines that say the layout of a message is missing from EDIApp and how
// a supervisor imports its layout text, or, when the layout of the air
// message of the other switch position is in, that the switch [使用轉型空運
// EDI] is to be changed instead; empty when the layout has rows.
// Without a layout nothing can be checked or written, so the check and the
// conversion stop on these lines instead of reporting an empty success.
std::vector<std::string> MissingLayoutNotice(const std::string& layoutCode);

// A registry row chosen for conversion.
struct ConversionRow {
  std::string FilePath;  // ending with "/"
  std::string FileName;  // without ".DBD"
  std::string OPName;
};

// One press of a conversion button.
struct ConversionRequest {
  std::string MessageEntry;
  bool Check = false;
  bool Condensed = false;  // the condensed list (Statis) in place of the items
  std::string EDIFolderChoice;
  std::vector<ConversionRow> Rows;
};

class FlatConversionRun {
 public:
  // The check run of the check-result window: reset the check state and the
  // lists, check and convert the open data file, read the lists, end.
  void BeginCheckRun();
  void CheckOpenDataFile(const std::string& messageCode);
  void EndCheckRun();

  // Converts the chosen rows for the message of the request and writes the
  // EDI file(s); the memo gets the lines of the press. False when there was
  // no row (told to the user) or the user cancelled.
  bool ConvertSelectedFiles(const ConversionRequest& request);

  // The result prefix of a declaration after its records were written:
  // "  OK : " (the check lines emptied) or "錯誤 : " with the reasons, after
  // the checks of the whole declaration (bonded parties of D4 and D5, the
  // items' TWD FOB sum against the header's).
  std::string CheckWholeDeclaration(const std::string& messageCode, bool converted);
  // Moves the check lines into the memo and keeps only the newest copy of
  // the declaration just written among the EDI lines.
  void FlushDeclarationResult();

  EDICheckContext RuleCheckState;
  std::vector<std::string> EDIOutputLines;
  std::vector<std::string> Memo;
  // -1 until the append question was asked in a press, then its answer.
  int ConvertAnswer = -1;
  // Called when the memo got a line, for the form to show it.
  std::function<void()> MemoChanged;

 private:
  bool DoEDITransfer(const ConversionRequest& request, const std::string& layoutCode,
                     const std::string& outputName, const std::string& ruleCode);
  bool ConvertRow(const ConversionRequest& request, const ConversionRow& row, const std::string& layoutCode);
  bool WriteDataFolder(const std::string& layoutCode, const std::string& folder, const std::string& bodyTable,
                       const std::string& dataPath, bool check);
  void AddMemo(const std::string& line);
};

// Removes the earlier copy of a declaration from the EDI lines when the
// lines hold it twice: a block runs from its "T1" line to the next one; its
// number starts at character 14.
void DropEarlierDeclarationCopy(std::vector<std::string>& lines, const std::string& declNo);

}  // namespace vyr
