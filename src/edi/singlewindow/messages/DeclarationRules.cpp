/*
 * Checks the fields of a declaration and records what does not hold as findings of the run, the
 * last argument of AddDXFinding telling an error (true) from a warning (false). CheckTransportMode
 * leaves the mode in run.CheckedTransportMode and CheckContainers reads it there, so the mode
 * check has to run before the container check. CheckPermitCommission hands the firm code down to
 * PermitCommissionWarning, which looks up the due date in the firm table and returns the text to
 * report, or nothing. Failures to read the firm table or the send log are absorbed, so they do not
 * stop a check.
 */
#include "edi/singlewindow/messages/DeclarationRules.h"

#include <climits>
#include <cstdio>
#include <vector>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/declaration/Containers.h"
#include "common/declaration/Validators.h"
#include "common/text/Big5Text.h"
#include "common/text/TextWrap.h"
#include "edi/etrade/SendLog.h"
#include "edi/singlewindow/messages/Checkers.h"
#include "edi/singlewindow/messages/Findings.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kSumEntry = 10934;
constexpr int kFirmEntry = 13090;
constexpr int kTransportModeEntry = 16034;
constexpr int kStrictContainerEntry = 10843;
constexpr int kInspectionMethodEntry = 16080;
constexpr int kCombinedDeclEntry = 21686;
// Start of a series: CheckSpareFields adds an index from 0 to both spare bases. They lie ten
// apart, so an index above 9 would read a value entry as a code.
constexpr int kSpareCodeEntry = 21140;
constexpr int kSpareValueEntry = 21150;
// A note is sent in pieces of this many characters; a longer line is
// wrapped at the width of the writers first.
constexpr int kNotePiece = 256;
constexpr int kNoteWrap = 80;
constexpr int kMostBatchLines = 99;

// Days 1-10, 11-20 and 21 to the month's end are the three periods of a month.
int TenDayPeriod(TDateTime date) {
  const DateParts parts = DecodeDate(date);
  // Numbers the periods without gaps, so comparing two numbers also tells years apart. 15 March
  // gives year * 36 + 7, 21 March + 8 and 1 April + 9; 31 December gives + 35, and 1 January
  // follows with the next multiple of 36.
  return parts.Year * 36 + (parts.Month - 1) * 3 + (parts.Day > 20 ? 2 : parts.Day > 10 ? 1 : 0);
}

// The column of the firm table holding the commission's due date of a kind.
std::string CommissionDateColumn(const std::string& kind) {
  // The resulting column name is put into SQL text by CommissionDueDate, so it comes from this
  // fixed list; "NX101" gives "NX101EDate" and an unlisted kind gives an empty name.
  static const char* const kKinds[] = {"NX101", "NX201", "NX301", "NX3DN", "NX3AX",
                                       "NX401", "NX501", "NX601", "NX603"};
  for (const char* known : kKinds)
    if (kind == known) return kind + "EDate";
  return {};
}

// The due date of the firm's commission; 0 when there is none or it cannot be read.
TDateTime CommissionDueDate(const std::string& firmCode, const std::string& kind) {
  const std::string column = CommissionDateColumn(kind);
  if (column.empty()) return 0;
  try {
    const TableInfo& info = FindDatabase("")->Describe(Global.TWCOFileName);
    // A firm table without the kind's column or without Code counts as having no due date, and the
    // query is not tried.
    if (info.FieldIndex(column) < 0 || info.FieldIndex("Code") < 0) return 0;
    Query query;
    // A column name cannot be bound as a parameter, so it is joined into the text; the firm code
    // is data and is bound.
    query.SetSQL("Select `" + column + "` From `" + info.Name + "` Where `Code` = :Code");
    query.ParamByName("Code").SetAsString(firmCode);
    query.Open();
    if (query.IsEmpty()) return 0;
    return query.FieldByName(column).AsDateTime();
  } catch (const DbError&) {
    // A failed read looks the same as no due date, so PermitCommissionWarning stays silent.
    return 0;
  }
}

// Bytes from..from+length-1 of a fixed-column line.
std::string ContainerColumn(const std::string& line, int from, int length) {
  // Positions count from 1, as the callers' column numbers do.
  return CopyBytes(line, from, length);
}

}  // namespace

