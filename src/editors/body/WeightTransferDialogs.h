// What the line-item editor hands the net-weight and transfer dialogs of the
// line-item tools and what it reads back after they close.
#pragma once

#include <string>

#include "editors/body/NetWeightApportion.h"

namespace vyr {

class DataSet;

// "分攤報單淨重": in, the preset method (0 none) and the minimum check; out,
// the range, the total and the options the user chose.
struct NetWeightApportionDialog {
  NetWeightApportionChoice Choice;
};

// "相加裝箱單淨重至報單" and "傳裝箱單箱號至產證": the tool writes the work
// tables by itself and says whether it did.
struct PackingToolDialog {
  bool Transferred = false;  // out
};

// "設定報單細項稅則": the tool sets the tariff codes of the detail items of
// the body it is given.
struct DetailTariffDialog {
  DataSet* BodyTable = nullptr;
};

// "資料互傳選項" of the transfer between invoice and packing list. A field
// with two targets shows the field part; from the invoice the carton and
// subtotal part shows too.
struct TransferSelectionDialog {
  enum Subtotal { AsFieldParameter = 0, UseSubtotal = 1, NoSubtotal = 2 };
  bool FieldPartEnabled = true;
  std::string FromText;                  // "從 [名稱] 傳至"
  std::string Target1Text, Target2Text;  // "[欄位 n 名稱]"
  bool Target1 = true, Target2 = false;  // in and out
  bool CartonPartEnabled = true;
  bool PerCarton = false;                 // in and out: "需要換算出單箱數量"
  int SubtotalChoice = AsFieldParameter;  // in and out
  bool ClearFirst = false;                // in and out: "先清空再傳"
};

}  // namespace vyr
