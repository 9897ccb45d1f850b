// The decisions of the accounts dialog: the user table opened for editing,
// the two password boxes with their marker texts, the checks before a row is
// saved, deleting, the duplicate-id warning on closing, and editing a user's
// own settings text.
#pragma once

#include <string>

#include "platform/db/Table.h"

namespace vyr {

class DbError;

// The texts the password boxes hold while no new password is typed: a saved
// row keeps its password, a new row has none yet.
inline constexpr const char* kUnchangedMarker = "Unchange";
inline constexpr const char* kUninputMarker = "Uninput";

class UserAccounts {
 public:
  // What the form does after a password box was left.
  enum class BoxAction {
    None,
    AskAgain,  // show the repeat box and its label, hide the day label, focus the repeat box
    Reset,     // the boxes hold their markers again; focus the first box
  };

  UserAccounts();
  ~UserAccounts();

  // Opens VYRPSW of the main database writable on the logged-in user's row
  // and finds out whether the table has CanPrintDB.
  void Open();
  Table& Users() { return users_; }
  bool HasCanPrintDB() const { return hasCanPrintDB_; }
  // Set after any row was saved.
  bool Saved() const { return saved_; }

  // The texts of the two password boxes, whether the repeat box shows, and
  // the password-age text of the current row.
  std::string Psw1;
  std::string Psw2;
  bool Psw2Visible = false;
  std::string DaysText;

  // Moving to a row, or cancelling an edit.
  void AfterScroll();
  // A new row with the rights of a new account and the settings text of
  // VYRINIT.INI in the program folder.
  void Insert();
  // The new-account steps of a row however it was appended.
  void AfterInsert();
  void Cancel();

  // entered: the first box's text when it got the focus.
  BoxAction Psw1Exit(const std::string& entered);
  void Psw2Enter() { Psw2.clear(); }
  BoxAction Psw2Exit();
  // Shows the text (when there is one) as an error and puts both boxes back
  // to their marker.
  void ResetBoxes(const std::string& message = {});

  // Posts a pending edit; false when the row was not saved (refused by the
  // checks, or by the database, which is reported). A row in browse state is
  // nothing to save and gives true. The checks run on every post of the
  // table, also one a grid makes when it moves off the row: an empty name
  // cancels the edit without a word, a new row needs a password, and a new
  // password must be typed twice alike and pass the password rules.
  bool Save();
  // Reports a failed post of the table (nothing for one the checks refused,
  // which said why themselves).
  void ReportPostError(const DbError& error);
  // True for the error by which the checks stop a post.
  static bool IsRefusedPost(const DbError& error);
  // A row was saved: the boxes hold the unchanged marker again.
  void AfterPost();
  // Asks "確定要刪除這筆資料嗎 ?"; true when the row was deleted.
  bool Delete();

  // The warning about ids held by more than one row (empty: none), asked
  // only after a row was saved.
  std::string DuplicateIdsMessage() const;

  // Writes the row's Option text to a scratch settings file, opens it in the
  // text-file editor and, on OK, takes the edited text back into the row.
  void EditOptionText();

  // Saves a pending edit and closes the table, errors ignored.
  void Close();

 private:
  bool InEditState() const;
  // Runs the checks of a save; throws the refused-post error when the row
  // must not be stored.
  void CheckRowBeforePost();
  void PrepareRowForPost();

  Table users_;
  bool hasCanPrintDB_ = false;
  bool saved_ = false;
};

}  // namespace vyr
