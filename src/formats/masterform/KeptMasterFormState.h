// The program-wide values that reading a second master form into a work
// folder overwrites, kept aside and put back.
#pragma once

#include <string>

namespace vyr {

// The globals that reading another master form changes (format dates, the
// rounding and tax switches), kept when made and put back when destroyed.
class KeptMasterFormState {
 public:
  KeptMasterFormState();
  ~KeptMasterFormState();
  KeptMasterFormState(const KeptMasterFormState&) = delete;
  KeptMasterFormState& operator=(const KeptMasterFormState&) = delete;
  // Puts the kept values back now (the destructor does it again).
  void Restore() const;

 private:
  std::string formatDate_, fileDate_, iv97_, iv98_;
  bool utf8_, threeDecimals_, taxFields_;
  char rounding_;
};

}  // namespace vyr
