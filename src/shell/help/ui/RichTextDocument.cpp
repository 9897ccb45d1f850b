/*
 * Converts help pages between RichDocument, a list of paragraphs made of runs, and Qt's text
 * document, in both directions. A paragraph maps to one text block and a run to one stretch of
 * text with a single character format. Text and font names pass through Q on the way into Qt and
 * through B5 on the way back. Filling a document and resetting it both replace the former content
 * and leave the modified flag off, so later changes can be told from loading.
 */
#include "shell/help/ui/RichTextDocument.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "shell/users/ui/FormTexts.h"

namespace vyr {

using namespace forms;

namespace {

Qt::Alignment ToQt(RichAlignment alignment) {
  switch (alignment) {
    case RichAlignment::Center: return Qt::AlignHCenter;
    case RichAlignment::Right: return Qt::AlignRight;
    case RichAlignment::Justify: return Qt::AlignJustify;
    case RichAlignment::Left: break;
  }
  return Qt::AlignLeft;
}

RichAlignment FromQt(Qt::Alignment alignment) {
  // Qt alignments are flag sets, so single bits are tested; a value with none of these three bits
  // counts as left.
  if (alignment & Qt::AlignHCenter) return RichAlignment::Center;
  if (alignment & Qt::AlignRight) return RichAlignment::Right;
  if (alignment & Qt::AlignJustify) return RichAlignment::Justify;
  return RichAlignment::Left;
}

}  // namespace

void FillTextDocument(QTextDocument& target, const RichDocument& document) {
  target.clear();
  QTextCursor cursor(&target);
  bool first = true;
  for (const RichParagraph& paragraph : document.Paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(ToQt(paragraph.Alignment));
    if (first) {
      // A cleared document still has one empty block. The first paragraph takes that block over;
      // inserting one for it too would leave an empty line at the top.
      cursor.setBlockFormat(block);
      first = false;
    } else {
      cursor.insertBlock(block);
    }
    for (const RichRun& run : paragraph.Runs) {
      QTextCharFormat look;
      if (!run.Font.empty()) look.setFontFamilies({Q(run.Font)});
      // Sizes are kept in half points: 23 gives 11.5 points.
      look.setFontPointSize(run.HalfPoints / 2.0);
      // The colour is packed as red, green, blue from the high byte down: 0xFF8000 gives 255, 128,
      // 0.
      look.setForeground(QColor((run.Color >> 16) & 0xFF, (run.Color >> 8) & 0xFF, run.Color & 0xFF));
      look.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
      look.setFontItalic(run.Italic);
      look.setFontUnderline(run.Underline);
      cursor.insertText(Q(run.Text), look);
    }
  }
  // The insertions above mark the document as changed, so the flag is cleared last.
  target.setModified(false);
}

RichDocument FromTextDocument(const QTextDocument& source) {
  RichDocument document;
  for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
    RichParagraph paragraph;
    paragraph.Alignment = FromQt(block.blockFormat().alignment());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat look = fragment.charFormat();
      RichRun run;
      run.Text = B5(fragment.text());
      const QStringList families = look.fontFamilies().toStringList();
      if (!families.isEmpty()) run.Font = B5(families.front());
      // A size of 0 means the format sets no point size, and the run keeps its default. Adding 0.5
      // rounds before the cast: 11.5 points give 23.5, cut to 23.
      if (look.fontPointSize() > 0) run.HalfPoints = static_cast<int>(look.fontPointSize() * 2 + 0.5);
      const QColor color = look.foreground().color();
      run.Color = (color.red() << 16) | (color.green() << 8) | color.blue();
      run.Bold = look.fontWeight() >= QFont::Bold;
      run.Italic = look.fontItalic();
      run.Underline = look.fontUnderline();
      paragraph.Runs.push_back(std::move(run));
    }
    document.Paragraphs.push_back(std::move(paragraph));
  }
  return document;
}

void SetDefaultPageLook(QTextDocument& target) {
  target.clear();
  QFont font(QStringLiteral("FixedSys"), 12);
  target.setDefaultFont(font);
  QTextCursor cursor(&target);
  QTextBlockFormat block;
  block.setAlignment(Qt::AlignLeft);
  block.setTextIndent(0);
  block.setLeftMargin(0);
  block.setRightMargin(0);
  cursor.setBlockFormat(block);
  QTextCharFormat look;
  look.setFont(font);
  look.setForeground(Qt::black);
  cursor.setCharFormat(look);
  target.setModified(false);
}

}  // namespace vyr
