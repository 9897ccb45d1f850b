// The page model of the page-layout text reader: a printout is cut into
// pages of a fixed length (page marks end a page early), and marks and line
// ranges decide which lines of each page are read. Pure functions over the
// source lines, so each rule is tested on its own.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// A start mark with its lead count (lines from the mark line to the first
// line read) and line limit (0: no limit).
struct PageStartMark {
  std::string Text;
  int Lead = 0;
  int Limit = 0;
};

// A line range "a" or "a-b" of a page, counted from 1.
struct PageLineRange {
  bool Set = false;
  int First = 0;
  int Last = 0;
};

// Reads "a" or "a-b" (both ends read as 0 when no number; an end of 0 below
// the start becomes 19999).
PageLineRange ParsePageLineRange(const std::string& value);

struct PageColumnShift {
  int Position = 0;
  char Direction = 'R';  // 'R' inserts blanks, 'L' deletes characters
  int Count = 0;
};

struct PageColumn {
  int Offset = 1;
  std::vector<PageColumnShift> Shifts;
};

struct PageLayout {
  int Offset = 0;
  int EffectiveOffset = 0;
  int PageLength = 0;
  int PageNo = 1;  // -1 the last page
  PageLineRange Line, Line1, Line2;
  std::vector<std::string> StartPageMarks, PageMarks, EndMarks, EndOfDataMarks, BigDescriptionMarks;
  std::vector<PageStartMark> StartMarks;
  int Columns = 0;
  std::string ColumnDirect = "LC";
  std::vector<PageColumn> ColumnLayout;  // by column number from 1, grown on demand
};

// The page mark as the source holds it: "$0C" is the form feed.
std::string PageMarkText(const std::string& mark);

// Fills the pages out to the page length (when page marks and a page length
// exist): a negative offset puts that many blank lines in front; a line
// holding a page mark gets blank lines before it so that it ends its page;
// the last page is filled with blank lines. Sets the effective offset (0
// unless the pages are filled).
void FillPages(std::vector<std::string>& lines, PageLayout& layout);

// The block of each start-page mark up to its page mark, written once per
// column: the two mark lines whole, the lines in between cut into the
// column's text; column after column (or line by line with "LR"). Lines
// outside such blocks are dropped. Nothing changes without two or more
// columns, start-page marks and page marks.
void SplitPageColumns(std::vector<std::string>& lines, const PageLayout& layout);

// The indexes of the lines the body pass reads, in order, by the page model:
// start-page and page marks, start and end marks (every page needs its own
// start mark), the line ranges per page and the end-of-data marks.
std::vector<int> SelectBodyLines(const std::vector<std::string>& lines, const PageLayout& layout);

// The index of the first line of the page a header statement addresses with
// page number -1: the last page (the only page without a page length).
int LastPageFirstLine(int lineCount, const PageLayout& layout);

}  // namespace vyr
