/*
 * Converts between RTF and a document of paragraphs and runs. The parser walks the bytes once:
 * braces push and pop a CharState, control words change the state on top, and text bytes become
 * runs with the look in force at that moment. Font and colour tables are collected on the way and
 * must come before the text that refers to them. The writer goes the other way, building the body
 * first to learn which fonts and colours the tables need.
 */
#include "shell/help/RichText.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// What a brace group saves and restores: '{' pushes a copy of the top state and '}' drops it.
// Paragraph alignment is kept in the parser instead, so a closing brace does not undo it.
struct CharState {
  RichRun Look;  // the run's look without text
  bool Skip = false;
  int FontIndex = -1;
  int UnicodeSkip = 1;
};

class RtfParser {
 public:
  explicit RtfParser(std::string_view rtf) : rtf_(rtf) {}

  RichDocument Parse() {
    states_.push_back(CharState{});
    while (pos_ < rtf_.size()) {
      const char c = rtf_[pos_];
      if (c == '{') {
        ++pos_;
        states_.push_back(states_.back());
        continue;
      }
      if (c == '}') {
        ++pos_;
        EndGroup();
        continue;
      }
      if (c == '\\') {
        ControlWord();
        continue;
      }
      ++pos_;
      // Line ends in the file only lay out the RTF source and are not text.
      if (c == '\r' || c == '\n') continue;
      Text(std::string(1, c));
    }
    // Text after the last \par still makes a paragraph, while a file ending in \par gets no extra
    // one. An empty input gives one empty paragraph.
    if (!paragraph_.Runs.empty() || document_.Paragraphs.empty()) EndParagraph();
    return std::move(document_);
  }

 private:
  CharState& State() { return states_.back(); }

  void EndGroup() {
    // The bottom state is never popped, so State() has an element even when the input has more
    // closing than opening braces.
    if (states_.size() > 1) {
      // Closing an entry such as {\f0\fnil Name;} stores "Name" under 0, without the semicolon.
      if (inFontTable_ && states_.back().FontIndex >= 0 && !fontName_.empty()) {
        std::string name = fontName_;
        if (!name.empty() && name.back() == ';') name.pop_back();
        fonts_[states_.back().FontIndex] = name;
      }
      // Groups inside a table inherit Skip, so closing one entry does not end the table. It ends
      // at the brace where Skip goes from set to unset.
      const bool leavingTable = states_.back().Skip && !states_[states_.size() - 2].Skip;
      states_.pop_back();
      if (leavingTable) inFontTable_ = inColorTable_ = false;
    }
    fontName_.clear();
  }

  void Text(const std::string& bytes) {
    CharState& state = State();
    // The tables are tested before Skip because they set Skip themselves, and their text would
    // otherwise be lost.
    if (inColorTable_) {
      // Each semicolon closes one colour. The table ";\red255\green0\blue0;" gives entry 0 the
      // value 0 and entry 1 the value 0xFF0000, so \cf1 is red.
      if (bytes == ";") {
        colors_.push_back((red_ << 16) | (green_ << 8) | blue_);
        red_ = green_ = blue_ = 0;
      }
      return;
    }
    if (inFontTable_) {
      fontName_ += bytes;
      return;
    }
    if (state.Skip) return;
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    RichRun look = state.Look;
    // The font name is looked up when text arrives. An index that is not in the table leaves the
    // name empty, which stands for the default font.
    if (state.FontIndex >= 0) {
      if (auto font = fonts_.find(state.FontIndex); font != fonts_.end()) look.Font = font->second;
    }
    // Bytes with an unchanged look join the last run. This also puts the two bytes of a Big5
    // character back together, as they arrive in separate calls.
    if (!paragraph_.Runs.empty()) {
      RichRun& last = paragraph_.Runs.back();
      if (last.Font == look.Font && last.HalfPoints == look.HalfPoints && last.Color == look.Color &&
          last.Bold == look.Bold && last.Italic == look.Italic && last.Underline == look.Underline) {
        last.Text += bytes;
        return;
      }
    }
    look.Text = bytes;
    paragraph_.Runs.push_back(std::move(look));
  }

