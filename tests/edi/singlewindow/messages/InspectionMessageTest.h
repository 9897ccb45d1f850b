// A run for the table-driven inspection messages: the work tables, the code
// tables of the main database, header entries and item rows written by
// number, the plug-in version set by the test, and the message's check and
// writer run on the folder.
#pragma once

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/messages/CheckFindings.h"
#include "edi/singlewindow/messages/MessageTables.h"
#include "edi/singlewindow/messages/OpenRunTest.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/StrictXml.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/ScopedHooks.h"

namespace vyr::test {

class InspectionMessageTest : public OpenRunTest {
 protected:
  using Check = bool (*)(const std::string&, std::vector<std::string>&);
  using Writer = bool (*)(const std::string&, std::vector<std::string>&, WrittenMessage*);

  // Opens the run with empty code tables of the given names.
  void Start(Check check, Writer writer, std::initializer_list<const char*> codeTables) {
    check_ = check;
    writer_ = writer;
    OpenRun(290, 60);
    DatabaseParams main;
    main.Folder = Folder() + "db/";
    std::filesystem::create_directories(FolderPath() / "db");
    RegisterDatabase("VYR", main);
    for (const char* name : codeTables) {
      TableDef codes;
      codes.Name = name;
      codes.Field("Type", FieldKind::String, 8).Field("Code", FieldKind::String, 8);
      FindDatabase("")->CreateTable(codes);
    }
  }
  void Version(const std::string& version) {
    hooks.Install(&PlugInVersionHooks::Version, [version] { return version; });
  }
  // Header entries, the texts UTF-8.
  void Entries(std::initializer_list<std::pair<int, const char*>> entries) {
    for (const auto& [entry, text] : entries) Entry(entry, text);
  }
  // A complete importer (tax payer) with a firm number and its kind.
  void ImporterEntries() {
    Entries({{13100, "22099131"},
             {13102, "58"},
             {13096, "ACME"},
             {13092, "甲公司"},
             {13098, "1 ROAD"},
             {13094, "台北市"},
             {13104, "02-1234"}});
  }
  void Entry(int entry, const std::string& utf8) {
    ASSERT_TRUE(WriteEntryField(*run.EntryTable, entry, Utf8ToBig5(utf8)));
  }
  // Rows of the item body: field numbers and their UTF-8 values.
  void Rows(const std::vector<std::vector<std::pair<int, std::string>>>& rows) {
    for (const auto& row : rows) {
      std::vector<std::pair<std::string, Variant>> values;
      for (const auto& [field, value] : row)
        values.emplace_back("F" + std::to_string(field), Variant(Utf8ToBig5(value)));
      AppendRow(*run.BodyTable, values);
    }
  }
  void ClearRows() {
    FindDatabase(Folder())->EmptyTable("Item");
    run.BodyTable->Close();
    run.BodyTable->Open();
  }
  // The message (UTF-8 lines), read by a strict parser.
  std::vector<std::string> Xml() {
    std::vector<std::string> lines;
    WrittenMessage written;
    EXPECT_TRUE(writer_(Folder(), lines, &written)) << Big5ToUtf8(written.Refusal);
    EXPECT_EQ(StrictXmlError(lines, nullptr), "");
    std::string text;
    for (std::string& line : lines) {
      line = Big5ToUtf8(line);
      text += line + "\n";
    }
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str())) << text;
    return lines;
  }
  std::string XmlText() {
    std::string text;
    for (const std::string& line : Xml()) text += line + "\n";
    return text;
  }
  // The whole findings listing of a check (UTF-8 lines).
  std::vector<std::string> CheckLines() {
    std::vector<std::string> lines;
    CloseDXErrorTable(run);
    check_(Folder(), lines);
    for (std::string& line : lines) line = Big5ToUtf8(line);
    return lines;
  }
  // The wording of every finding of a check, "E:" for an error and "W:" for
  // a warning before it.
  std::vector<std::string> Findings() {
    std::vector<std::string> found;
    std::string severity;
    for (const std::string& line : CheckLines()) {
      const std::size_t start = line.find_first_not_of(' ');
      if (start == std::string::npos) continue;
      const std::string text = line.substr(start);
      if (text.rfind("[錯誤]", 0) == 0) {
        severity = "E:";
      } else if (text.rfind("[警告]", 0) == 0) {
        severity = "W:";
      } else if (!severity.empty() && text.rfind("資料：", 0) != 0 && text[0] != '*') {
        found.push_back(severity + text);
      }
    }
    return found;
  }
  // The findings whose wording starts with one of the texts.
  std::vector<std::string> CheckFindings(const std::vector<std::string>& texts) {
    std::vector<std::string> lines;
    CloseDXErrorTable(run);
    check_(Folder(), lines);
    return FindingsHolding(lines, texts);
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
  static int Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }

  ScopedHooks hooks;

 private:
  Check check_ = nullptr;
  Writer writer_ = nullptr;
};

}  // namespace vyr::test
