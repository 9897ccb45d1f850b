// Word documents read without Word: a DOCX is read with libzip and pugixml
// for its paragraphs, tables, frames and text boxes; ".doc" and ".rtf" are
// first turned into DOCX by LibreOffice when it is installed.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// A paragraph of the body: its text (Big5), its page (from 1, counted at
// page breaks), and for a frame or text box its place in cm from the page's
// top left.
struct WordParagraph {
  std::string Text;
  int Page = 1;
  bool Positioned = false;
  double TopCm = 0, LeftCm = 0;
  // The frame or text box the paragraph belongs to (0: the body); the
  // further paragraphs of one box continue its first.
  int Box = 0;
  // A text box (a drawing shape) rather than a frame.
  bool Shape = false;
  std::vector<double> TabStopsCm;
  // Which of the tab stops are right-aligned: their text ends at the stop.
  std::vector<bool> TabStopsRight;
};

struct WordDocumentText {
  // The body paragraphs in order (a table's cells each as paragraphs), with
  // their pages and tab stops; frames and text boxes carry their places.
  std::vector<WordParagraph> Paragraphs;
  // The body as text lines: each paragraph a line, each table row one line
  // of its cells joined by tabs.
  std::vector<std::string> TabbedLines;
  // The body as rows of cells: a paragraph one cell, a table row its cells.
  std::vector<std::vector<std::string>> Rows;
  // The document's default tab stop in cm (Word's own default, 1.27 cm,
  // when the document names none).
  double DefaultTabStopCm = 1.27;
};

// Reads a DOCX; false with the reason in message.
bool ReadDocx(const std::string& file, WordDocumentText& document, std::string& message);

// The DOCX to read for a Word file: a ".docx" itself; a ".doc" or ".rtf"
// converted by LibreOffice ("soffice", found through PATH, run with an
// argument vector and a time limit) into outFolder. False with the reason in
// message when LibreOffice is missing or fails.
bool WordFileAsDocx(const std::string& file, const std::string& outFolder, std::string& docx,
                    std::string& message);

}  // namespace vyr