  // The alignment in force at the end counts for the whole paragraph, and it carries over to the
  // next one until \pard or another alignment word.
  void EndParagraph() {
    paragraph_.Alignment = alignment_;
    document_.Paragraphs.push_back(std::move(paragraph_));
    paragraph_ = RichParagraph{};
  }

  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads letters, an optional signed number and one space that belongs to the word: "\fs24 A"
  // gives "fs" with 24, and the text goes on at "A". A second space would be text.
  void ControlWord() {
    ++pos_;  // the backslash
    if (pos_ >= rtf_.size()) return;
    const char c = rtf_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    std::string word;
    while (pos_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[pos_]))) word += rtf_[pos_++];
    bool hasParam = false;
    long param = 0;
    if (pos_ < rtf_.size() && (rtf_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(rtf_[pos_])))) {
      const std::size_t start = pos_;
      ++pos_;
      while (pos_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[pos_]))) ++pos_;
      param = std::strtol(std::string(rtf_.substr(start, pos_ - start)).c_str(), nullptr, 10);
      hasParam = true;
    }
    if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
    Apply(word, hasParam, param);
  }

  void ControlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}': Text(std::string(1, c)); break;
      case '~': Text(" "); break;
      case '\'': {
        if (pos_ + 1 < rtf_.size()) {
          const int high = HexValue(rtf_[pos_]);
          const int low = HexValue(rtf_[pos_ + 1]);
          pos_ += 2;
          // \'a4 becomes the byte 10 * 16 + 4 = 164. A pair with a wrong digit is consumed without
          // giving text.
          if (high >= 0 && low >= 0) Text(std::string(1, static_cast<char>(high * 16 + low)));
        }
        break;
      }
      case '*': State().Skip = true; break;
      // A backslash right before a line end means the same as \par.
      case '\r':
      case '\n':
        if (!State().Skip) EndParagraph();
        break;
      default: break;
    }
  }

  // The order of the branches matters. The words that open a skipped group or a table come first,
  // "f" comes before the font table branch because there it gives the entry's index to EndGroup,
  // and the Skip test keeps the words below it from acting inside skipped groups.
  void Apply(const std::string& word, bool hasParam, long param) {
    CharState& state = State();
    // A switch word without a number turns the look on: "\b" and "\b1" are on, "\b0" is off.
    const bool on = !hasParam || param != 0;
    static const char* const kSkipped[] = {"stylesheet", "info",      "pict",      "header",
                                           "footer",     "headerl",   "headerr",   "footerl",
                                           "footerr",    "object",    "listtable", "listoverridetable",
                                           "rsidtbl",    "generator", "xmlnstbl"};
    for (const char* skipped : kSkipped) {
      if (word == skipped) {
        state.Skip = true;
        return;
      }
    }
    if (word == "fonttbl") {
      state.Skip = true;
      inFontTable_ = true;
    } else if (word == "colortbl") {
      state.Skip = true;
      inColorTable_ = true;
    } else if (inColorTable_) {
      if (word == "red") red_ = static_cast<int>(param);
      if (word == "green") green_ = static_cast<int>(param);
      if (word == "blue") blue_ = static_cast<int>(param);
    } else if (word == "f") {
      state.FontIndex = static_cast<int>(param);
    } else if (inFontTable_) {
      // font family and character-set words of the table
    } else if (state.Skip) {
      return;
    } else if (word == "par" || word == "line") {
      EndParagraph();
    } else if (word == "pard") {
      alignment_ = RichAlignment::Left;
    } else if (word == "plain") {
      state.Look = RichRun{};
      state.FontIndex = -1;
    } else if (word == "b") {
      state.Look.Bold = on;
    } else if (word == "i") {
      state.Look.Italic = on;
    } else if (word == "ul") {
      state.Look.Underline = on;
    } else if (word == "ulnone") {
      state.Look.Underline = false;
    } else if (word == "fs" && hasParam) {
      state.Look.HalfPoints = static_cast<int>(param);
    } else if (word == "cf") {
      // A negative index becomes a very large unsigned value, so it fails the range test below
      // like any unknown colour and gives 0.
      const auto index = static_cast<std::size_t>(param);
      state.Look.Color = index < colors_.size() ? colors_[index] : 0;
    } else if (word == "ql") {
      alignment_ = RichAlignment::Left;
    } else if (word == "qc") {
      alignment_ = RichAlignment::Center;
    } else if (word == "qr") {
      alignment_ = RichAlignment::Right;
    } else if (word == "qj") {
      alignment_ = RichAlignment::Justify;
    } else if (word == "tab") {
      Text("\t");
    } else if (word == "uc" && hasParam) {
      state.UnicodeSkip = static_cast<int>(param);
    } else if (word == "u" && hasParam) {
      UnicodeChar(param < 0 ? param + 65536 : param);
      pendingSkip_ = state.UnicodeSkip;
    } else if (word == "emdash") {
      Text("—"_b5);
    } else if (word == "bullet") {
      Text("•"_b5);
    }
  }

  void UnicodeChar(long code) {
    pendingSkip_ = 0;
    Text(Utf16ToBig5(std::u16string(1, static_cast<char16_t>(code))));
  }

  std::string_view rtf_;
  std::size_t pos_ = 0;
  std::vector<CharState> states_;
  RichDocument document_;
  RichParagraph paragraph_;
  RichAlignment alignment_ = RichAlignment::Left;
  std::map<int, std::string> fonts_;
  std::vector<int> colors_;
  std::string fontName_;
  bool inFontTable_ = false;
  bool inColorTable_ = false;
  int red_ = 0, green_ = 0, blue_ = 0;
  int pendingSkip_ = 0;
};

