/*
 * Reads description lines into a map by code and rebuilds a description table from it.
 * ReadNameLines runs ParseTariffNameLine over the file and hands the first line of each code to
 * the import's own lambda; a cancel or a file without usable lines sets Error, and both imports
 * return on it before they touch the database. The rows are then staged, and Swap puts them in
 * place with a marker row at the end. The Chinese import wraps its Swap in a wider transaction
 * that also brings OldCName and CCWeight in line with the new descriptions.
 */
#include "refdata/TariffNameImports.h"

#include <set>

#include "common/files/XmlText.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextOperations.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "refdata/TableRebuild.h"
#include "refdata/TariffRows.h"

namespace vyr {

using namespace literals;

namespace {

// The user-defined areas of Big5 (and the codes beside them that the
// standard set leaves empty).
bool IsUserDefinedBig5(unsigned lead, unsigned trail) {
  // Lead and trail are compared as one number: 0xC67E lies below 0xC6A1 and is kept, 0xFA40 lies
  // between 0xF9DD and 0xFEFE and is replaced.
  const unsigned code = lead << 8 | trail;
  return (code >= 0x8140 && code <= 0xA0FE) || (code >= 0xC6A1 && code <= 0xC8FE) ||
         (code >= 0xF9DD && code <= 0xFEFE);
}

}  // namespace

std::string TariffDescriptionText(const std::string& utf8) {
  const std::string big5 = Utf8ToBig5(utf8);
  const std::string question = "？"_b5;
  std::string text;
  for (std::size_t at = 0; at < big5.size();) {
    const std::size_t size = Big5CharSize(big5, at);
    if (size == 2 &&
        IsUserDefinedBig5(static_cast<unsigned char>(big5[at]), static_cast<unsigned char>(big5[at + 1])))
      text += question;
    else
      text.append(big5, at, size);
    at += size;
  }
  return FullWidthToHalfWidth(text);
}

bool ParseTariffNameLine(const std::string& utf8Line, TariffNameLine& out) {
  const std::string line = Trim(utf8Line);
  double number = 0;
  const std::string code = Trim(line.substr(0, 10));
  if (line.empty() || !TryTextToFloat(code, number)) return false;
  // Trimming can shorten the code: 1234 followed by blanks passes the number test above and is
  // refused here.
  if (code.size() != 10 || code.find('<') != std::string::npos) return false;
  out.Code = code + CCCCodeCheckDigit(code);
  // Index 10, the character after the code, is skipped; a line of 11 characters or fewer gives an
  // empty description.
  out.Description = Trim(TariffDescriptionText(line.size() > 11 ? line.substr(11) : std::string()));
  return true;
}

void SplitEnglishDescription(std::string description, std::string& first, std::string& second) {
  // Removed before the entities are converted, so that a tag spelled with entities is not taken
  // for it. The cutting comes after the conversion, so no entity is split between the two parts.
  const std::size_t br = Big5Find(description, "<BR>");
  if (br != std::string::npos) description.erase(br, 4);
  ConvertXMLEntities(description, 1, 9);
  // head is a view into description, which must not change from here on. The second part starts at
  // head.size() rather than at 250, so nothing is lost between them when the head is shorter; what
  // the second part cannot hold is dropped.
  const std::string_view head = Big5SafeHead(description, 250);
  first = Trim(head);
  second = head.size() < description.size()
               ? Trim(Big5SafeHead(std::string_view(description).substr(head.size()), 250))
               : std::string();
}

std::map<std::string, std::string> KeptOldNames(std::map<std::string, std::string> oldNames,
                                                const std::map<std::string, std::string>& previous,
                                                const std::map<std::string, std::string>& fresh,
                                                const std::vector<std::string>& tariffCodes) {
  // The text from previous wins over the older one. With code A in oldNames, A and B in previous,
  // only A in fresh and both in tariffCodes, the result holds B alone.
  for (const auto& [code, name] : previous) oldNames[code] = name;
  const std::set<std::string> tariff(tariffCodes.begin(), tariffCodes.end());
  std::erase_if(oldNames,
                [&](const auto& row) { return fresh.count(row.first) || !tariff.count(row.first); });
  return oldNames;
}

std::map<std::string, TextileWeightRow> UpdatedTextileWeights(std::map<std::string, TextileWeightRow> weights,
                                                              const std::map<std::string, std::string>& fresh,
                                                              bool& changed) {
  changed = false;
  const std::string grams = "公克"_b5;
  for (const auto& [code, name] : fresh) {
    const std::string chapter = code.substr(0, 2);
    // Two-digit chapters compare correctly as text: a code starting 5407 gives 54 and is in range,
    // one starting 5601 gives 56 and is not.
    if (chapter < "51" || chapter > "55" || Big5Find(name, grams) == std::string::npos) continue;
    auto row = weights.find(code);
    // An unchanged description keeps its row and with it Mode1 and Mode2; a changed one resets
    // both.
    if (row != weights.end() && row->second.CName == name) continue;
    weights[code] = {name, "**", "**"};
    changed = true;
  }
  // The |= evaluates its right side even when changed is already true, so the erase runs in either
  // case. A row stays while its code has a description, even one that no longer mentions grams.
  changed |= std::erase_if(weights, [&](const auto& row) { return !fresh.count(row.first); }) > 0;
  return weights;
}

namespace {

// The first two columns of a table as code and text, or nothing when the
// table does not exist.
std::map<std::string, std::string> CodeTexts(const std::shared_ptr<Database>& db, const std::string& table,
                                             const std::string& field) {
  // A code met twice keeps the text read last. The whole result is in memory on return, so the
  // caller can then replace the rows it came from.
  std::map<std::string, std::string> texts;
  if (!db->TableExists(table)) return texts;
  Query query(db->Name());
  query.SetSQL("SELECT `CCCode`, `" + field + "` FROM `" + table + "`");
  query.Open();
  for (; !query.Eof(); query.Next()) texts[query.Fields(0).AsString()] = query.Fields(1).AsString();
  return texts;
}

std::vector<std::string> TariffCodes(const std::shared_ptr<Database>& db) {
  std::vector<std::string> codes;
  Query query(db->Name());
  query.SetSQL("SELECT DISTINCT `CCCode` FROM `CCCode`");
  query.Open();
  for (; !query.Eof(); query.Next()) codes.push_back(query.Fields(0).AsString());
  return codes;
}

std::map<std::string, TextileWeightRow> TextileWeights(const std::shared_ptr<Database>& db) {
  std::map<std::string, TextileWeightRow> weights;
  if (!db->TableExists("CCWeight")) return weights;
  Query query(db->Name());
  query.SetSQL("SELECT `CCCode`, `CName`, `Mode1`, `Mode2` FROM `CCWeight`");
  query.Open();
  for (; !query.Eof(); query.Next())
    weights[query.Fields(0).AsString()] = {query.Fields(1).AsString(), query.Fields(2).AsString(),
                                           query.Fields(3).AsString()};
  return weights;
}

// The description lines of a file; the rows of a code met twice fail.
template <class AddRow>
void ReadNameLines(const std::vector<std::string>& lines, TariffImportReport& report, AddRow addRow) {
  // The first line of a code wins; later ones are reported and not counted.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!ImportLineProgress(i, lines.size())) {
      report.Error = "轉入已取消，資料未變更。"_b5;
      return;
    }
    TariffNameLine line;
    if (!ParseTariffNameLine(lines[i], line)) continue;
    if (!seen.insert(line.Code).second) {
      report.Failed.push_back(FailedLineText(i + 1, "稅則號列重複"_b5));
      continue;
    }
    addRow(line, i);
    ++report.Rows;
  }
  if (report.Error.empty() && report.Rows == 0) report.Error = "檔案內沒有可轉入的稅則說明，資料未變更。"_b5;
}