// Takes the ID apart by position: in 12345678002403150001 the first 8 bytes are checked as a
// business ID, bytes 9 and 10 should be "00" and bytes 11 to 16 are read as the date. The last
// four are not looked at on their own.
void CheckMessageID(DXWorkSet& run, int entry, std::string& result) {
  const std::string caption = "訊息編號"_b5;
  CheckFieldText(run, entry, caption, true, 1, 20, false, result);
  // The fixed positions below need all 20 bytes, so an ID of another length goes no further than
  // CheckFieldText.
  if (result.size() != 20) return;
  bool found = false;
  const auto add = [&](const std::string& message, bool isError) {
    AddDXFinding(run, entry, caption, result, message, isError);
    found = true;
  };
  // Ten leading zeros are the one error raised here directly. They also end the other format
  // tests, as a failed business ID does, so the "00" and date tests run just for an ID whose first
  // part passed.
  if (result.compare(0, 10, "0000000000") == 0) {
    add("訊息編號前 10 碼不得為 0。"_b5, true);
  } else if (std::string message; !CheckIDByKind(result.substr(0, 8), "58", message)) {
    add(message, false);
  } else {
    if (result.compare(8, 2, "00") != 0) add("訊息編號的第 9 及第 10 碼應為 00。"_b5, false);
    TDateTime date = 0;
    if (!ParseDateText(result.substr(10, 6), date)) {
      add("訊息編號的 11~16 碼的日期錯誤 !"_b5, false);
    } else if (date != Today()) {
      add("訊息編號的 11~16 碼不是今天的日期 !"_b5, false);
    }
  }
  // An ID that already drew a finding above is not looked up in the send log.
  if (found) return;
  try {
    if (SendLogHasMessage(SendContext{}, result))
      add("此訊息編號已經傳輸過，傳送時會自動用新的編號 !"_b5, false);
  } catch (const DbError&) {
    // Without the send log the ID is renewed, if need be, when it is sent.
  }
}

// The entry is read as a date, a blank, then an optional time and the mark of the system that did
// the summing. Without a blank or with an unreadable date nothing is reported.
void CheckSumAgain(DXWorkSet& run) {
  const std::string text = GetCheckFieldText(run, kSumEntry);
  const auto blank = text.find(' ');
  if (blank == std::string::npos) return;
  TDateTime date = 0;
  if (!ParseDateText(text.substr(0, blank), date)) return;
  // A summing from another ten-day period has to be repeated anyway, so the mark is not checked
  // after this finding.
  if (TenDayPeriod(date) != TenDayPeriod(Today())) {
    AddDXFinding(run, kSumEntry, "上次加總時間"_b5, text, "上次加總時間至今已跨旬，請再作加總 !"_b5, false);
    return;
  }
  const auto afterTime = text.find(' ', blank + 1);
  // With two blanks the mark follows the second, with one it follows the date: "date 10:20 (VYR)"
  // and "date (VYR)" both give "(VYR)". A text ending after the time gives "10:20" as the mark and
  // is reported.
  const std::string mark =
      afterTime == std::string::npos ? text.substr(blank + 1) : text.substr(afterTime + 1);
  if (mark != "(VYR)") {
    AddDXFinding(run, kSumEntry, "上次加總用的系統"_b5, mark,
                 "上次加總用的系統和目前用的不一致，請再作加總 !"_b5, false);
  }
}

void CheckPermitCommission(DXWorkSet& run, const std::string& kind) {
  CheckPermitCommissionExpiry(run, Trim(GetCheckFieldText(run, kFirmEntry)), kind);
}

// Returns true when there is nothing to warn of, which includes an empty firm code and a due date
// that could not be found.
bool CheckPermitCommissionExpiry(DXWorkSet& run, const std::string& firmCode, const std::string& kind) {
  const std::string warning = PermitCommissionWarning(firmCode, kind);
  if (warning.empty()) return true;
  AddDXFinding(run, kFirmEntry, "國內廠商代碼"_b5, firmCode, warning, false);
  return false;
}

