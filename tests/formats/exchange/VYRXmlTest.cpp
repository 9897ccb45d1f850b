/*
 * Checks that data files survive the way into a VYRXML file and back. The tests fill work with the
 * fixture's helpers, save it as a .DBD file in data and let WriteXmlFile turn that into UTF-8 XML
 * in out. The result is then parsed with pugixml as an independent reader, rebuilt into data files
 * with ReadVYRXMLFile, or both. Data files hold Big5, so expectations on the parsed XML pass
 * through Utf8 while expectations on rebuilt files stay in Big5. The last test looks only at the
 * opening lines and the time in them.
 */
#include "formats/exchange/VYRXml.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "formats/exchange/ExchangeFixture.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using exchange::BeginVYRXMLFile;
using exchange::ReadVYRXMLFile;
using exchange::WriteVYRXMLData;

class VYRXmlTest : public test::ExchangeTest {
 protected:
  // Writes the data files as a VYRXML file the way the callers do: the
  // closing line, saved, converted to UTF-8.
  std::string WriteXmlFile(const std::vector<std::string>& names, const std::string& file) {
    std::vector<std::string> lines;
    BeginVYRXMLFile(lines);
    // EXPECT and not ASSERT: the ASSERT macros return without a value and so do not compile in a
    // function that returns a string.
    for (const std::string& name : names) EXPECT_TRUE(WriteVYRXMLData(lines, data, name, true, true, false));
    lines.push_back("</VYRDBDFiles>");
    SaveLines(lines, file + ".big5");
    EXPECT_TRUE(ConvertFileToUTF8(file + ".big5", file));
    // The Big5 step must not stay behind, since the folder test compares the complete listing of
    // out.
    std::filesystem::remove(ToFsPath(file + ".big5"));
    return file;
  }
  static std::string Utf8(const std::string& big5) { return Big5ToUtf8(big5); }
  // The text of every text and CDATA section of the element.
  static std::string AllText(const pugi::xml_node& node) {
    // A "]]>" in a value is split over two CDATA sections, which the parser keeps as separate
    // child nodes. child_value() would return only the first, so the pieces are joined here.
    std::string text;
    for (const pugi::xml_node& child : node.children()) text += child.value();
    return text;
  }
};

TEST_F(VYRXmlTest, WrittenFileIsWellFormedAndReadsBackIntoEqualRows) {
  FillDeclaration(work);
  // "]]>" stands both inside the text and at its very end, and "&amp;" is meant literally: it has
  // to come back as those five characters and not as a single "&".
  PutEntry(work, 10020, "first ]]> still\r\n&amp; 台北\r\nend]]>"_b5);
  PutEntry(work, 10021, "^^^__\r\nmasked value");
  AppendRow(work, "Body", {"   1", "a]]>b & c"});
  // A row with a blank first cell continues the row above it.
  AppendRow(work, "Body", {"", "下一行 <x>"_b5});
  SaveDataFile(work, data + "A1234.DBD");
  const std::string file = WriteXmlFile({"A1234"}, out + "A1234.XML");

  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_file(ToFsPath(file).c_str());
  ASSERT_TRUE(parsed) << parsed.description();
  const pugi::xml_node dbd = document.child("VYRDBDFiles").child("DBDData");
  EXPECT_EQ(dbd.child_value("DBDFileName"), std::string("A1234"));
  EXPECT_EQ(dbd.child_value("DBDFilePath"), Utf8(data));
  const pugi::xml_node entries = dbd.child("EntryData");
  EXPECT_EQ(entries.child("E10016").child_value("OriginData"), std::string("EXW & FOB <CIF>"));
  EXPECT_EQ(entries.child("E10001").child_value("OriginData"), Utf8("台北市"_b5));
  // The parser turns CR LF into LF, so the expected text has bare line feeds here, while the
  // rebuilt data file further down has CR LF again.
  EXPECT_EQ(AllText(entries.child("E10020").child("OriginData")),
            Utf8("first ]]> still\n&amp; 台北\nend]]>"_b5));
  EXPECT_EQ(entries.child("E10021").child_value("TabCode"), std::string("^^^__"));

  // With an empty target the name is taken from DBDFileName. The folder in DBDFilePath is not
  // followed: it names data, yet the rebuilt file is found in out.
  ASSERT_TRUE(ReadVYRXMLFile(file, "", false, false));
  const std::string back = LoadDataFile(out + "A1234.DBD");
  EXPECT_EQ(EntryText(back, 10001), "台北市"_b5);
  EXPECT_EQ(EntryText(back, 10016), "EXW & FOB <CIF>");
  EXPECT_EQ(EntryText(back, 10020), "first ]]> still\r\n&amp; 台北\r\nend]]>"_b5);
  EXPECT_EQ(EntryText(back, 10021), "^^^__\r\nmasked value");
  EXPECT_EQ(EntryText(back, 10900), "line one\r\nline two");
  EXPECT_EQ(Rows(back, "Item"), Rows(work, "Item"));
  EXPECT_EQ(Rows(back, "Packing"), Rows(work, "Packing"));
  EXPECT_EQ(Rows(back, "Body"), Rows(work, "Body"));
}