// Empty texts are left null. A field the table lacks throws from Column, which the imports report
// as their Error.
StagedRow CodeTextRow(const TableRebuild& table, const std::string& code,
                      std::initializer_list<std::pair<const char*, std::string>> texts) {
  StagedRow row = table.NewRow();
  row[table.Column("CCCode")] = Variant(code);
  for (const auto& [field, text] : texts)
    if (!text.empty()) row[table.Column(field)] = Variant(text);
  return row;
}

}  // namespace

TariffImportReport ImportChineseNameFile(const std::shared_ptr<Database>& db,
                                         const std::vector<std::string>& lines) {
  TariffImportReport report;
  // A changed weight list is all a description import has to tell.
  report.Summary = false;
  std::map<std::string, std::string> fresh;
  ReadNameLines(lines, report,
                [&](const TariffNameLine& line, std::size_t) { fresh[line.Code] = line.Description; });
  if (!report.Error.empty()) return report;
  try {
    // emplace adds the baggage text only when the file brought none.
    fresh.emplace(kBaggageCode, "個人行李"_b5);
    const std::string marker = "從關稅總局批次更新的日期"_b5;
    TableRebuild names(db, "CCCName");
    std::vector<StagedRow> staged;
    for (const auto& [code, name] : fresh) staged.push_back(CodeTextRow(names, code, {{"CName", name}}));
    // Staged ahead of the transaction below, which then only has to copy the rows within the
    // database.
    names.Stage(staged);
    // The marker joins fresh only after staging, because Swap writes its row; any earlier it would
    // be inserted twice. Here it makes KeptOldNames drop the marker row read from CCCName, which
    // would otherwise end up in OldCName.
    fresh[kTariffVersionCode] = marker;
    bool weightsChanged = false;
    auto companions = [&] {
      if (db->TableExists("OldCName")) {
        TableRebuild old(db, "OldCName");
        std::vector<StagedRow> rows;
        for (const auto& [code, name] :
             KeptOldNames(CodeTexts(db, "OldCName", "CName"), CodeTexts(db, "CCCName", "CName"), fresh,
                          TariffCodes(db)))
          rows.push_back(CodeTextRow(old, code, {{"CName", name}}));
        old.ReplaceRows(rows);
      }
      if (db->TableExists("CCWeight")) {
        const auto weights = UpdatedTextileWeights(TextileWeights(db), fresh, weightsChanged);
        // Leaves only this lambda; an unchanged CCWeight is not rewritten.
        if (!weightsChanged) return;
        TableRebuild list(db, "CCWeight");
        std::vector<StagedRow> rows;
        for (const auto& [code, row] : weights)
          rows.push_back(
              CodeTextRow(list, code, {{"CName", row.CName}, {"Mode1", row.Mode1}, {"Mode2", row.Mode2}}));
        list.ReplaceRows(rows);
      }
    };
    // The earlier descriptions are read before the swap replaces them, inside
    // the same transaction.
    db->RunInTransaction([&] {
      companions();
      names.Swap({CodeTextRow(names, kTariffVersionCode, {{"CName", marker}})});
    });
    // Told only after the transaction has ended, since weightsChanged is set inside it while the
    // Swap can still fail.
    if (weightsChanged) report.Notes.push_back("CCWeight 已更改 !"_b5);
    report.Done = true;
  } catch (const DbError& error) {
    report.Error = error.what();
  }
  return report;
}

TariffImportReport ImportEnglishNameFile(const std::shared_ptr<Database>& db,
                                         const std::vector<std::string>& lines) {
  TariffImportReport report;
  report.Summary = false;
  std::map<std::string, std::pair<std::string, std::string>> fresh;
  ReadNameLines(lines, report, [&](const TariffNameLine& line, std::size_t) {
    auto& [first, second] = fresh[line.Code];
    SplitEnglishDescription(line.Description, first, second);
  });
  if (!report.Error.empty()) return report;
  try {
    // Only CCEName changes in this import, so the transaction of Swap is enough. As in the Chinese
    // import, a baggage text from the file is kept.
    fresh.emplace(kBaggageCode, std::pair<std::string, std::string>{"Used personal effects.", {}});
    TableRebuild names(db, "CCEName");
    std::vector<StagedRow> staged;
    for (const auto& [code, texts] : fresh)
      staged.push_back(CodeTextRow(names, code, {{"EName1", texts.first}, {"EName2", texts.second}}));
    names.Stage(staged);
    names.Swap({CodeTextRow(names, kTariffVersionCode, {{"EName1", "Current version date."}})});
    report.Done = true;
  } catch (const DbError& error) {
    report.Error = error.what();
  }
  return report;
}

}  // namespace vyr
