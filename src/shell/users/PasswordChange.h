// The decisions of the password-change dialog: whose password it changes,
// the checks of the three boxes, and storing the new password as a hash.
#pragma once

#include <string>

namespace vyr {

class PasswordChange {
 public:
  // What the dialog does after OK.
  enum class Outcome {
    RetypeNew,  // both new boxes emptied, focus on the new box
    RetypeOld,  // the old box emptied and focused
    StayOpen,
    Close,
  };

  // Showing: the account of userId, or of the logged-in user when it is
  // empty. An id that no row holds is reported and disables the dialog.
  void Prepare(const std::string& userId);

  const std::string& UserID() const { return userId_; }
  const std::string& Name() const { return name_; }
  bool Enabled() const { return enabled_; }
  // "  使用者：" and the name, to append to the caption; the two labels.
  std::string CaptionSuffix() const;
  std::string LoginIDText() const;
  std::string LoginUserText() const;
  // The two day labels under the AEO password rules (else empty).
  const std::string& DaysText1() const { return days1_; }
  const std::string& DaysText2() const { return days2_; }

  // Leaving the boxes: false when the text is refused (the message shown);
  // the box is then emptied and keeps the focus. An empty old box is not
  // compared.
  bool CheckOldPassword(const std::string& typed) const;
  bool CheckNewPassword(const std::string& typed) const;
  bool CheckConfirmation(const std::string& newPassword, const std::string& confirmation) const;

  // OK: checks the old password against the account, then stores the new
  // one.
  Outcome Apply(const std::string& oldPassword, const std::string& newPassword,
                const std::string& confirmation);

 private:
  bool StoreByQuery(const std::string& hash, std::string& error) const;

  std::string userId_;
  std::string name_;
  std::string stored_;  // the account's stored credential
  std::string days1_, days2_;
  bool enabled_ = true;
  bool serviceAccount_ = false;  // the logged-in service account, which has no row
};

}  // namespace vyr
