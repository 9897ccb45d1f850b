/*
 * Removes messages from the database by their MsgID, one at a time or all up to a given day, and
 * picks the listed message that takes the place of a deleted one. DeleteMessagesUpTo gathers the
 * numbers from X000Base and hands each to DeleteMessage, which goes through the fixed table list.
 * The two functions that pick a neighbour work on the caller's list alone, without the database.
 */
#include "edi/etrade/browser/MessageDeletion.h"

#include <algorithm>

#include "common/db/SqlTexts.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace vyr {

const std::vector<std::string>& MessageTables() {
  static const std::vector<std::string> tables = {
      "X000Base", "X001Base", "X102Base", "X202Base", "X202Memo", "X2SPBase", "X2SP_2nd", "X2SPMemo",
      "X302Base", "X302_2nd", "X302_3rd", "X402Base", "X402_2nd", "X402_3rd", "X402_4th", "X502Base",
      "X502_2nd", "X502_3rd", "X602Base", "X602_2nd", "X602_3rd", "X802Base", "X802_2nd", "X802_3rd",
      "X802_4th", "X901Base", "X901_2nd", "X901_3rd", "X901_4th", "X901_5th", "X901A1st", "X901A2nd",
      "X901A3rd", "X901A4th", "X901A5th", "X901A6th", "X902Base", "X902A1st", "X903Base", "X903_2nd",
      "XS01Base", "XS02Base", "VS02Base"};
  return tables;
}

int DeleteMessage(const std::string& database, const std::string& msgId) {
  int ran = 0;
  std::shared_ptr<Database> db;
  try {
    db = FindDatabase(database);
  } catch (const DbError&) {
    return 0;
  }
  for (const std::string& table : MessageTables()) {
    try {
      // Not every database has each of these tables; an absent one is passed over and not counted.
      // A delete that matches no row does count.
      if (!db->TableExists(table)) continue;
      Query remove(database);
      remove.SetSQL("Delete From `" + table + "` Where `MsgID` = :MsgID");
      remove.ParamByName("MsgID").SetAsString(msgId);
      remove.ExecSQL();
      ++ran;
    } catch (const DbError&) {
      // A table that cannot be cleared keeps its rows; the others still go.
    }
  }
  return ran;
}

int DeleteMessagesUpTo(const std::string& database, TDateTime lastDay, const DeleteProgress& progress,
                       DatedDeleteScope scope) {
  // The numbers are collected in full before the first delete, because DeleteMessage removes rows
  // from the very table this query reads.
  std::vector<std::string> numbers;
  try {
    Query sent(database);
    sent.SetSQL("Select `MsgID` from `X000Base` Where (`SendDate` <= :iDate)");
    // This scope narrows the dated selection to messages marked X or Y; otherwise the date alone
    // decides.
    if (scope == DatedDeleteScope::MarkedMessages) {
      sent.AddSQL(" and (`IsXMLEDI` = :iSent or `IsXMLEDI` = :iRead)");
      sent.ParamByName("iSent").SetAsString("X");
      sent.ParamByName("iRead").SetAsString("Y");
    }
    sent.ParamByName("iDate").SetValue(SQLDateValue(lastDay));
    sent.Open();
    for (sent.First(); !sent.Eof(); sent.Next()) numbers.push_back(sent.Fields(0).AsString());
  } catch (const DbError&) {
    return 0;
  }
  int deleted = 0;
  const int count = static_cast<int>(numbers.size());
  for (const std::string& msgId : numbers) {
    // Asked before each deletion with a position counted from 1. False stops there and keeps that
    // message, while those already deleted stay deleted.
    if (progress && !progress(msgId, deleted + 1, count)) break;
    DeleteMessage(database, msgId);
    ++deleted;
  }
  return deleted;
}

std::string MessageAfterDeletingCurrent(const std::vector<std::string>& listed, int index) {
  if (index < 0 || index >= static_cast<int>(listed.size())) return {};
  // In A, B, C, index 1 gives C and index 2, having no successor, gives B; a sole entry gives an
  // empty result.
  if (index + 1 < static_cast<int>(listed.size())) return listed[index + 1];
  return index > 0 ? listed[index - 1] : std::string();
}

std::string MessageAfterDeletingSelected(const std::vector<std::string>& listed, int index,
                                         const std::vector<std::string>& deleted) {
  // Walks upward from the entry above index and skips deleted ones: in A, B, C, D with index 3 and
  // C and D deleted, B is returned. An index past the end starts at the last entry; 0 or less
  // finds nothing.
  for (int i = std::min(index, static_cast<int>(listed.size())) - 1; i >= 0; --i)
    if (std::find(deleted.begin(), deleted.end(), listed[i]) == deleted.end()) return listed[i];
  return {};
}

}  // namespace vyr