std::string PermitCommissionWarning(const std::string& firmCode, const std::string& kind) {
  if (firmCode.empty()) return {};
  const TDateTime due = CommissionDueDate(firmCode, kind);
  if (due == 0) return {};
  const TDateTime today = Today();
  std::string word;
  // Dates count in days. With a due date on day 100, day 70 gives no warning, days 71 to 100 say
  // it is about to expire, and day 101 is the first to say it has expired.
  if (today > due) {
    word = "已"_b5;
  } else if (today > due - 30) {
    word = "將"_b5;
  } else {
    return {};
  }
  return "簽審委託日期("_b5 + FormatDateTimeGeneral("yyyy/mm/dd", due) + ")" + word + "到期 !"_b5;
}

void CheckTransportMode(DXWorkSet& run, const std::string& mode) {
  // Stored before the tests, so CheckContainers also sees a mode that needs no confirmation.
  run.CheckedTransportMode = mode;
  static const struct {
    const char* Mode;
    const char* Name;
  } kRareModes[] = {{"2", "鐵路運輸"}, {"3", "道路運輸"}, {"5", "郵包"}, {"6", "複合運輸"}};
  for (const auto& rare : kRareModes) {
    // These four modes are confirmed whatever freight the program is set for, and the return keeps
    // the lists below from asking a second time.
    if (mode == rare.Mode) return ConfirmTransportMode(run, mode, Utf8ToBig5(rare.Name));
  }
  // The text search matches a mode that is part of a listed code, as the
  // freight's own codes were always looked up.
  if (mode.empty()) return;
  // An empty mode has to be gone by now: searching for an empty string finds it at position 0, so
  // it would count as listed.
  if ((Global.SeaMode && std::string("41/42/43/44/52").find(mode) != std::string::npos) ||
      (Global.AirMode && std::string("11/12/13/14/15/51").find(mode) != std::string::npos)) {
    ConfirmTransportMode(run, mode, "");
  }
}

void ConfirmTransportMode(DXWorkSet& run, const std::string& mode, const std::string& name) {
  AddDXFinding(run, kTransportModeEntry, "運輸方式代碼"_b5, mode,
               "請確認運輸方式 "_b5 + mode + (name.empty() ? "" : " (" + name + ")") + " 是否正確。"_b5,
               false);
}

// Returns false when an error was recorded; the warning about an old kind leaves it true. The two
// unnamed numbers are accepted but have no effect here, so a caller's line limits are not applied.
bool CheckContainerKinds(DXWorkSet& run, int field, const std::string& caption, bool required, int, int,
                         int from, int length) {
  std::vector<std::string> lines;
  GetCheckEntryLines(run, field, lines);
  bool ok = true;
  int lineNo = 0;
  for (const std::string& line : lines) {
    ++lineNo;
    const std::string kind = Trim(ContainerColumn(line, from, length));
    // The position tests index four characters, so another length never reaches them. If kinds are
    // not required, such a line is passed over without a finding, even when it is partly filled.
    if (kind.size() != 4) {
      if (required) {
        AddDXFinding(run, field, caption, kind,
                     "第 "_b5 + std::to_string(lineNo) + " 個貨櫃的貨櫃種類"_b5 +
                         (kind.empty() ? "不可為空白 !"_b5 : "資料長度應為 4 個字元 !"_b5),
                     true);
        ok = false;
      }
      continue;
    }
    // A kind found in VYR37 gets its warning and skips the position tests, which might reject the
    // old code.
    if (CheckTable(run, "VYR37", "", "", "Code", kind)) {
      AddDXFinding(run, field, caption, kind, "使用舊資料庫 VYR37 的貨櫃種類 !"_b5, false);
      continue;
    }
    static const struct {
      const char* Allowed;
      const char* Message;
    } kPositions[] = {{"12345ABCDEFGHKLMNP", "貨櫃種類第一碼錯誤 !"},
                      {"02345689CDEFLMNP", "貨櫃種類第二碼錯誤 !"},
                      {"0ABGHPRSTUV", "貨櫃種類第三碼錯誤 !"},
                      {"0123456789", "貨櫃種類第四碼錯誤 !"}};
    // Each position is tested on its own, so one kind can give up to four errors. "22G1" passes
    // all four sets, while "22K1" fails at the third, which has no K.
    for (int i = 0; i < 4; ++i) {
      const char c = kind[static_cast<std::size_t>(i)];
      if (c == ' ' || std::string(kPositions[i].Allowed).find(c) == std::string::npos) {
        AddDXFinding(run, field, caption, kind, Utf8ToBig5(kPositions[i].Message), true);
        ok = false;
      }
    }
  }
  return ok;
}

