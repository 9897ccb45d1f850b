/*
 * Turns one stored export release notice into a printable page. ReadReleaseNoticeSheet finds the
 * notice by its three-part key, makes finished texts of its columns and lets
 * LayOutReleaseContainers spread the containers over two text areas; BuildReleaseNoticeReport then
 * places those texts without touching the database. The ReleaseNoticeSheet is all that passes
 * between the two, so a new value on the page needs a member there, a line in the reader and a
 * place in the builder. MarkReleaseNoticePrinted is a separate step that looks the row up again by
 * the same key.
 */
#include "edi/flat/replies/ReleaseNoticePrint.h"

#include <cmath>

#include "common/dates/DateFormats.h"
#include "common/db/CodeNames.h"
#include "common/files/TextFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextWrap.h"
#include "edi/flat/replies/NoticeDetails.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The marks the form has, one per condition code.
constexpr const char kReleaseMarkCodes[] = "1347ABC";

// A remarks area this full sends further container lines to the second area.
constexpr std::size_t kRemarkAreaLines = 19;

// A column the table lacks reads as an empty text, so its place on the page stays blank instead of
// the whole notice failing.
std::string NoticeColumnText(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field ? field->AsString() : std::string();
}

// A missing or null column counts as 0, which ReleaseQtyText leaves blank when there is no unit
// either.
double NoticeColumnNumber(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field && !field->IsNull() ? field->AsFloat() : 0;
}

// The values pair by position with the column list "AppNo;SendDateTime;RCVRefNo" of both Locate
// calls, so the order must change in all three places together.
std::vector<Variant> ReleaseKeyValues(const ReleaseNoticeKey& key) {
  return {Variant(key.AppNo), Variant::DateTime(key.SendDateTime), Variant(key.RCVRefNo)};
}

// The prefix is two bytes wide for "E" (one full-width Big5 character), for a one-letter status
// with its "-" and for no status (two blanks), so the numbers below each other line up. A longer
// status pushes its number to the right.
std::string ContainerText(const ReleaseNoticeContainer& row) {
  if (row.Status == "E") return "＊"_b5 + row.Container;
  if (!row.Status.empty()) return row.Status + "-" + row.Container;
  return "  " + row.Container;
}

// Left and top are in millimetres, the unit BuildReleaseNoticeReport sets for the report.
ReportComponent SheetLabel(const std::string& name, const std::string& caption, double left, double top,
                           double size = 10) {
  ReportComponent label;
  label.Name = name;
  label.Kind = ComponentKind::Label;
  label.Caption = caption;
  label.Left = left;
  label.Top = top;
  label.Font = {"細明體"_b5, size};
  return label;
}

// The line break goes in only once the memo holds text, so empty lines at the very start take no
// room while later ones are kept. AutoSize is off to hold the memo to the box it is given.
ReportComponent SheetMemo(const std::string& name, const std::vector<std::string>& lines, double left,
                          double top, double width, double height) {
  ReportComponent memo;
  memo.Name = name;
  memo.Kind = ComponentKind::Memo;
  for (const std::string& line : lines) memo.Lines += (memo.Lines.empty() ? "" : "\r\n") + line;
  memo.Left = left;
  memo.Top = top;
  memo.Width = width;
  memo.Height = height;
  memo.AutoSize = false;
  memo.Font = {"細明體"_b5, 9};
  return memo;
}

}  // namespace

// "AB12CD34567890" gives "AB/12/CD/3456/7890". The check on the start position is needed because
// substr throws when it begins beyond the end; a short number therefore keeps its slashes, "AB12"
// giving "AB/12///", and characters after the 14th are dropped.
std::string ReleaseNoticeNumberText(const std::string& appNo) {
  const auto part = [&appNo](std::size_t from, std::size_t count) {
    return from < appNo.size() ? appNo.substr(from, count) : std::string();
  };
  return part(0, 2) + "/" + part(2, 2) + "/" + part(4, 2) + "/" + part(6, 4) + "/" + part(10, 4);
}

// Whole part and decimals are made separately and joined: 1999.7 with "CTN" takes "1,999" from the
// truncated value and ".7" from the plain text, giving "1,999.7 CTN". Rounding the whole part
// would print 2,000.7. A quantity of 0 with a unit still prints, as "0 CTN".
std::string ReleaseQtyText(double qty, const std::string& unit) {
  if (qty == 0 && unit.empty()) return {};
  std::string text = IntMoneyText(static_cast<std::int64_t>(std::trunc(qty)), 0);
  const std::string stored = FloatToPlainText(qty);
  if (const std::size_t point = stored.find('.'); point != std::string::npos) text += stored.substr(point);
  return unit.empty() ? text : text + " " + unit;
}

