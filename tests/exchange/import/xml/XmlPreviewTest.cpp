// An XML data file shown in the encoding the user picks: indented text in
// Big5 lines, the declaration left out when the file has none, and the
// reasons nothing is shown.
#include "exchange/import/xml/XmlPreview.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class XmlPreviewTest : public test::ProgramTest {};

TEST_F(XmlPreviewTest, EachEncodingReadsItsFileIntoIndentedLines) {
  std::string utf16;
  for (char16_t c :
       std::u16string(u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><a><b>\u7A05</b></a>")) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  const std::string wide = WriteFile("W.XML", utf16);
  XmlPreview preview = PreviewXmlFile(wide, XmlPreviewEncoding::Utf16LE);
  ASSERT_TRUE(preview.Ok) << preview.Error;
  EXPECT_EQ(preview.Lines, (std::vector<std::string>{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<a>",
                                                     "    <b>稅</b>"_b5, "</a>"}));
  EXPECT_EQ(preview.SavedText.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n    <b>", 0), 0u);

  // A Big5 file without a declaration, read as ANSI: the declaration the
  // preview writes is not shown.
  const std::string big5 = WriteFile("B.XML", "<a><b>許||</b></a>"_b5);
  EXPECT_FALSE(XmlFileDeclaresUtf8(big5));
  preview = PreviewXmlFile(big5, XmlPreviewEncoding::Ansi);
  ASSERT_TRUE(preview.Ok) << preview.Error;
  EXPECT_EQ(preview.Lines, (std::vector<std::string>{"<a>", "    <b>許||</b>"_b5, "</a>"}));

  EXPECT_TRUE(XmlFileDeclaresUtf8(WriteFile("U.XML", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a/>")));
}

TEST_F(XmlPreviewTest, AMissingFileNoEncodingOrBadXmlShowsNothing) {
  const std::string missing = Folder() + "none.xml";
  EXPECT_EQ(PreviewXmlFile(missing, XmlPreviewEncoding::Utf8).Error, missing + "\r\n找不到此檔案 !"_b5);
  EXPECT_EQ(PreviewXmlFile(WriteFile("A.XML", "<a/>"), XmlPreviewEncoding::None).Error,
            "請先選擇檔案編碼 !"_b5);
  const XmlPreview bad = PreviewXmlFile(WriteFile("C.XML", "<a><b></a>"), XmlPreviewEncoding::Utf8);
  EXPECT_FALSE(bad.Ok);
  EXPECT_FALSE(bad.Error.empty());
}

}  // namespace
}  // namespace vyr