// Checks the declared lines one by one first, then compares them with the booked ones. The
// findings name the two lists 10888 and 16070. Their columns differ: both have the number at 1 to
// 12 and a kind at 14 to 17, but a declared line has a second kind at 19 to 22 and the loading
// mode at 29, where a booked line has the loading mode at 19.
void CheckContainers(DXWorkSet& run, bool required, bool checkLoadingMode,
                     const std::string& inspectionMethod, bool checkCombinedSeals) {
  std::vector<std::string> declared, sent, combined;
  GetCheckEntryLines(run, kContainerLinesEntry, declared);
  GetCheckEntryLines(run, kContainerLinesBooked, sent);
  GetCheckEntryLines(run, kCombinedDeclEntry, combined);
  const std::string dataCaption = "貨櫃資料"_b5;
  // The rules on combined declarations apply when the caller asks for them and at least one
  // combined declaration number is entered.
  const bool combinedSeals = checkCombinedSeals && !combined.empty();
  if (!declared.empty()) {
    CheckContainerKinds(run, kContainerLinesEntry, "貨櫃種類"_b5, required, 0, 9999, 14, 4);
    CheckColumnLines(run, kContainerLinesEntry, "貨櫃號碼"_b5, required, 0, 9999, 1, 12, 1, 17, "");
    if (checkLoadingMode) {
      CheckCodeColumnLines(run, kContainerLinesEntry, "貨櫃裝運方式"_b5, required, 0, 9999, 29, 1, "VYR36",
                           "Code", "", "");
    }
    // Ten seal columns of 17 bytes start 18 apart: the first at 122, the second at 140, the tenth
    // at 284. Seals are optional here, hence the false in place of required.
    for (int k = 1; k <= 10; ++k) {
      char caption[8];
      std::snprintf(caption, sizeof caption, "%02d", k);
      CheckColumnLines(run, kContainerLinesEntry, "封條號碼"_b5 + caption, false, 0, 9999, 122 + 18 * (k - 1),
                       17, 0, 17, "");
    }
    const bool strict = Trim(GetCheckFieldText(run, kStrictContainerEntry)) == "Y";
    bool methodWarned = false;
    for (const std::string& line : declared) {
      const std::string number = Trim(ContainerColumn(line, 1, 12));
      // The 180 bytes from 122 span all ten seal columns, so one filled seal is enough.
      if (combinedSeals && Trim(ContainerColumn(line, 122, 180)).empty()) {
        AddDXFinding(run, kContainerLinesBooked, dataCaption, number,
                     "併櫃報單號碼有輸入時，封條號碼不可為空白 !"_b5, false);
      }
      // The inspection method is one value for the whole declaration, so it is reported once, not
      // again for each container with loading mode 5. A caller passes "Empty" to leave this test
      // out.
      if (!methodWarned && inspectionMethod != "Empty" && ContainerColumn(line, 29, 1) == "5" &&
          inspectionMethod != "8") {
        AddDXFinding(run, kInspectionMethodEntry, "申請審驗方式"_b5, inspectionMethod,
                     "裝運方式為 5 時，申請審驗方式應為 8 !"_b5, false);
        methodWarned = true;
      }
      if (!CheckContainerNo(strict, number)) {
        AddDXFinding(run, kContainerLinesBooked, dataCaption, number, "貨櫃號碼檢查錯誤 !"_b5, false);
      }
    }
  } else if (combinedSeals) {
    AddDXFinding(run, kContainerLinesBooked, dataCaption, "", "併櫃報單號碼有輸入時，貨櫃資料不可為空白 !"_b5,
                 false);
  }
  const std::string count = std::to_string(declared.size());
  // Relies on the mode stored by CheckTransportMode earlier in the run; while that is empty,
  // neither branch applies.
  if (Global.Settings.On("CheckCYAndCFS")) {
    if (run.CheckedTransportMode == "11" && !declared.empty()) {
      AddDXFinding(run, kContainerLinesBooked, dataCaption, count + " 個貨櫃 !"_b5,
                   "運輸方式代碼為 11，不需有貨櫃資料 !"_b5, false);
    } else if (run.CheckedTransportMode == "12" && declared.empty()) {
      AddDXFinding(run, kContainerLinesBooked, dataCaption, "沒有貨櫃資料 !"_b5,
                   "運輸方式代碼為 12，需要輸入貨櫃資料 !"_b5, false);
    }
  }
  if (Global.Settings.On("ShowContainerNo")) {
    AddDXFinding(run, kContainerLinesBooked, dataCaption, count + " 個貨櫃 !"_b5,
                 "貨櫃資料內有 "_b5 + count + " 個貨櫃 !"_b5, false);
  }
  // Lines are compared by index below, so lists of different length stop here with one error.
  if (sent.size() != declared.size()) {
    AddDXFinding(
        run, kContainerLinesBooked, dataCaption,
        "<16070> 有 "_b5 + std::to_string(sent.size()) + " 個貨櫃，<10888> 有 "_b5 + count + " 個貨櫃 !"_b5,
        "<16070> 與 <10888> 的貨櫃個數不符 !"_b5, true);
    return;
  }
  // Containers are paired by position, not by number: the same containers in another order are
  // reported as not matching.
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const std::string& line = sent[i];
    const std::string& other = declared[i];
    const std::string number = Trim(ContainerColumn(line, 1, 12));
    if (number != Trim(ContainerColumn(other, 1, 12))) {
      AddDXFinding(run, kContainerLinesBooked, "貨櫃號碼"_b5, number,
                   number + " 貨櫃號碼與 <10888> 的資料不符 !"_b5, true);
    }
    const std::string kind = ContainerColumn(line, 14, 4);
    // Either of the two kinds on the declared line will do. The four bytes are compared with their
    // blanks and trimmed just for the finding.
    if (kind != ContainerColumn(other, 14, 4) && kind != ContainerColumn(other, 19, 4)) {
      AddDXFinding(run, kContainerLinesBooked, "貨櫃種類"_b5, Trim(kind),
                   number + " 的貨櫃種類與 <10888> 的資料不符 !"_b5, true);
    }
    const std::string loading = ContainerColumn(line, 19, 1);
    if (loading != ContainerColumn(other, 29, 1)) {
      AddDXFinding(run, kContainerLinesBooked, "貨櫃的裝運方式"_b5, loading,
                   number + " 的裝運方式與 <10888> 的資料不符 !"_b5, true);
    }
  }
}