// Undoes what ReleaseTextOf in ReleaseNotices.cpp joins when a notice is stored. The one test on
// close covers a missing "[" as well as a missing "]": "OK[B4" stays a remark as a whole, with no
// codes.
void SplitReleaseText(const std::string& releaseText, std::string& remark, std::string& codes) {
  const std::size_t open = releaseText.find('[');
  const std::size_t close = open == std::string::npos ? open : releaseText.find(']', open + 1);
  if (close == std::string::npos) {
    remark = releaseText;
    codes.clear();
    return;
  }
  remark = releaseText.substr(0, open);
  codes = releaseText.substr(open + 1, close - open - 1);
}

// Status and further codes are read as one run of characters, and the set drops repeats: status
// "4" with codes "B4X" gives the marks 4 and B.
std::set<char> ReleaseConditionMarks(const std::string& releaseStatus, const std::string& codes) {
  std::set<char> marks;
  for (const char code : releaseStatus + codes)
    if (code != '\0' && std::string_view(kReleaseMarkCodes).find(code) != std::string_view::npos)
      marks.insert(code);
  return marks;
}

void LayOutReleaseContainers(const std::vector<ReleaseNoticeContainer>& containers,
                             std::vector<std::string>& remarkLines, std::vector<std::string>& secondLines) {
  bool second = remarkLines.size() >= kRemarkAreaLines;
  std::vector<std::string> texts;
  const auto flush = [&] {
    // Each text but the last of a line keeps a column of 15 bytes.
    std::string line;
    // The last text stays unpadded so that no blanks trail at the end of the line.
    for (std::size_t t = 0; t < texts.size(); ++t)
      line += t + 1 < texts.size() ? PadRightSpaces(texts[t], 15) : texts[t];
    (second ? secondLines : remarkLines).push_back(line);
    // The texts are cleared before the area can change, so the new limit of six starts with an
    // empty line and never meets a half-filled one.
    texts.clear();
    if (remarkLines.size() >= kRemarkAreaLines) second = true;
  };
  for (const ReleaseNoticeContainer& container : containers) {
    texts.push_back(ContainerText(container));
    if (texts.size() == (second ? 6u : 3u)) flush();
  }
  // Writes the last line when the containers do not fill it; without this up to five of them would
  // be lost.
  if (!texts.empty()) flush();
}

