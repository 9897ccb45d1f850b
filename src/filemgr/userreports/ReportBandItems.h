// The fixed items of a user report's page header (start and end date,
// preparer, page count), summary (row count and column sums) and page footer
// (date, page number, row count): sections PageHeader, Summary and PageFooter
// of its settings text, read with the editors' defaults and written back in
// the editors' key order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vyr {

// One placed text: its text (a title, or the format of a value), place in
// dots within its band, export cell (0 not set), size when not auto-sized
// and font (style bits 1 bold, 2 italic, 4 underline, 8 strikeout; colour a
// stored BGR number).
struct BandItem {
  std::string Text;
  int Alignment = 0;
  bool AutoSize = true;
  int Top = 10, Left = 10, Row = 0, Column = 0, Width = 0, Height = 0;
  std::string FontName;
  int FontSize = 11, FontStyle = 0, FontColor = 0;
};

struct BandFrameSettings {
  bool Top = false, Right = false, Left = false, Bottom = false;
  int PenWidth = 1;
  int Height = 20;
};

struct PageHeaderItems {
  bool StartDatePrint = false, EndDatePrint = false, LoginUserPrint = false, TotalPagePrint = false;
  BandItem StartDate, StartDateTitle, EndDate, EndDateTitle, LoginUser, LoginUserTitle, TotalPage,
      TotalPageTitle;
};

// A column sum: Text is its display format.
struct SumItem {
  std::string FieldName;
  BandItem Item;
};

inline constexpr int kMaxReportSums = 99;

struct SummaryItems {
  bool Print = false;
  std::vector<SumItem> Sums;
  bool CountPrint = false;
  BandItem Count, CountTitle;
  BandFrameSettings Frame;
};

struct PageFooterItems {
  bool Print = false;
  bool DatePrint = false, PagePrint = false, CountPrint = false, CountPrintLastPage = false;
  bool FooterFrameSummary = false;
  BandItem Date, DateTitle, Page, PageTitle, Count, CountTitle;
  BandFrameSettings Frame;
};

// A number, font value or size that is not a number reads as its default.
PageHeaderItems ReadPageHeaderItems(const std::string& settings);
SummaryItems ReadSummaryItems(const std::string& settings);
PageFooterItems ReadPageFooterItems(const std::string& settings);

// The settings text with the section written in full; other sections and
// keys stay. More than 99 sums are refused (false, the text unchanged): the
// keys number sums with two digits.
std::string WritePageHeaderItems(const std::string& settings, const PageHeaderItems& items);
bool WriteSummaryItems(std::string& settings, const SummaryItems& items);
std::string WritePageFooterItems(const std::string& settings, const PageFooterItems& items);

// A new sum of the column as the summary editor adds it, the count-th.
SumItem NewSumItem(const std::string& fieldName, int count);

// Which properties of one sum the summary editor copies to all the others;
// the left edge and the export cell are never copied.
struct SumCopyChoice {
  bool Format = true, Font = true, AutoSize = true, Alignment = true, Top = true, Height = true, Width = true;
};
void CopySumProperties(std::vector<SumItem>& sums, std::size_t from, const SumCopyChoice& choice);
// Removes the sum; the rest move up with all their settings. The sum to
// select afterwards: the same place, else the last, -1 when none is left.
int DeleteSum(std::vector<SumItem>& sums, std::size_t index);

}  // namespace vyr