void CheckLiquorDates(DXWorkSet& run) {
  const double alcohol = CheckNumberField(run, 113, "酒精成分"_b5, true, 6, 3, 0, 0, false);
  // Stays 0 when neither 219 nor 221 is filled, and then the shelf life below is not demanded.
  TDateTime bottled = 0;
  // One filled date is enough for the either-or rule; both are then checked as optional fields.
  if (IsCheckFieldFilled(run, 219) || IsCheckFieldFilled(run, 221)) {
    bottled = CheckDateField(run, 219, "裝瓶日期"_b5, false, false);
    CheckDateField(run, 221, "有效日期"_b5, false, false);
  } else if (alcohol < 7) {
    AddDXFinding(run, 221, "有效日期"_b5, "", "酒精成分 7% 以下時，有效日期與裝瓶日期須擇一填列 !"_b5, false);
  }
  const TDateTime shelfLife = CheckDateField(run, 222, "保存期限"_b5, false, false);
  // A bottling date makes the shelf life compulsory, so this is an error, unlike the warning on
  // the missing dates above.
  if (bottled != 0 && shelfLife == 0) {
    AddDXFinding(run, 222, "保存期限"_b5, "", "當有填列裝瓶日期時，則保存期限必須填列 !"_b5, true);
  }
  CheckNumberField(run, 218, "酒齡"_b5, false, 4, 0, 0, 0, false);
  std::string text;
  CheckBodyTextLength(run, 220, "地理標示"_b5, false, 0, 100, true, text);
  CheckNumberField(run, 223, "年份"_b5, false, 4, 0, 1800, 2100, false);
  // These three fields are checked from this plug-in version on; under an older one their contents
  // are not looked at.
  if (PlugInVersionAtLeast("01.09.05")) {
    CheckNumberField(run, 277, "遭覆蓋產製批號容量"_b5, false, 15, 4, 0, 0, false);
    CheckNumberField(run, 278, "出廠時即無產製批號容量"_b5, false, 15, 4, 0, 0, false);
    CheckNumberField(run, 279, "移除產製批號容量"_b5, false, 15, 4, 0, 0, false);
  }
}