std::string EscapeRtf(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (c == '\t') {
      // The space ends the control word; without it a following letter would be read as part of
      // the word.
      out += "\\tab ";
    } else if (byte >= 0x80) {
      out += "\\'";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else if (byte >= 0x20) {
      out += c;
    }
  }
  return out;
}

const char* AlignmentWord(RichAlignment alignment) {
  switch (alignment) {
    case RichAlignment::Center: return "\\qc";
    case RichAlignment::Right: return "\\qr";
    case RichAlignment::Justify: return "\\qj";
    case RichAlignment::Left: break;
  }
  return "\\ql";
}

}  // namespace

RichDocument ReadRtf(std::string_view rtf) { return RtfParser(rtf).Parse(); }

std::string WriteRtf(const RichDocument& document) {
  std::vector<std::string> fonts;
  std::vector<int> colors;
  // Gives the position of a value in the list and appends it when new, so each font and colour
  // gets one table entry.
  auto indexOf = [](auto& list, const auto& value) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == value) return static_cast<int>(i);
    list.push_back(value);
    return static_cast<int>(list.size() - 1);
  };
  std::string body;
  for (const RichParagraph& paragraph : document.Paragraphs) {
    body += "\\pard";
    body += AlignmentWord(paragraph.Alignment);
    for (const RichRun& run : paragraph.Runs) {
      // Each run has its own group, so its look ends at the brace and the next run need not switch
      // anything off.
      body += "{\\f" + std::to_string(indexOf(fonts, run.Font));
      body += "\\fs" + std::to_string(run.HalfPoints);
      // Index 0 is the empty entry that the lone semicolon after \colortbl creates, so the first
      // colour used is \cf1.
      body += "\\cf" + std::to_string(indexOf(colors, run.Color) + 1);
      if (run.Bold) body += "\\b";
      if (run.Italic) body += "\\i";
      if (run.Underline) body += "\\ul";
      body += " " + EscapeRtf(run.Text) + "}";
    }
    body += "\\par\r\n";
  }
  std::string rtf = "{\\rtf1\\ansi\\ansicpg950\\deff0{\\fonttbl";
  // A document without runs still gets the font entry that \deff0 refers to.
  if (fonts.empty()) fonts.push_back({});
  for (std::size_t i = 0; i < fonts.size(); ++i)
    rtf += "{\\f" + std::to_string(i) + "\\fnil\\fcharset136 " + EscapeRtf(fonts[i]) + ";}";
  rtf += "}{\\colortbl;";
  for (const int color : colors)
    rtf += "\\red" + std::to_string((color >> 16) & 0xFF) + "\\green" + std::to_string((color >> 8) & 0xFF) +
           "\\blue" + std::to_string(color & 0xFF) + ";";
  rtf += "}\r\n" + body + "}\r\n";
  return rtf;
}

std::string RichPlainText(const RichDocument& document) {
  std::string text;
  for (std::size_t i = 0; i < document.Paragraphs.size(); ++i) {
    if (i > 0) text += "\r\n";
    for (const RichRun& run : document.Paragraphs[i].Runs) text += run.Text;
  }
  return text;
}

}  // namespace vyr
