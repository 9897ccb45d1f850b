// A master form, a working set and a main database made in the test, for
// the XML message writer: templates are written as Big5 files of the test.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "formats/datafile/DataFileFixture.h"

namespace vyr::test {

class XmlMessageTest : public DataFileTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the template (UTF-8 source text, stored as Big5 lines with CR LF).
  std::string Template(const std::string& name, const std::vector<std::string>& lines);
  // Appends an item row: mark, name, quantity, date.
  void Item(const std::string& mark, const std::string& name, const std::string& quantity = {},
            const std::string& date = {});
  // Runs begin, write and end; the output file is out.xml of the test folder.
  bool Write(const std::string& templateFile, const std::string& bodies = "All", bool showChecks = false,
             const std::string& mode = {});
  std::string Output() const;  // the written bytes
  // The written lines, as UTF-8 text without the line ends.
  std::vector<std::string> OutputLines() const;
  // True when the written file (converted to UTF-8 first when it is Big5)
  // parses as XML into the document.
  bool ParseOutput(pugi::xml_document& document) const;

  std::string outFile;
};

}  // namespace vyr::test