// False also covers a database error, and by then the sheet may be partly filled, so its texts
// count only after true.
bool ReadReleaseNoticeSheet(const ReleaseNoticeKey& key, bool airMode, ReleaseNoticeSheet& sheet) {
  sheet = {};
  try {
    Table header("EDIH5204");
    // The filter limits the rows fetched to one declaration; Locate then picks the single reply
    // among them.
    header.SetSqlFilter("`AppNo` = :iAppNo", {{"iAppNo", Variant(key.AppNo)}});
    header.Open();
    if (!header.Locate("AppNo;SendDateTime;RCVRefNo", ReleaseKeyValues(key))) return false;
    sheet.Title = (airMode ? "空運"_b5 : "海運"_b5) + "出口貨物電腦放行通知"_b5;
    sheet.EDIType = NoticeColumnText(header, "EDIType");
    sheet.IEMan = NoticeColumnText(header, "IEMan");
    sheet.IEManName = NoticeColumnText(header, "IEManName");
    sheet.BrokerID = NoticeColumnText(header, "BrokerID");
    sheet.AppWay = NoticeColumnText(header, "AppWay");
    sheet.Carrier = NoticeColumnText(header, "Carrier");
    sheet.VCode = NoticeColumnText(header, "VCode");
    sheet.Flight = NoticeColumnText(header, "Flight");
    sheet.Releaser = NoticeColumnText(header, "Releaser");
    const std::string place = NoticeColumnText(header, "LocPos");
    // The place code is followed by the start of its name in brackets, cut to a width of 10 to
    // stay clear of the next field.
    sheet.StorePlace =
        place + "(" + FirstWrappedLine(CodeTableName("", "VYR43", place), 10, false, false) + ")";
    sheet.CarrierName = FirstWrappedLine(CodeTableName("", "VYR2930", sheet.Carrier), 20, false, false);
    // Without a release date both texts stay empty and the page shows only the caption.
    if (Field* released = header.FindField("ReleaseDate"); released && !released->IsNull()) {
      sheet.ReleaseDate = DateToDisplayText(released->AsDateTime());
      sheet.ReleaseTime = FormatDateTimeGeneral("hh:nn", released->AsDateTime());
    }
    sheet.AppNo = ReleaseNoticeNumberText(key.AppNo);
    const std::string ccc = NoticeColumnText(header, "CCCode");
    sheet.CCCode = ccc.empty() ? std::string() : FormatCCCCode(ccc);
    sheet.ReleasedQty =
        ReleaseQtyText(NoticeColumnNumber(header, "QTY_R"), NoticeColumnText(header, "Unit_R"));
    sheet.HeldQty = ReleaseQtyText(NoticeColumnNumber(header, "QTY_N"), NoticeColumnText(header, "Unit_N"));
    std::string codes;
    // The status column holds the first condition code and the brackets of ReleaseText the further
    // ones, so the marks need both.
    SplitReleaseText(NoticeColumnText(header, "ReleaseText"), sheet.Remark, codes);
    sheet.Marks = ReleaseConditionMarks(NoticeColumnText(header, "ReleaseStatus"), codes);
    sheet.RemarkLines = SplitTextLines(NoticeColumnText(header, "Remarks"));
    // An empty line parts the remarks from the containers. It counts towards the 19 lines of the
    // area, so it must be added before the containers are laid out.
    sheet.RemarkLines.emplace_back();

    std::vector<ReleaseNoticeContainer> containers;
    Table rows("EDIB5204");
    rows.SetSqlFilter("`AppNo` = :iAppNo and `RCVRefNo` = :iRef",
                      {{"iAppNo", Variant(key.AppNo)}, {"iRef", Variant(key.RCVRefNo)}});
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      // Replies of other times of the same declaration keep their own containers.
      if (std::fabs(rows.FieldByName("SendDateTime").AsDateTime() - key.SendDateTime) > 0.5 / 86400) continue;
      containers.push_back({NoticeColumnText(rows, "Container"), NoticeColumnText(rows, "Status")});
    }
    LayOutReleaseContainers(containers, sheet.RemarkLines, sheet.SecondLines);
    return true;
  } catch (const DbError&) {
    return false;
  }
}

// The inner catch takes back an edit that could not be posted; the outer one covers opening,
// finding and starting the edit. A notice no longer in the table is passed over silently.
void MarkReleaseNoticePrinted(const ReleaseNoticeKey& key) {
  try {
    Table header("EDIH5204");
    header.SetSqlFilter("`AppNo` = :iAppNo", {{"iAppNo", Variant(key.AppNo)}});
    header.Open();
    if (!header.Locate("AppNo;SendDateTime;RCVRefNo", ReleaseKeyValues(key))) return;
    header.Edit();
    try {
      header.FieldByName("Printed").SetAsString("T");
      header.Post();
    } catch (const DbError&) {
      header.Cancel();
    }
  } catch (const DbError&) {
    // The notice stays unmarked; it was printed all the same.
  }
}

