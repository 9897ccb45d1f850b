// Fixed text tables shared by several subsystems: comparison operators,
// Chinese numerals, field codes and labels, rounding options, weekdays and
// the captions of the file registry's columns. Texts are Big5.
#pragma once

#include <string>
#include <vector>

namespace vyr {

using TextTable = std::vector<std::string>;

// ">", "<", "=", ">=", "<=", "<>", "==", "!=".
const TextTable& ComparisonOperators();
// 零 壹 貳 ... 玖.
const TextTable& ChineseDigits();
// An empty text for the units place, then 拾 佰 仟 萬 拾 佰 仟 億.
const TextTable& ChinesePlaceUnits();
// The place labels printed on cheques: 佰 拾 萬 仟 佰 拾 元.
const TextTable& ChequePlaceLabels();
// The certificate fields that hold manufacturers (X101125 ... X101165, X301192 ... X301194).
const TextTable& CertificateFieldCodes();
// 製造商名稱, 製造商代號, 製造商地址.
const TextTable& ManufacturerLabels();
// The labels of a company's fields; the extended table adds 身分識別代碼.
const TextTable& CompanyFieldLabels();
const TextTable& CompanyFieldLabelsWithIdentity();
// The 18 rounding options of amount fields.
const TextTable& RoundingOptions();
// 週日 ... 週六, then Sun ... Sat.
const TextTable& WeekdayNames();

// One column of the file registry: its field, caption and kind ("A" text,
// "D" date, "I" integer, "N" number, "DT" date and time).
struct TTitleName {
  std::string Field;
  std::string Caption;
  std::string Kind;
};

// The 57 column titles: entries 0 to 4 are pseudo fields of the items,
// entry 5 onwards are columns of the registry.
const std::vector<TTitleName>& FieldTitleTable();

}  // namespace vyr
