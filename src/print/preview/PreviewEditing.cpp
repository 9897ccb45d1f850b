/*
 * Carries out the preview's edits on a ShownPage held in memory: adding and changing texts,
 * copying, pasting and sizing pictures. A text and its underline rows are separate entries of
 * page.Texts tied by a shared group number, which EditedTextOf and ChangePageText use to find them
 * again. Copying writes a binary block through PutNumber and PutText, and PasteBlock reads it back
 * through BlockReader in the same field order, so both sides have to change together. Rows that
 * lose their underline are hidden and stay in the vector, which keeps the indexes of the other
 * texts valid.
 */
#include "print/preview/PreviewEditing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/printing/PrintUnits.h"
#include "common/text/NumberTexts.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The clipboard block: "VYRC", a version, the component count, then each
// component as a kind byte and its fields; numbers are 32-bit little-endian,
// texts their length then their bytes.
constexpr char kBlockMagic[] = "VYRC";
// PasteBlock refuses any other version, so a change to the block's layout needs a new number here.
constexpr std::uint8_t kBlockVersion = 1;
// The largest length, 65536 bytes, that BlockReader accepts for one text.
constexpr std::size_t kMostBlockText = 1 << 16;

// The low byte goes first: 258 is written as 02 01 00 00 and -1 as four FF bytes.
void PutNumber(std::string& out, std::int64_t value) {
  const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
  for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, const std::string& text) {
  PutNumber(out, static_cast<std::int64_t>(text.size()));
  out += text;
}

// Reads a block front to back, each read checking the bytes left before it advances. The position
// never passes the end, so size() - at_ cannot wrap. The block is held by reference and has to
// outlive the reader. After a failed read the position may already be past a length field, so the
// caller should give up on the block.
class BlockReader {
 public:
  explicit BlockReader(const std::string& block) : block_(block) {}
  bool Number(int& value) {
    if (block_.size() - at_ < 4) return false;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
      bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(block_[at_ + i])) << (8 * i);
    at_ += 4;
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  bool Text(std::string& text) {
    int length = 0;
    // The sign is tested before the cast, since a negative length would turn into a huge unsigned
    // one.
    if (!Number(length) || length < 0 || static_cast<std::size_t>(length) > kMostBlockText ||
        static_cast<std::size_t>(length) > block_.size() - at_)
      return false;
    text = block_.substr(at_, static_cast<std::size_t>(length));
    at_ += static_cast<std::size_t>(length);
    return true;
  }
  bool Byte(char& byte) {
    if (at_ >= block_.size()) return false;
    byte = block_[at_++];
    return true;
  }
  bool Skip(std::size_t count) {
    if (block_.size() - at_ < count) return false;
    at_ += count;
    return true;
  }
  bool AtEnd() const { return at_ == block_.size(); }
  std::size_t Left() const { return block_.size() - at_; }

 private:
  const std::string& block_;
  std::size_t at_ = 0;
};

PageText NewText(const std::string& type, const std::string& text, int x, int y, int group,
                 const FontSpec& font, const std::string& combineId) {
  PageText line;
  line.Type = type;
  line.Text = text;
  line.Left = x;
  line.Top = y;
  line.GroupNo = group;
  line.Font = font;
  line.CombineID = combineId;
  return line;
}

// Growing the vector can move its elements, so references into page.Texts do not survive this
// call. The returned index does.
int Append(ShownPage& page, PageText text) {
  page.Texts.push_back(std::move(text));
  return static_cast<int>(page.Texts.size()) - 1;
}

// LoadShownPage starts NextGroupNo above the highest group on the page, so a number taken here
// does not collide with a loaded one.
int TakeGroupNo(ShownPage& page) { return page.NextGroupNo++; }

}  // namespace

