// The customer choice of a database export format: the customers whose data
// files the format exports, picked from the customer lines (code padded to
// the code width, a blank, the name), searched by code or name prefix or by
// any part, "全部客戶" standing for every customer.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class CustomerChoice {
 public:
  // The chosen list's item for every customer, and the caller's item for it.
  static std::string AllItem();
  static std::string AllCallerItem();

  CustomerChoice(std::vector<std::string> lines, int codeWidth);

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::vector<std::string>& Codes() const { return codes_; }
  const std::vector<std::string>& Chosen() const { return chosen_; }
  int Current() const { return current_; }
  void SetCurrent(int index) { current_ = index; }

  // Starts from the caller's items (codes or whole lines): none, or a first
  // item beginning with "全部的客戶皆要轉出", gives "全部客戶".
  void Start(const std::vector<std::string>& callerItems);
  // Adds the codes at these indexes of Codes() not yet chosen; the first
  // becomes current.
  void Add(const std::vector<int>& indexes);
  // Removes the current code; an emptied list falls back to "全部客戶".
  void DeleteCurrent();
  void ChooseAll();
  void SelectAll();

  // Searches the lines for text (trimmed, ASCII letters in capitals) from
  // the first line for a new search, else after line after, once more from
  // the top when nothing matched below: the matching line or -1. An empty
  // text gives -2.
  int Search(const std::string& text, bool prefix, bool fresh, int after) const;

  // What the caller's box receives on OK: "全部的客戶皆要轉出" alone, or the
  // line of each chosen code, each looked for from the previous match on.
  std::vector<std::string> CallerItems() const;

 private:
  bool Matches(const std::string& line, const std::string& text, bool prefix) const;

  std::vector<std::string> lines_;
  std::vector<std::string> codes_;
  std::size_t codeWidth_;
  std::vector<std::string> chosen_;
  int current_ = 0;
};

}  // namespace vyr
