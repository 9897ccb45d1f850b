// The rules of the certificate-of-origin check as one run over the data
// file: the header rules, the manufacturers and parties, and the item
// blocks, each group in a file of its own. Used by CheckX101Rules only.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "edi/etrade/checks/X101Check.h"

namespace vyr {

class CheckMemo;
class FieldMapCheck;

class X101Rules {
 public:
  X101Rules(FieldMapCheck& check, CheckMemo& memo, const X101CheckOptions& options)
      : check_(check), memo_(memo), options_(options) {}

  void Run();
  // The backup of the first application found by the lost-certificate
  // search; "" unless exactly one was found.
  const std::string& BackupFile() const { return backupFile_; }

 private:
  // The texts of a Chinese and English pair of which one must be given.
  struct PairTexts {
    std::string Ecfa;       // kind 15 without the Chinese value
    std::string Empty;      // neither given, before its suffix
    std::string Both;       // both given before the 2012 rules
    std::string OldSuffix;  // the suffix of Empty before the 2012 rules
    bool OnlyPeruNeedsOne;  // addresses: only kind 12 must give one
    bool Valueless;         // the findings name no value
  };

  // Checks the key by its map row and keeps its first value line.
  bool Check(const std::string& key);
  void Error(const std::string& message, const std::string& value);
  void Warn(const std::string& message, const std::string& value);
  // The finding of a rule about something other than a key: the caption
  // names it in the memo.
  void ErrorAbout(const std::string& caption, const std::string& message, const std::string& value);
  // Names the key's field in the memo without reading it.
  void PointAt(const std::string& key);
  // The required-field rule on the kept value; true when it has one. A key
  // the field map does not place cannot be filled, so it is not asked for.
  bool Require(const std::string& prefix);
  void Forbid(const std::string& prefix);
  bool KindIs(std::initializer_list<const char*> kinds) const;
  bool HasRow() const;
  static int Count(const std::string& value);

  // X101Check.cpp: the application, its template and the exporter.
  void HeaderRules();
  void TemplateRules();
  void OfficeRules();
  void NumberRules();
  void OldCertificateRules();
  void LostCertificateSearch(const std::string& oldNumber);
  void FormRules();
  void CountRules();
  void PairRules(const std::string& chineseKey, const std::string& englishKey, const PairTexts& texts);
  void ContactRules();
  void AgentRules();

  // X101PartyRules.cpp: manufacturers, importer, destination, remarks and
  // the export declarations.
  void ManufacturerRules();
  void ManufacturerLine(const std::string& line);
  void ImporterRules();
  void DestinationRules();
  void RemarkRules();
  void ExportRules();
  void ExportDeclarationLines();

  // X101ItemRules.cpp: the item blocks and the closing rules.
  void ItemRules();
  void ItemBlock();
  void ManufacturerCodeRules();
  void OnceRule(const std::string& key);
  void GoodsNameRules();
  void TariffRules();
  void QuantityRules();
  void StatisticalQuantityRules(const std::string& quantity);
  void RequiredItemKeys();
  void CriterionRule();
  void ProducerRules();
  void PrintChoiceRules(const std::string& itemNo);
  void ClosingRules(int items);
  bool HasHeadingRows() const;
  // The key's value in the heading rows of the block; "" without them.
  std::string HeadingValue(const std::string& key);

  FieldMapCheck& check_;
  CheckMemo& memo_;
  const X101CheckOptions options_;
  std::string value_, kind_, type_, special_, fax_;
  std::string backupFile_;
  int originals_ = 0, copies_ = 0;
  std::vector<std::string> manufacturers_;
  // The item-information codes 01, 02 and 03 seen for kinds 09 and 11.
  bool usedCode_[3] = {false, false, false};
};

}  // namespace vyr
