// The check of a certificate-of-origin application (X101): every key of the
// message is checked by its field-map row, then the rules that hang on the
// kind of certificate, the kind of application and the relations between
// fields add their findings to the memo.
#pragma once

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
};

// Runs the rules over the open data file through the check's opened X101
// field map; true when no error was found.
bool CheckX101Rules(FieldMapCheck& check, CheckMemo& memo, const X101CheckOptions& options);

// The numbers of errors and warnings among the lines of a memo.
void CountMemoFindings(const std::vector<std::string>& lines, int& errors, int& warnings);

}  // namespace vyr
