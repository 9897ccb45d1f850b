// 編輯 › 轉入進口資料 (S), 搜尋 HAWB 資料 and the special data entries 匯入
// Brevan 資料 and 匯入Plen出口資料: filling the open data file from one of
// the opposite kind, loading house air waybills into the open manifest, and
// turning customers' own files into data files.
#include "common/Global.h"
#include "exchange/import/ui/ImportBrevanFrm.h"
#include "exchange/import/ui/ImportPlenFrm.h"
#include "exchange/import/ui/LoadHAWBFrm.h"
#include "filemgr/exchange/ui/ExchangeDataFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

// S: the exchange changes the open data file, so it needs the right to
// change data, a master form and a data file.
void TVYRFrm::MenuExchangeDataClick() {
  if (!Global.CanUpdate || !RequireDataFile(true)) return;
  TExchangeDataFrm form(this);
  form.exec();
}

void TVYRFrm::MenuSearchHAWBClick() {
  if (!RequireDataFile(true)) return;
  TLoadHAWBFrm form(this);
  form.exec();
}

void TVYRFrm::ImportBrevanMeunItemClick() {
  TImportBrevanFrm form(this);
  form.exec();
}

void TVYRFrm::Plen5203DataItemMenuClick() {
  TImportPlenFrm form(this);
  form.exec();
}

}  // namespace vyr
