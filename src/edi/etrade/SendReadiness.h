// What the trade-facilitation sender can tell before a send starts: which
// kinds the logic check could not look at because their checks are not
// provided, and whether the template a message is written from is there.
#pragma once

#include <string>
#include <vector>

#include "edi/etrade/MessageDispatch.h"

namespace vyr {

// True when the per-kind logic checks are provided; until then a kind check
// passes without looking at the data file.
bool KindChecksProvided();

// What stops a message before its send: the DTX folder not set, or the
// message's template (as the send would pick it for the mode its check
// chose) missing from it. Problem is empty when the send can start, and for
// the formats written without a template.
struct TemplateProblem {
  std::string Problem;  // names the folder or the template file
  std::string Remedy;   // where templates come from and where their folder is set
};
TemplateProblem FindTemplateProblem(const SendRun& run, const std::string& message, const std::string& mode);
// The problem as memo lines: an error line and the remedy under it.
void AddTemplateProblem(CheckMemo& memo, const TemplateProblem& problem);

// Closes a logic check in the memo: "沒有發現錯誤。" between two rules when
// it found nothing and every kind was checked; otherwise, when some kinds
// could not be checked, the list of those kinds, so that a clean memo never
// passes for a checked one.
void AddCheckClosing(CheckMemo& memo, const std::vector<std::string>& uncheckedKinds);

}  // namespace vyr
