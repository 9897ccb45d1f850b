// What each reply kind's detail panel shows: its captions with the columns
// beside them (names of ReplyDetailViews' records), its grids over the line
// tables, and the extras a few panels carry.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct ReplyPanelLine {
  std::string Caption;  // Big5
  std::vector<std::string> Fields;
};

struct ReplyPanelColumn {
  std::string Title;  // Big5
  std::string Field;
};

// A grid over line table Line of the view (its index in ReplyDetailView::Lines).
struct ReplyPanelGrid {
  std::string Name;
  int Line = 0;
  std::vector<ReplyPanelColumn> Columns;
};

struct ReplyPanelLayout {
  // The reply kind (X001Base's XMode) and the panel's name, also its caption
  // ("N903" is shown on the panel "NX903").
  std::string Kind;
  std::string Panel;
  std::vector<ReplyPanelLine> Lines;
  std::vector<ReplyPanelGrid> Grids;
  // A column of the main row shown as a word-wrapped text block below.
  std::string TextField;
  // A note shown below (Big5).
  std::string Note;
  // Tall panels put the exit button at the bottom left.
  bool Tall = false;
  bool NoticeMemo = false;     // the explanation memo and declaration-number box
  bool SupportButton = false;  // mails the message to the support desk
  bool FileButtons = false;    // the reply's XML and PDF files
  // A memo under the grids composed for the current row of the first grid
  // (ReplyItemMemos).
  bool ItemMemo = false;
  // First/prior/next/last buttons over the error grid.
  bool ErrorNavigator = false;
};

// The layout of the kind; nullptr for a kind without a panel.
const ReplyPanelLayout* FindReplyPanelLayout(const std::string& kind);

// The three files of an insurer's policy reply: XMLFilePath + XMLFileName,
// + PDFFileName and + PDFFileName2 (empty when the name is empty).
struct PolicyReplyFiles {
  std::string Xml, Pdf1, Pdf2;
};
PolicyReplyFiles PolicyReplyFilesOf(const std::string& folder, const std::string& xmlName,
                                    const std::string& pdfName, const std::string& pdfName2);

}  // namespace vyr