// The counter grows once per call, so all lines and their underline rows share one origin. For
// each line the underline rows are appended before the text itself.
std::vector<int> AddPageText(ShownPage& page, int x, int y, const TextDialogValues& values, int lineHeight,
                             int& counter) {
  std::vector<int> added;
  const std::string combineId = "TempE-" + std::to_string(counter++);
  int group = -1;
  const bool underlined = !values.UnderlineText.empty() || !values.UnderlineChar.empty();
  // Taken once before the loop, so that all the lines join the same group.
  if (underlined) group = TakeGroupNo(page);
  for (const std::string& line : values.Lines) {
    if (!values.UnderlineText.empty())
      added.push_back(Append(page, NewText("_", values.UnderlineText, x, y, group, values.Font, combineId)));
    if (!values.UnderlineChar.empty())
      added.push_back(Append(page, NewText("v", std::string(line.size(), values.UnderlineChar[0]), x, y,
                                           group, values.Font, combineId)));
    added.push_back(
        Append(page, NewText("A", line, x, y, underlined ? group : kModeText, values.Font, combineId)));
    y += lineHeight;
  }
  return added;
}

// An index out of range leaves values untouched; after that check they are cleared even if no text
// is found.
int EditedTextOf(const ShownPage& page, int clicked, TextDialogValues& values) {
  if (clicked < 0 || clicked >= static_cast<int>(page.Texts.size())) return -1;
  const PageText& pressed = page.Texts[clicked];
  int edited = -1;
  values = {};
  // Groups from kModeFirstGroup up belong together, so clicking an underline row leads to its
  // text. Below that number the clicked entry stands for itself.
  if (pressed.GroupNo >= kModeFirstGroup) {
    for (int i = 0; i < static_cast<int>(page.Texts.size()); ++i) {
      const PageText& text = page.Texts[i];
      // Rows hidden by an earlier change no longer count as part of the group.
      if (!text.Visible || text.GroupNo != pressed.GroupNo) continue;
      if (text.Type == "A") edited = i;
      if (text.Type == "_" && !Trim(text.Text).empty()) values.UnderlineText = text.Text;
      // Only the first byte is taken, because the row holds that character repeated.
      if (text.Type == "v" && !Trim(text.Text).empty()) values.UnderlineChar = text.Text.substr(0, 1);
    }
  } else {
    edited = clicked;
  }
  if (edited < 0) return -1;
  values.Lines = {page.Texts[edited].Text};
  values.Font = page.Texts[edited].Font;
  return edited;
}

// Finds the text through EditedTextOf, then walks the new lines once. Existing underline rows are
// updated in place, and missing ones are appended when the dialog asks for them. An empty list of
// lines changes nothing.
void ChangePageText(ShownPage& page, int clicked, const TextDialogValues& values, int lineHeight) {
  TextDialogValues old;
  const int edited = EditedTextOf(page, clicked, old);
  if (edited < 0) return;
  const int oldGroup = page.Texts[edited].GroupNo;
  // The underline rows of the group, when it has them.
  int under = -1, marks = -1;
  if (oldGroup >= kModeFirstGroup) {
    for (int i = 0; i < static_cast<int>(page.Texts.size()); ++i) {
      const PageText& text = page.Texts[i];
      // Blank underline rows are passed over, as in EditedTextOf, so they count as absent.
      if (!text.Visible || text.GroupNo != oldGroup || Trim(text.Text).empty()) continue;
      if (text.Type == "_") under = i;
      if (text.Type == "v") marks = i;
    }
  }
  // A copy is needed here, because the Append calls below can reallocate page.Texts and leave a
  // reference dangling.
  const PageText base = page.Texts[edited];
  // Stays -1 until some underline applies. For a plain text given two lines and an underline
  // character, the first line takes a new group and the second reuses it.
  int group = -1;
  int y = base.Top;
  for (std::size_t i = 0; i < values.Lines.size(); ++i) {
    const std::string& line = values.Lines[i];
    if (under >= 0) {
      if (values.UnderlineText.empty()) {
        page.Texts[under].Visible = false;
      } else {
        page.Texts[under].Text = values.UnderlineText;
        group = oldGroup;
      }
    } else if (!values.UnderlineText.empty()) {
      // If the text already has a row of the other kind, its old group is kept, so that both kinds
      // stay with the text.
      if (group < 0) group = marks >= 0 ? oldGroup : TakeGroupNo(page);
      PageText text = NewText("_", values.UnderlineText, base.Left, y, group, values.Font, base.CombineID);
      text.IsItemRow = base.IsItemRow;
      Append(page, std::move(text));
    }
    if (marks >= 0) {
      if (values.UnderlineChar.empty()) {
        page.Texts[marks].Visible = false;
      } else {
        // The row stands under the first line and keeps that line's length.
        if (i == 0) page.Texts[marks].Text = std::string(line.size(), values.UnderlineChar[0]);
        group = oldGroup;
      }
    } else if (!values.UnderlineChar.empty()) {
      if (group < 0) group = under >= 0 ? oldGroup : TakeGroupNo(page);
      PageText text = NewText("v", std::string(line.size(), values.UnderlineChar[0]), base.Left,
                              y + lineHeight, group, values.Font, base.CombineID);
      text.IsItemRow = base.IsItemRow;
      Append(page, std::move(text));
    }
    // The text's own underline rows serve all its lines; only a text without
    // them gets new rows for each line.
    if (i == 0) {
      page.Texts[edited].Text = line;
      page.Texts[edited].Font = values.Font;
      // Runs after the underline steps, which have settled the group by now.
      page.Texts[edited].GroupNo = group >= 0 ? group : kModeText;
    } else {
      PageText text =
          NewText("A", line, base.Left, y, group >= 0 ? group : kModeText, values.Font, base.CombineID);
      text.IsItemRow = base.IsItemRow;
      Append(page, std::move(text));
    }
    y += lineHeight;
  }
}

