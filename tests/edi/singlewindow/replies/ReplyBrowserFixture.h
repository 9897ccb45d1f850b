// A send log of many messages with replies of several kinds, as the readers
// leave them in the reply tables: single-window permits with items and
// errors, agency notices with item statuses, format errors, certificates
// and insurance policies. For the reply windows' tests and for looking at
// them on a display.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {

// Appends a row; a column the table lacks is passed over.
inline void AddReplyFixtureRow(const std::string& table,
                               const std::vector<std::pair<std::string, std::string>>& texts,
                               const std::vector<std::pair<std::string, TDateTime>>& times = {}) {
  // Texts go in before times, all into the one appended row, and Post writes them together.
  // FindField gives null for a missing column and the value is dropped, so a misspelt column name
  // passes unnoticed too.
  Table rows(table);
  rows.Open();
  rows.Append();
  for (const auto& [name, value] : texts)
    if (Field* field = rows.FindField(name)) field->SetAsString(value);
  for (const auto& [name, value] : times)
    if (Field* field = rows.FindField(name)) field->SetAsDateTime(value);
  rows.Post();
}

// Fills the program's database with `messages` sent messages, one day apart
// in turns of forty days back from today, their data files named in
// dataFolder (none is written, so they show as missing); every seventh has
// two replies. Tables it needs and lacks are made.
inline void FillReplyBrowserFixture(int messages, const std::string& dataFolder, TDateTime today) {
  const auto db = FindDatabase("");
  // Only missing tables are made, so rows already there stay and a second call adds the same
  // message IDs again. Each name must be in the catalogue, as the result of Find is dereferenced
  // at once.
  for (const char* table :
       {"X000Base", "X001Base", "X102Base", "XS02Base", "DX1021st", "DX3021st", "DX3022nd", "DX3023rd",
        "DX9011st", "DX9012nd", "DX9013rd", "DX9014th", "DX9031st", "DX9032nd"})
    if (!db->TableExists(table)) db->CreateTable(*TableCatalogue().Find(table));
  struct Kind {
    const char* Sent;
    const char* Reply;
    const char* SendStr;
  };
  const std::string policy = Utf8ToBig5("保單");
  // An empty Sent marks the insurance policy, whose sent kind is the Big5 text above. N901 appears
  // twice, once as the answer to N401 and once to N301, so a permit can show either its own reply
  // or a notice.
  const Kind kinds[] = {{"N301", "N302", "A9"}, {"N3DN", "D302", "9"}, {"N101", "N102", "9"},
                        {"X101", "X102", "02"}, {"N401", "N901", "9"}, {"N601", "N903", "5"},
                        {"N301", "N901", "0"},  {"", "XS02", "9"}};
  for (int m = 0; m < messages; ++m) {
    // The 8 must equal the number of rows in kinds: message 7 is the policy, message 8 starts
    // again at N301.
    const Kind& kind = kinds[m % 8];
    const std::string sent = *kind.Sent ? kind.Sent : policy;
    // Starting at 100000 keeps the number at six digits, so sorting the IDs as text also sorts
    // them by number.
    const std::string msgId = "SW" + std::to_string(100000 + m);
    const TDateTime day = today - m % 40;
    // Hours and minutes turn separately: message 61 is sent at 13:01 (61 % 24 = 13, 61 % 60 = 1).
    // The sum stays below one day, 23:59 at the latest.
    const TDateTime time = (m % 24) / 24.0 + (m % 60) / 1440.0;
    // The columns vary with different remainders so that the windows meet many mixtures. Message 0
    // gets Result N, Compare N, a description, no VANID and no ProcessNo; its AddFiles of 2 agrees
    // with the two names in Attach. LastRCVTime is 0.01 day, about 14 minutes, after sending and
    // may fall on the next day.
    AddReplyFixtureRow("X000Base",
                       {{"MsgID", msgId},
                        {"AppNo", "AA/15/" + std::to_string(3000 + m)},
                        {"XMode", sent},
                        {"SendStr", kind.SendStr},
                        {"Result", m % 3 ? "Y" : "N"},
                        {"Compare", m % 2 ? "Y" : "N"},
                        {"Description", m % 5 ? "" : Utf8ToBig5("受理中")},
                        {"IsXMLEDI", *kind.Sent ? "Y" : ""},
                        {"DBDFilePath", dataFolder},
                        {"DBDFileName", "D" + std::to_string(m)},
                        {"VANID", m % 4 ? "1" : ""},
                        {"XMLFileName", msgId + ".xml"},
                        {"AddFiles", m % 6 ? "0" : "2"},
                        {"Attach", m % 6 ? "" : "invoice.pdf\r\npacking.pdf"},
                        {"ProcessNo", m % 2 ? "P" + std::to_string(m) : ""}},
                       {{"SendDate", day}, {"SendTime", time}, {"LastRCVTime", day + time + 0.01}});
    // Messages 0, 7, 14 and so on have two replies of the same kind. As 7 and 8 share no factor,
    // each kind has had its turn at two replies within the first 56 messages.
    const int replies = m % 7 == 0 ? 2 : 1;
    for (int r = 1; r <= replies; ++r) {
      const std::string sno = std::to_string(r);
      // The reading's row comes first: MsgID and SNo tie the detail rows below to it, and OMode
      // repeats the kind that was sent. Reply r arrives r minutes after sending.
      AddReplyFixtureRow("X001Base", {{"MsgID", msgId}, {"SNo", sno}, {"XMode", kind.Reply}, {"OMode", sent}},
                         {{"RDate", day}, {"RTime", time + r / 1440.0}});
      const std::string reply = kind.Reply;
      const std::vector<std::pair<std::string, std::string>> key = {{"MsgID", msgId}, {"SNo", sno}};
      // The parameter is taken by value, so the key columns are put in front of a copy and key
      // itself serves every detail row of this reply.
      auto with = [&key](std::vector<std::pair<std::string, std::string>> more) {
        more.insert(more.begin(), key.begin(), key.end());
        return more;
      };
      // Both permit replies share these tables. NameCode follows the same m % 3 as Result in the
      // send log, so the two agree.
      if (reply == "N302" || reply == "D302") {
        AddReplyFixtureRow("DX3021st", with({{"DeclNo", "AA15" + std::to_string(m)},
                                             {"NameCode", m % 3 ? "Y" : "N"},
                                             {"Content1", Utf8ToBig5("審核說明 ") + msgId}}));
        for (int item = 1; item <= 2; ++item)
          AddReplyFixtureRow("DX3022nd",
                             with({{"ItemNo", std::to_string(item)},
                                   {"Content1", Utf8ToBig5("項次說明 ") + std::to_string(item)}}));
        // All three errors belong to item 1, which leaves item 2 as an item without errors.
        for (const char* code : {"01", "A102", "X9"})
          AddReplyFixtureRow("DX3023rd", with({{"ItemNo", "1"}, {"ErrorCode", code}}));
      } else if (reply == "N102") {
        AddReplyFixtureRow("DX1021st", with({{"NameCode", m % 3 ? "Y" : "N"}, {"DocumentID", "C" + msgId}}));
      } else if (reply == "X102") {
        AddReplyFixtureRow("X102Base", with({{"Result", m % 3 ? "Y" : "N"}, {"CertificateNo", "C" + msgId}}));
      } else if (reply == "N901") {
        AddReplyFixtureRow(
            "DX9011st",
            with({{"DeclNo", "AA15" + std::to_string(m)}, {"AgencyID", "IF"}, {"AppCode", "IF"}}));
        AddReplyFixtureRow("DX9012nd", with({{"NameCode", "01"}}));
        for (int item = 1; item <= 2; ++item) {
          AddReplyFixtureRow("DX9013rd",
                             with({{"ItemNo", std::to_string(item)},
                                   {"DOCItemNo", "1"},
                                   {"Content1", Utf8ToBig5("貨物項次 ") + std::to_string(item)}}));
          // The status carries the same ItemNo and DOCItemNo as the item above, the pair that
          // joins the two tables within a reply.
          AddReplyFixtureRow(
              "DX9014th", with({{"ItemNo", std::to_string(item)}, {"DOCItemNo", "1"}, {"NameCode", "09"}}));
        }
      } else if (reply == "N903") {
        // TypeCode repeats N601, the only sent kind in kinds that is answered with N903.
        AddReplyFixtureRow("DX9031st", with({{"DeclNo", "AA15" + std::to_string(m)}, {"TypeCode", "N601"}}));
        AddReplyFixtureRow("DX9032nd", with({{"ErrorCode", "schema error"}, {"Content1", "line 3"}}));
      } else if (reply == "XS02") {
        AddReplyFixtureRow("XS02Base",
                           with({{"PremiumNo", "PN" + std::to_string(m)}, {"CurrencyCode", "TWD"}}));
      }
    }
  }
}

}  // namespace vyr::test
