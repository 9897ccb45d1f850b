// The check of a certificate-of-origin application (X101): every key of the
// message is checked by its field-map row, then the rules that hang on the
// kind of certificate, the kind of application and the relations between
// fields add their findings to the memo.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vyr {

class CheckMemo;
class FieldMapCheck;

struct X101CheckOptions {
  // From 29 February 2012 on: the name and address pairs need only one of
  // the two, and an exchanged certificate is asked whether it keeps its
  // number.
  bool FR16 = false;
  // From 1 January 2011 (ECFA) and from 1 May 2008: the template folders.
  bool ECFA = false;
  bool FR05 = false;
  // The folders of settings eTradeDTXPath (the message templates) and
  // eTradeDataPath (its Backup folder keeps the messages sent), and the
  // database of the send log.
  std::string DTXFolder;
  std::string DataFolder;
  std::string SendLogDatabase;
  // The trade-facilitation sender's own reading of the rules: an ECFA
  // application after release is only warned, the exporter's commission is
  // not checked, the remarks are shown as one text and a declaration that
  // names another data file's number shows the last number listed.
  bool TradeSender = false;
};

// Runs the rules over the open data file through the check's opened X101
// field map; true when no error was found. For the re-issue of a lost
// certificate whose first application has exactly one message in the backup
// folder, backupFile (when given) receives that file's path, against which
// the send compares the new message; else it is emptied.
bool CheckX101Rules(FieldMapCheck& check, CheckMemo& memo, const X101CheckOptions& options,
                    std::string* backupFile = nullptr);

// The numbers of errors and warnings among the lines of a memo.
void CountMemoFindings(const std::vector<std::string>& lines, int& errors, int& warnings);
// True when no error line follows the first lines of the memo: a sender
// that checks several kinds into one memo asks about one kind's lines.
bool NoErrorsSince(const CheckMemo& memo, std::size_t first);

}  // namespace vyr
