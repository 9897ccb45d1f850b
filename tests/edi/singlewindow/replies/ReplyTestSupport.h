// Statements of the reply tests: run one, or read the rows of a select as
// "a|b|c" lines (UTF-8).
#pragma once

#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {

inline void ExecReplySql(const std::string& sql) {
  Query query;
  query.SetSQL(sql);
  query.ExecSQL();
}

inline std::vector<std::string> ReplyRows(const std::string& sql) {
  Query query;
  query.SetSQL(sql);
  query.Open();
  std::vector<std::string> rows;
  for (query.First(); !query.Eof(); query.Next()) {
    std::string row;
    for (int i = 0; i < query.FieldCount(); ++i)
      row += (i ? "|" : "") + Big5ToUtf8(query.Fields(i).AsString());
    rows.push_back(row);
  }
  return rows;
}

}  // namespace vyr::test
