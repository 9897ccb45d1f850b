// What a reading of reply files stored and what it could not: the forms
// that run the readers show the messages.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct ReplyReadReport {
  int Stored = 0;  // notices stored (header rows written and found again)
  int Failed = 0;  // notices whose header row could not be stored
  // Big5 texts, one per failure, for the user.
  std::vector<std::string> Messages;
  // Declaration numbers of notices that found no registry row, each once:
  // their data files did not learn the release.
  std::vector<std::string> Unmatched;

  void Fail(std::string message) {
    ++Failed;
    Messages.push_back(std::move(message));
  }
};

}  // namespace vyr
