/*
 * Builds the surroundings of the XML writer tests and carries text between the UTF-8 sources and
 * the Big5 files. SetUp registers a database in the test folder, makes the master form and then
 * the work tables; tests add rows, write a template and read back out.xml.
 */
#include "formats/xmlmessage/XmlMessageFixture.h"

#include <filesystem>

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "common/messages/XNoMapFields.h"
#include "formats/datafile/WorkTables.h"
#include "formats/xmlmessage/XmlMessageWriter.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {

using namespace literals;

void XmlMessageTest::SetUp() {
  DataFileTest::SetUp();
  Global.DatabasePath = Folder() + "db/";
  std::filesystem::create_directories(ToFsPath(Global.DatabasePath));
  DatabaseParams params;
  params.Folder = Global.DatabasePath;
  RegisterDatabase("VYR", params);
  // The titles appear in the writer's messages, for example I2(品名), so a changed title breaks the
  // tests that compare them.
  MakeMasterForm({{'I', 1, "項次"_b5, 5, "A"},
                  {'I', 2, "品名"_b5, 30, "W"},
                  {'I', 3, "數量"_b5, 20, "A"},
                  {'I', 4, "日期"_b5, 10, "A"},
                  {'P', 1, "箱號"_b5, 5, "A"},
                  {'P', 2, "貨櫃"_b5, 15, "A"},
                  {'X', 1, "序號"_b5, 5, "A"},
                  {'T', 1, "序號"_b5, 5, "A"}});
  // If this fails, SetUp returns here and the test body is not run.
  ASSERT_TRUE(datafile::MakeWorkTables(work, false, false));
  *Global.Roles.TextRole("IV00") = "F1";
  outFile = Folder() + "out.xml";
}

void XmlMessageTest::TearDown() {
  // Ends runs that a test began itself. After Write this is a second end, so ending twice must be
  // harmless.
  EndDTXXMLWrite();
  DataFileTest::TearDown();
}

std::string XmlMessageTest::Template(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToBig5(line) + "\r\n";
  return WriteFile(name, bytes);
}

void XmlMessageTest::Item(const std::string& mark, const std::string& name, const std::string& quantity,
                          const std::string& date) {
  // Values go in by position as I1 to I4. Mark and date are stored unconverted, so keep them
  // ASCII.
  AppendRow(work, "Item", {mark, Utf8ToBig5(name), Utf8ToBig5(quantity), date});
}

bool XmlMessageTest::Write(const std::string& templateFile, const std::string& bodies, bool showChecks,
                           const std::string& mode) {
  BeginDTXXMLWrite(mode);
  const bool written = WriteDTXXMLFile(templateFile, outFile, bodies, 8, showChecks);
  EndDTXXMLWrite();
  return written;
}

std::string XmlMessageTest::Output() const { return FileBytes(outFile); }

std::vector<std::string> XmlMessageTest::OutputLines() const {
  std::vector<std::string> lines;
  // Big5 trail bytes are never CR or LF, so splitting before converting is sound. UTF-8 output
  // needs Output() or ParseOutput() instead.
  for (const std::string& line : SplitTextLines(Output())) lines.push_back(Big5ToUtf8(line));
  return lines;
}

bool XmlMessageTest::ParseOutput(pugi::xml_document& document) const {
  std::string bytes = Output();
  const bool big5 = bytes.find("encoding=\"Big5\"") != std::string::npos;
  if (big5) bytes = Big5ToUtf8(bytes);
  // The encoding is forced because converted text still declares Big5. The buffer is copied, so
  // the document outlives it.
  const pugi::xml_parse_result result = document.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  return static_cast<bool>(result);
}

}  // namespace vyr::test
