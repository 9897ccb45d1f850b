// What the partner request documents share: the header they are read from,
// the element writers of each document family with their format codes, and
// the output as UTF-8 lines ended by CR LF.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The document families: each knows its own format codes, indents its
// levels its own way and writes an empty value as an empty element or not
// at all.
enum class PartnerFamily {
  Sovett,             // the loading order
  Mirtan,             // the insurance proposal, broker and customer data
  HalvarApplication,  // the tiapp application
  HalvarTurnOver,     // the turnover SOAP request
  HalvarEdi,          // the EDI SOAP request
  HalvarPolicy,       // the policy SOAP request
};

// The header of the open data file as the documents read it.
class PartnerHeader {
 public:
  virtual ~PartnerHeader() = default;
  // The entry's text; empty when the entry does not exist.
  virtual std::string Value(int entry) const = 0;
  // The entry's lines, a first mask line dropped.
  virtual std::vector<std::string> Lines(int entry) const = 0;
};

// The header of a work folder, read through the sender's header reader.
// std::runtime_error when the folder's Entry table cannot be opened: a
// document of empty elements is never written for a header not read.
class WorkFolderHeader : public PartnerHeader {
 public:
  explicit WorkFolderHeader(std::string workFolder);
  std::string Value(int entry) const override;
  std::vector<std::string> Lines(int entry) const override;

 private:
  std::string workFolder_;
};

// The value an element of the family writes for the format code: the
// header value of the entry (none for entry 0) converted by the code. A
// code the family does not know gives the header value as it stands.
// fileName is the document's own file, which the Sovett "PDF" code names.
std::string PartnerElementValue(PartnerFamily family, const std::string& code, int entry,
                                const PartnerHeader& header, const std::string& fileName = {});

// A document being built, one element or tag per line (Big5).
class PartnerDocument {
 public:
  PartnerDocument(PartnerFamily family, const PartnerHeader& header, std::string fileName = {})
      : family_(family), header_(header), fileName_(std::move(fileName)) {}

  // The element of a header entry (entry 0: none) by its format code; the
  // value is escaped for XML.
  void Element(int level, const std::string& tag, int entry, const std::string& code = "A");
  // An element of a value the writer gives (escaped); an empty value is
  // written as the family writes empty values.
  void Fixed(int level, const std::string& tag, const std::string& value);
  // An element of a given value whose emptiness writes the empty element
  // whatever the family (the fixed and always-empty lines of a layout).
  void FixedLine(int level, const std::string& tag, const std::string& value);
  void Open(int level, const std::string& tag);
  void Close(int level, const std::string& tag);
  // A line as it stands (declarations, envelopes).
  void Raw(const std::string& line) { lines_.push_back(line); }

  std::string Indent(int level) const;
  const PartnerHeader& Header() const { return header_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void Write(int level, const std::string& tag, const std::string& value, bool emptyElement);

  PartnerFamily family_;
  const PartnerHeader& header_;
  std::string fileName_;
  std::vector<std::string> lines_;
};

// The lines as the file's bytes: UTF-8 without a byte-order mark, each
// line ended by CR LF.
std::string PartnerDocumentBytes(const std::vector<std::string>& lines);

// Saves the lines at the path through a temporary file and a rename; a
// failed write keeps an earlier file and throws std::runtime_error with a
// Big5 reason naming the file.
void SavePartnerDocument(const std::vector<std::string>& lines, const std::string& path);

}  // namespace vyr
