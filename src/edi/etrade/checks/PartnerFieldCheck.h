// The generic field check of the partner messages (loading orders and
// insurance proposals): one header entry of the open data file tested by a
// short format (length, lines, id, date, number, list or code table), each
// finding an error on the entry in the check memo.
#pragma once

#include <string>
#include <utility>

namespace vyr {

class CheckMemo;

// The sender that runs a partner check. The trade-facilitation sender heads
// each finding with the entry's number within its thousand as well; the
// single-window sender names the entry only.
enum class PartnerSender { SingleWindow, TradeFacilitation };

// One row of a partner rule table. Formats: "A" (at most MaxLen bytes),
// "1st" and "2-n" (the first line, lines 2 on, as "A"), "A10" (at most 10
// lines of at most 79 characters), "BanCode", "D" (a date), "N<t>.<d>" (a
// number of t digits with d decimals), "x/y/z" (one of the members),
// "Table.Column" (a code of that column); "" tests presence only.
struct PartnerFieldRule {
  const char* Caption;  // UTF-8, as the tables are written
  int Entry;
  int MaxLen;
  bool Required;
  const char* Format;
};

class PartnerFieldCheck {
 public:
  // mode names the message in the findings ("XSVT", "KOVA"); the code
  // tables are read from codeDatabase ("" the main database).
  PartnerFieldCheck(CheckMemo& memo, std::string workFolder, std::string mode, std::string codeDatabase = {});
  PartnerFieldCheck(CheckMemo& memo, std::string workFolder, std::string mode, PartnerSender sender)
      : PartnerFieldCheck(memo, std::move(workFolder), std::move(mode)) {
    sender_ = sender;
  }

  // Tests the entry's value, or the given value when there is one.
  void Check(const PartnerFieldRule& rule, const std::string* given = nullptr);
  // An error on the entry of the running check.
  void AddPartnerCheckLine(const std::string& message, const std::string& data);
  // An error of a rule across entries on the entry it names (caption in
  // UTF-8, message in Big5).
  void AddFindingOn(const char* caption, int entry, const std::string& message, const std::string& data);
  // The first non-empty value of a header entry.
  std::string EntryValue(int entry) const;

 private:
  void CheckNumber(const std::string& format, const std::string& value);
  void CheckCode(const std::string& format, const std::string& value);

  CheckMemo& memo_;
  std::string workFolder_, mode_, codeDatabase_;
  std::string caption_;
  int entry_ = 0;
  PartnerSender sender_ = PartnerSender::SingleWindow;
};

}  // namespace vyr