// A repaired spreadsheet carries a cell's inner line break as ESC; form
// feeds and other control bytes come with pasted text. No XML parser reads a
// file holding them, so each is written as a blank.
TEST_F(VYRXmlTest, ControlBytesBecomeBlanksSoTheFileParses) {
  struct Case {
    int EntryNo;
    std::string Value, Expected;
  };
  // The literals are cut after each control byte because a hex escape takes in every hex digit
  // that follows: "\x1bB" would be read as one escape, 0x1bB, and "\x1b34" likewise.
  const std::vector<Case> cases = {
      {10020,
       "A\x1b"
       "B",
       "A B"},  // one line: OriginData
      {10021,
       "page\x0c"
       "two\x01",
       "page two "},  // one line, two control bytes
      {10022,
       "x\x1b"
       "y\r\nz\x1b",
       "x y\nz "},  // several lines: CDATA
      {10023,
       "12\x1b"
       "34",
       "12 34"},  // a value the breakdown looks at
  };
  for (const Case& c : cases) PutEntry(work, c.EntryNo, c.Value);
  AppendRow(work, "Body",
            {"   1",
             "cell\x1b"
             "break"});
  AppendRow(work, "Body", {"   2", "one\x1b"});
  // The blank first cell makes this a second line of item 2, so both rows end up in one DetailData
  // element as "one \ntwo ".
  AppendRow(work, "Body", {"", "two\x0b"});
  SaveDataFile(work, data + "C.DBD");
  const std::string file = WriteXmlFile({"C"}, out + "C.XML");
  // pugixml does not check characters, so the bytes are looked at as well.
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  // The cast matters: where char is signed, the bytes of UTF-8 characters from 0x80 up are
  // negative and would count as less than 0x20.
  for (const char c : bytes)
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
        << "byte " << static_cast<int>(c);

  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_file(ToFsPath(file).c_str());
  ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
  const pugi::xml_node dbd = document.child("VYRDBDFiles").child("DBDData");
  for (const Case& c : cases)
    EXPECT_EQ(
        AllText(dbd.child("EntryData").child(("E" + std::to_string(c.EntryNo)).c_str()).child("OriginData")),
        c.Expected)
        << c.EntryNo;
  std::vector<std::string> cells;
  for (const pugi::xml_node& detail : dbd.child("BodyData").children("DetailData"))
    cells.push_back(AllText(detail.child("F2").child("OriginData")));
  EXPECT_EQ(cells, (std::vector<std::string>{"cell break", "one \ntwo "}));
}

TEST_F(VYRXmlTest, EveryDataFileElementBecomesItsOwnDataFileInTheChosenFolder) {
  FillDeclaration(work);
  SaveDataFile(work, data + "A.DBD");
  PutEntry(work, 10001, "second");
  SaveDataFile(work, data + "B.DBD");
  const std::string file = WriteXmlFile({"A", "B"}, out + "Two.XML");
  // The target is a whole file name. The first DBDData element gets it unchanged, the second gets
  // "-2" before the extension, so neither overwrites the other.
  const std::string target = SubFolder("target") + "T.DBD";
  ASSERT_TRUE(ReadVYRXMLFile(file, target, false, false));
  EXPECT_EQ(EntryText(LoadDataFile(target), 10001), "台北市"_b5);
  EXPECT_EQ(EntryText(LoadDataFile(SubFolder("target") + "T-2.DBD"), 10001), "second");

  // A hostile folder and name from the file stay in the data folder.
  std::vector<std::string> lines{"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>",
                                 "<VYRDBDFiles>",
                                 "  <DBDData>",
                                 "    <DBDFilePath>/etc/</DBDFilePath>",
                                 "    <DBDFileName>../../x</DBDFileName>",
                                 "  </DBDData>",
                                 "</VYRDBDFiles>"};
  SaveLines(lines, out + "Hostile.XML");
  ASSERT_TRUE(ReadVYRXMLFile(out + "Hostile.XML", "", false, false));
  // The complete listing is compared: "../../x" is cut down to x.DBD, and an element without any
  // entries still produces a data file.
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"Hostile.XML", "Two.XML", "x.DBD"}));
}

TEST_F(VYRXmlTest, GenerationTimeIsUniversalTime) {
  const char* zone = std::getenv("TZ");
  // Copied before setenv, which may invalidate the string getenv returned. Afterwards the pointer
  // only tells whether TZ was set at all, because an empty TZ and a missing one mean different
  // zones.
  const std::string kept = zone ? zone : "";
  setenv("TZ", "Asia/Taipei", 1);
  tzset();
  std::vector<std::string> lines;
  BeginVYRXMLFile(lines);
  if (zone)
    setenv("TZ", kept.c_str(), 1);
  else
    unsetenv("TZ");
  // The zone is restored before the first ASSERT, so a failure cannot leave Taipei time to the
  // tests that follow.
  tzset();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
  // 2026-12-13 12:00 in Taipei (UTC+8).
  EXPECT_EQ(lines[2], "  <DataGenerationTime>2026-12-13T04:00:00Z</DataGenerationTime>");
}

}  // namespace
}  // namespace vyr
