// The run of one XML data import: the walk of the data file against the
// conversion-table tree, and the values it stores into header entries and
// body columns. Used by the files of this folder only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/import/dtx/ImportContext.h"
#include "exchange/import/xml/DtxTree.h"
#include "platform/db/Table.h"

namespace vyr::xmlimport {

// One body column collected in memory: a row per body row, each the lines
// of that row's value; numbered slots whose lines join the current row
// before a new row opens.
struct XmlBodyColumn {
  char Kind = 'I';
  int FieldNo = 0;
  std::vector<std::vector<std::string>> Rows;
  std::string DataType;
  std::vector<std::vector<std::string>> Slots;
};

struct XmlFieldDefinition {
  int FieldLength = 0;
  std::string Attribute;
  int UnitLength = 0;
  int Decimal = 0;
  std::string DefaultUnit;
  std::string UnitPosition;
};

// Big5ReplaceAll in place: the walk calls it on every value, and most hold
// nothing to replace, which then stay as they are without a copy.
void ReplaceInXmlText(std::string& text, std::string_view from, std::string_view to);

// The text of lines joined by line breaks, and split again.
std::vector<std::string> SplitXmlEntryLines(const std::string& data);
std::string JoinXmlLines(const std::vector<std::string>& lines);

class XmlTreeImport {
 public:
  XmlTreeImport(ImportContext& context, DTXTree& tree) : context_(context), tree_(tree) {}
  bool Run(const std::string& dataFile, const std::string& dtxFile, bool showError, std::string& message);

 private:
  // The walk (XmlDataImport.cpp).
  bool ReadXMLDataLine(std::string_view line);
  bool FinishDataTag(const std::string& tag, const std::string& text);
  bool MatchXMLDataElement(const std::string& tag, const std::string& text, bool push);
  void UpdateCondition(const std::string& name, const std::string& text);
  std::string StackPath() const;
  // The node's name upper-cased, made once per node: the tree does not
  // change while a file is read.
  const std::string& UpperName(const TDTXTreeClass& node);
  // The names of the node's children upper-cased, in their order.
  const std::vector<std::string>& UpperChildNames(const TDTXTreeClass& node);

  // The values (XmlValueStore.cpp).
  void StoreDTXValue(const TDTXFormatRec& spec, const std::string& value);
  void ConvertDTXValue(const TDTXFormatRec& spec, std::string value, std::vector<std::string>& list);
  void StoreDTXEntryValue(const TDTXFormatRec& spec, const std::string& value, bool convert);
  void StoreDTXBodyValue(const TDTXFormatRec& spec, const std::string& value, bool convert);
  void StoreReadDataTags(int entryNo, const std::string& value);
  void StoreDefineOrPlaceholder(const TDTXFormatRec& spec, const std::string& value);
  void StoreIntoTarget(const TDTXFormatRec& spec, const std::string& value, bool convert);
  void FinishComposition();

  // The body rows (XmlBodyRows.cpp).
  XmlBodyColumn& BodyColumn(char kind, int fieldNo);
  void EmptySlotsIntoRows();
  void FlushBodyRows();
  void RunBodyLoop(const std::string& element);
  int OpenNewBodyRow();
  void FormatColumnLines(const XmlBodyColumn& column, std::vector<std::string>& lines);

  // The attachment (XmlAttachment.cpp): false, after an error box that says
  // why, when it cannot be written.
  bool UpdateAttachment(const std::string& name, const std::string& text);
  bool WriteAttachment(const std::string& base64);

  ImportContext& context_;
  DTXTree& tree_;
  std::unique_ptr<Table> entry_;
  std::map<char, std::unique_ptr<Table>> bodies_;
  std::map<std::pair<char, int>, XmlFieldDefinition> definitions_;
  std::vector<const TDTXTreeClass*> stack_;
  std::unordered_map<const TDTXTreeClass*, std::string> upperNames_;
  std::unordered_map<const TDTXTreeClass*, std::vector<std::string>> upperChildNames_;
  std::string buffer_;
  std::string pending_;
  bool hasPending_ = false;
  bool inComment_ = false;
  std::string previousStart_;
  int runCount_ = 0;
  std::set<int> writtenEntries_;
  std::map<std::pair<char, int>, std::string> headerCopies_;
  std::vector<XmlBodyColumn> columns_;
  // A composed value (type F): the depth of the element that began it, its
  // spec and the text its placeholders are put into.
  std::size_t compositionDepth_ = 0;
  TDTXFormatRec compositionSpec_;
  std::string composedText_;
  std::string attachmentFolder_;
  std::string attachmentName_;
};

}  // namespace vyr::xmlimport