// lastIndex is included, so 9 checks ten pairs. Index 2 reads entries 21142 and 21152 and appears
// as "(3)" in the captions.
void CheckSpareFields(DXWorkSet& run, const std::string& kind, int lastIndex, int codeLength) {
  std::string result;
  for (int k = 0; k <= lastIndex; ++k) {
    // A pair left blank is fine, but once one half is filled both are checked as required, so a
    // code without its value is reported, and the reverse.
    if (!IsCheckFieldFilled(run, kSpareCodeEntry + k) && !IsCheckFieldFilled(run, kSpareValueEntry + k))
      continue;
    const std::string index = "(" + std::to_string(k + 1) + ")";
    CheckFieldText(run, kSpareCodeEntry + k, "備用欄位類別代碼"_b5 + index, true, 1, codeLength, false,
                   result);
    CheckFieldText(run, kSpareValueEntry + k, "備用欄位"_b5 + index, true, 1, 35, false, result);
  }
  if (kind == "N5203" && IsCheckFieldFilled(run, kCombinedDeclEntry)) {
    CheckTextLines(run, kCombinedDeclEntry, "併櫃報單號碼"_b5, true, 1, 4, 14, 14, false);
  }
}

// Packs the lines into pieces of at most 256 characters, as they are sent, and warns with the text
// that no longer fits into the given number of pieces.
void CheckOverlongEntry(DXWorkSet& run, int entry, int pieces, const std::string& caption) {
  std::vector<std::string> raw, lines;
  GetCheckEntryLines(run, entry, raw);
  for (const std::string& value : raw) {
    // In mode 'Y' leading blanks are kept, so they count towards the length; in the other modes
    // both ends are trimmed.
    const std::string line = run.XMLLineBreakMode == 'Y' ? TrimRight(value) : Trim(value);
    if (Big5CharCount(line) <= kNotePiece) {
      lines.push_back(line);
    } else {
      WrapTextBig5(line, kNoteWrap, lines, true, true, false);
    }
  }
  if (lines.size() <= 1) return;
  std::string piece;
  int finished = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Joined lines cost one more character for the blank: 200 and 55 characters make 256 and still
    // fit, 200 and 56 do not.
    const std::string longer = piece.empty() ? lines[i] : piece + " " + lines[i];
    if (Big5CharCount(longer) <= kNotePiece) {
      piece = longer;
      continue;
    }
    finished += piece.empty() ? 2 : 1;
    // Once the allowed pieces are used up, the current line is the first one left over. Lines of
    // 200 and 100 characters with one piece allowed report the second line; with two allowed it
    // starts the second piece and nothing is reported.
    if (finished >= pieces) {
      std::string rest;
      for (std::size_t j = i; j < lines.size(); ++j) rest += (j == i ? "" : " ") + lines[j];
      AddDXFinding(run, entry, caption, rest,
                   "資料超長，以上顯示的資料是超長的部份 !||如果強迫傳輸，則超長的部份不傳輸。"_b5, false);
      return;
    }
    piece = lines[i];
  }
}

void CheckBatchLineLimits(DXWorkSet& run) {
  static const struct {
    int Field;
    const char* Caption;
    const char* TooMany;
  } kBatchFields[] = {{238, "製造批號", "製造批號資料行數不可大於 99 !"},
                      {240, "製造日期", "製造日期資料行數不可大於 99 !"}};
  for (const auto& batch : kBatchFields) {
    const std::string caption = Utf8ToBig5(batch.Caption);
    if (batch.Field == 238) {
      // No line limit is set here or for the dates below, so the count is judged once, by the test
      // that follows, with its own message.
      CheckTextLines(run, batch.Field, caption, false, 0, INT_MAX, 0, 150, false);
    } else {
      CheckDateLines(run, batch.Field, caption, false, 0, INT_MAX);
    }
    std::vector<std::string> lines;
    GetCheckFieldLines(run, batch.Field, lines);
    // 99 lines still pass; the hundredth makes it an error.
    if (static_cast<int>(lines.size()) > kMostBatchLines) {
      AddDXFinding(run, batch.Field, caption, "", Utf8ToBig5(batch.TooMany), true);
    }
  }
}

}  // namespace vyr
