// The template of an XML-writing conversion table (.DTX) as the XML message
// writer holds it: the element tree with one parsed field reference per
// element text and attribute value, and the rules set by the keyword lines
// of its comments.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vyr {

// A field reference: "field,type,option,start,length,delete,prefix,suffix,
// lookup,pattern". Body "z" marks a reference whose field could not be read.
struct TDTXFormatRec {
  std::string Body = "z";  // E header entry, I Item, P Packing, X eTrade, T Body
  int FieldNo = 0;         // entry number for E, column F<n> otherwise
  std::string TypeCode;    // "X" for constant text
  std::string Option;      // "M", "C" or a name the keyword rules address
  int Start = 0;
  int Length = 0;
  std::string DeleteText;
  std::string Prefix;
  std::string Suffix;
  std::string LookupTable;
  int LineLimit = 0;    // after an "M" type code; 0 no limit
  std::string Pattern;  // date pattern or number format (may hold commas)
  bool UpperCase = false;

  bool IsConstant() const { return TypeCode == "X"; }
  char Type() const { return TypeCode.empty() ? 'X' : TypeCode[0]; }
};

// A tag or attribute name, its raw text in the template and its reference.
struct TDataStructRec {
  std::string Name;
  std::string Raw;
  TDTXFormatRec Format;
};

// An element and its attributes (at most 255, in template order).
struct TXMLDataRec {
  TDataStructRec Element;
  std::vector<TDataStructRec> Attributes;
};

inline constexpr std::size_t kMaxXmlAttributes = 255;

class TDTXTreeClass {
 public:
  TXMLDataRec Data;
  std::vector<std::unique_ptr<TDTXTreeClass>> Children;

  TDTXTreeClass* AddChild() {
    Children.push_back(std::make_unique<TDTXTreeClass>());
    return Children.back().get();
  }
};

// The rules of the keyword lines.
struct TTagFileNameRec {
  std::string Key, Extension;
};
struct TReadDatabaseRec {
  std::string Table, KeyColumn, ResultColumn;
};
struct TLoopStrRec {
  std::string Tag, Body;
  int FieldNo = 0;
};
struct TSubLoopStrRec {
  std::string Tag, Body;
  int FieldNo = 0;
  int Start = 1;
  int Length = 0;
};
struct TMinNoRec {
  std::string Tag, Message;
  int Minimum = 0;
  int Counter = 0;
};
struct TCheckEntryRec {
  std::string Name;
  int EntryNo = 0;
  std::string Value;
  bool Hit = false;
};
struct TCheckValueRec {
  std::string Name;
  std::string Body;
  int FieldNo = 0;
  std::string Compare, Replacement, Current;
};
struct TIFItemRec {
  std::string Body, Name;
  int FieldNo = 0;
  std::string Compare, Then, Else;
};
struct TIFIValueRec {
  std::string Name;
  int FieldNo = 0;
  std::string Filled, Empty;
};
struct TDeclareDataRec {
  std::string Name, Value;
  int Counter = 0;
};

// Output encodings a "::Language::" line declares.
enum class XmlOutputEncoding { Big5, UTF8Upper, UTF8Lower };

struct DTXRules {
  std::vector<TTagFileNameRec> TagFileNames;  // "::FileName::" key::extension
  std::string FileNameKey;                    // "::FileName::" key alone
  std::vector<TReadDatabaseRec> Databases;
  std::vector<TLoopStrRec> Loops;
  std::vector<TSubLoopStrRec> SubLoops;
  std::vector<TMinNoRec> MinNos;
  std::vector<TCheckEntryRec> CheckEntries;
  std::vector<TCheckValueRec> CheckValues;
  std::vector<TIFItemRec> IFItems;
  std::vector<TIFIValueRec> IFIValues;
  std::vector<TDeclareDataRec> Declared;
  std::vector<std::string> DateFormats;
  std::vector<std::string> TimeFormats;
  // Tags repeated per item group of Item, Packing, eTrade and Body.
  std::vector<std::string> ItemTags, PackingTags, ETradeTags, BodyTags;
  std::string FilterBodyField;  // "::FilterBody::"
  XmlOutputEncoding Encoding = XmlOutputEncoding::Big5;
  bool AlignGroups = true;  // "::AccessGroupB::"
  bool AddBOM = false;      // "::AddBOM::"
};

}  // namespace vyr