// The components are gathered first because their count stands ahead of them in the block. Group
// number and origin are not written; PasteBlock assigns its own.
std::string CopySelectionBlock(const ShownPage& page) {
  std::string body;
  int count = 0;
  for (const PageText& text : page.Texts) {
    if (!text.Visible || !text.Selected) continue;
    body += 'T';
    PutNumber(body, text.Left);
    PutNumber(body, text.Top);
    PutText(body, text.Text);
    PutText(body, text.Font.Name);
    // Sizes are stored as whole numbers, so 10.5 is copied as 11.
    PutNumber(body, static_cast<std::int64_t>(std::lround(text.Font.Size)));
    PutNumber(body, FontStyleBits(text.Font));
    PutNumber(body, text.Font.Color);
    PutText(body, text.Type);
    ++count;
  }
  for (const PagePicture& picture : page.Pictures) {
    if (!picture.Visible || !picture.Selected) continue;
    body += 'P';
    PutNumber(body, picture.Left);
    PutNumber(body, picture.Top);
    PutNumber(body, picture.Width);
    PutNumber(body, picture.Height);
    body += picture.Transparent ? '\1' : '\0';
    PutText(body, picture.FileName);
    ++count;
  }
  if (count == 0) return {};
  // The explicit length keeps the literal's closing zero byte out of the block.
  std::string block(kBlockMagic, 4);
  block += static_cast<char>(kBlockVersion);
  PutNumber(block, count);
  return block + body;
}

std::string CopySelectionText(const ShownPage& page) {
  std::string text;
  for (const PageText& item : page.Texts)
    if (item.Visible && item.Selected) text += item.Text + "\r\n";
  return text;
}

