// Rich text of the help pages: paragraphs of runs with their character look,
// read from and written to RTF. Texts are Big5; RTF carries them as \'hh
// bytes (code page 950) or \uN characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

struct RichRun {
  std::string Text;
  std::string Font;  // empty: the document's default font
  int HalfPoints = 24;
  int Color = 0;  // 0xRRGGBB
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
};

enum class RichAlignment { Left, Center, Right, Justify };

struct RichParagraph {
  RichAlignment Alignment = RichAlignment::Left;
  std::vector<RichRun> Runs;
};

struct RichDocument {
  std::vector<RichParagraph> Paragraphs;
};

// Reads an RTF text. Groups that are no part of the shown text (font and
// colour tables, style sheets, document information, pictures, "\*"
// destinations) are passed over; unknown control words are ignored.
RichDocument ReadRtf(std::string_view rtf);

// The document as RTF (code page 950), one paragraph a line.
std::string WriteRtf(const RichDocument& document);

// The paragraphs' texts joined by CR LF.
std::string RichPlainText(const RichDocument& document);

}  // namespace vyr