Report BuildReleaseNoticeReport(const ReleaseNoticeSheet& sheet) {
  Report report;
  report.Name = "Print5204";
  report.Title = "Print5204";
  report.Units = ReportUnits::Millimetres;
  report.Page.Paper = PaperKind::A4;
  report.Page.Orientation = PageOrientation::Portrait;
  report.Page.TopMargin = 10;
  report.Page.BottomMargin = 10;
  report.Page.LeftMargin = 7;
  report.Page.RightMargin = 7;
  // The height of 270 mm and the two margins of 10 mm make 290 of the 297 mm of an A4 page, so the
  // notice stays on one page.
  ReportBand& band = report.AddBand(BandKind::Detail, "DetailQRBand", 270);
  ReportComponent title = SheetLabel("TitleQRLabel", sheet.Title, 0, 2, 16);
  title.AutoSize = false;
  // The full width between the margins: 210 less 7 on each side.
  title.Width = 196;
  title.Alignment = TextAlignment::Center;
  band.Add(title);

  // Value refers to the sheet's own strings, so the table is good only while the sheet lives.
  const struct {
    const char* Name;
    const char* Caption;
    const std::string& Value;
    double Left, Top;
  } fields[] = {
      {"AppNo", "報單號碼", sheet.AppNo, 0, 16},
      {"EDIType", "類別", sheet.EDIType, 110, 16},
      {"BrokerID", "報關行箱號", sheet.BrokerID, 150, 16},
      {"IEMan", "貨物輸出人", sheet.IEMan, 0, 26},
      {"IEManName", "名稱", sheet.IEManName, 70, 26},
      {"Carrier", "船公司", sheet.Carrier, 0, 36},
      {"CarrierName", "", sheet.CarrierName, 40, 36},
      {"VCode", "呼號", sheet.VCode, 110, 36},
      {"Flight", "航次", sheet.Flight, 150, 36},
      {"StorePlace", "貨物存放處所", sheet.StorePlace, 0, 46},
      {"AppWay", "通關方式", sheet.AppWay, 110, 46},
      {"ReleaseDate", "放行時間", sheet.ReleaseDate, 0, 56},
      {"ReleaseTime", "", sheet.ReleaseTime, 50, 56},
      {"Releaser", "放行關員代號", sheet.Releaser, 110, 56},
      {"CCCode", "CCC號列", sheet.CCCode, 0, 66},
      {"ReleasedQty", "放行件數/單位", sheet.ReleasedQty, 70, 66},
      {"HeldQty", "未放行件數/單位", sheet.HeldQty, 140, 66},
      {"Remark", "放行附帶條件", sheet.Remark, 0, 76},
  };
  for (const auto& field : fields) {
    if (*field.Caption)
      band.Add(SheetLabel(std::string(field.Name) + "Caption", Utf8ToBig5(field.Caption), field.Left,
                          field.Top, 9));
    // The value stands 28 mm right of its caption, or at the field's own position without one: the
    // carrier name at 40 follows the carrier code at 28. Captions are UTF-8 literals and are
    // converted; values go in as they are.
    band.Add(SheetLabel(std::string(field.Name) + "QRLabel", field.Value,
                        field.Left + (*field.Caption ? 28 : 0), field.Top));
  }

  // A new condition needs a row here and its letter in kReleaseMarkCodes, since
  // ReleaseConditionMarks drops codes that are not listed there.
  const struct {
    char Code;
    const char* Caption;
  } marks[] = {{'1', "1.要押運"},
               {'3', "3.部份不得放行"},
               {'4', "4.驗放案件，憑海關驗貨關員簽章，始准放行"},
               {'7', "7.驗憑報單批示放行"},
               {'A', "A.查驗無異狀後，憑海關(驗放案件)"},
               {'B', "B.報單階段須加封海關電子封條，完成加封後始准放行"},
               {'C', "C.報單階段須儀器查驗並加封海關電子封條，完成儀檢及加封後始准放行"}};
  // Seven marks 6 mm apart run from 86 to 122, which leaves the caption at 132 free; an eighth
  // would still fit at 128.
  double top = 86;
  for (const auto& mark : marks) {
    band.Add(
        SheetLabel(std::string("ReleaseStatusCaption") + mark.Code, Utf8ToBig5(mark.Caption), 10, top, 9));
    ReportComponent tick = SheetLabel(std::string("ReleaseStatus") + mark.Code, "V", 2, top);
    // The tick is added for all conditions and merely disabled where the code is absent, so the
    // band has the same components for every notice.
    tick.Enabled = sheet.Marks.count(mark.Code) > 0;
    band.Add(tick);
    top += 6;
  }
  band.Add(SheetLabel("ContainerCaption", "標記及貨櫃號碼"_b5, 0, 132, 9));
  // The two areas stand side by side, 0 to 98 and 100 to 196 mm, and end at 234, just above the
  // notes.
  band.Add(SheetMemo("RemarksQRMemo", sheet.RemarkLines, 0, 138, 98, 96));
  band.Add(SheetMemo("SecondQRMemo", sheet.SecondLines, 100, 138, 96, 96));
  const char* notes[] = {"一、貨櫃號碼前加註星號「＊」者表示抽中人工查驗；",
                         "　　加註雙圈號「◎」者表示抽中儀器查驗，業經驗貨",
                         "　　(儀檢)關員簽章者表示已查驗。", "二、本單於貨物出倉裝船後由倉儲業(船公司)存檔，",
                         "　　不得作為其他用途。"};
  top = 238;
  int n = 0;
  for (const char* note : notes) {
    // The counter gives the labels distinct names, NoteQRLabel1 to NoteQRLabel5.
    band.Add(SheetLabel("NoteQRLabel" + std::to_string(++n), Utf8ToBig5(note), 0, top, 8));
    top += 4.5;
  }
  band.Add(SheetLabel("InspectorCaption", "驗貨(儀檢)關員簽章"_b5, 130, 238, 9));
  return report;
}

}  // namespace vyr