// Components collect in local vectors, so a failure at any point leaves both the page and the
// counter as they were.
bool PasteBlock(ShownPage& page, const std::string& block, int offset, int& counter) {
  // The whole block is read and checked before anything lands on the page.
  BlockReader reader(block);
  char version = 0;
  int count = 0;
  // A block shorter than four bytes simply compares unequal. Each component takes at least its
  // kind byte, so a count above the bytes left must be false and is refused before the loop.
  if (block.compare(0, 4, kBlockMagic, 4) != 0 || !reader.Skip(4) || !reader.Byte(version) ||
      version != static_cast<char>(kBlockVersion) || !reader.Number(count) || count <= 0 ||
      static_cast<std::size_t>(count) > reader.Left())
    return false;
  std::vector<PageText> texts;
  std::vector<PagePicture> pictures;
  for (int i = 0; i < count; ++i) {
    char kind = 0;
    if (!reader.Byte(kind)) return false;
    if (kind == 'T') {
      PageText text;
      int size = 0, style = 0;
      if (!reader.Number(text.Left) || !reader.Number(text.Top) || !reader.Text(text.Text) ||
          !reader.Text(text.Font.Name) || !reader.Number(size) || !reader.Number(style) ||
          !reader.Number(text.Font.Color) || !reader.Text(text.Type))
        return false;
      // These are the three types that LoadShownPage also takes as texts.
      if (text.Type != "A" && text.Type != "_" && text.Type != "v") return false;
      // The style has to fit in four bits, and the size is held to 0 through 400.
      if (size < 0 || size > 400 || style < 0 || style > 15) return false;
      text.Font.Size = size;
      ApplyFontStyleBits(style, text.Font);
      texts.push_back(std::move(text));
    } else if (kind == 'P') {
      PagePicture picture;
      char transparent = 0;
      if (!reader.Number(picture.Left) || !reader.Number(picture.Top) || !reader.Number(picture.Width) ||
          !reader.Number(picture.Height) || !reader.Byte(transparent) || !reader.Text(picture.FileName))
        return false;
      picture.Transparent = transparent != 0;
      pictures.push_back(std::move(picture));
    } else {
      return false;
    }
  }
  // Bytes after the last component make the block invalid.
  if (!reader.AtEnd()) return false;
  for (PageText& text : texts) {
    text.Left += offset;
    text.Top += offset;
    // Each text becomes independent: a copied text and its underline rows no longer share a group,
    // and each gets its own origin.
    text.GroupNo = kModeText;
    text.CombineID = "TempE-" + std::to_string(counter++);
    text.Selected = true;
    page.Texts.push_back(std::move(text));
  }
  for (PagePicture& picture : pictures) {
    picture.Left += offset;
    picture.Top += offset;
    page.Pictures.push_back(std::move(picture));
  }
  return true;
}

void PastePlainText(ShownPage& page, const std::string& text, int x, int y, int lineHeight, int& counter) {
  const std::string combineId = "TempE-" + std::to_string(counter++);
  FontSpec font;
  font.Name = page.FontName;
  font.Size = page.FontSize > 0 ? page.FontSize : 11;
  std::string line;
  // Works on line and y by reference, so each call leaves an empty line and the next row's
  // position behind.
  auto place = [&] {
    PageText pasted = NewText("A", line, x, y, kModeText, font, combineId);
    pasted.Selected = true;
    page.Texts.push_back(std::move(pasted));
    y += lineHeight;
    line.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Dropping CR makes CR LF and a lone LF break lines alike. An empty line still places an empty
    // text and moves down one line height.
    if (text[i] == '\r') continue;
    if (text[i] == '\n') {
      place();
      continue;
    }
    line += text[i];
  }
  // Places a last line that has no line break. Text ending in a break gets no extra empty row.
  if (!line.empty()) place();
}

// A picture that started at 300 by 200 and is now 150 wide gives 150 * 200 / 300 = 100. The
// product is formed in 64 bits, and the division drops any fraction.
int KeepAspect(int size, int startSize, int startOther) {
  if (startSize == 0) return -1;
  return static_cast<int>(static_cast<std::int64_t>(size) * startOther / startSize);
}

int StepPictureSize(const std::string& sizeText, const std::string& stepText, bool larger) {
  std::int64_t size = 0, step = 0;
  if (!TryTextToInt(Trim(sizeText), size) || size <= 0 || size > 100000) return -1;
  // A step out of range falls back to 10 just as unreadable text does.
  if (!TryTextToInt(Trim(stepText), step) || step < -100000 || step > 100000) step = 10;
  // Stepping 15 down by 10 gives 10, not 5. The limits above keep the result well within an int.
  const std::int64_t moved = larger ? size + step : std::max<std::int64_t>(size - step, 10);
  return static_cast<int>(moved);
}

// 600 pixels at 300 dpi are 50.8 mm, which MMToPixels turns into page pixels.
int PictureLengthOnPage(int pixels, int dpi) { return MMToPixels(pixels * 25.4 / (dpi >= 1 ? dpi : 300)); }

}  // namespace vyr
