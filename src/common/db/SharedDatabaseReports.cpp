/*
 * Builds the Big5 messages for a failing shared database and shows the ones that arise during
 * work. The start-up text is only returned, so its caller shows it and acts on the choice to retry
 * or end. The other four texts reach the user through the handler that
 * InstallSharedDatabaseMessages registers, which picks one by the kind of trouble. The fixed
 * wording consists of _b5 literals, so the socket path and the server's detail are converted from
 * UTF-8 before they are joined to it.
 */
#include "common/db/SharedDatabaseReports.h"

#include "common/MessageBox.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string SharedDatabaseAddress(const DatabaseParams& params) {
  // A socket path wins over host and port, which are then ignored.
  if (!params.Socket.empty()) return Utf8ToBig5(params.Socket);
  const std::string host = params.Host.empty() ? "localhost" : params.Host;
  // Port 0 counts as not given and is left out: host "db1" with port 3307 gives "db1:3307", an
  // empty host with port 0 gives "localhost".
  return params.Port == 0 ? host : host + ":" + std::to_string(params.Port);
}

std::string SharedDatabaseStartFailureText(const std::string& alias, const DatabaseParams& params,
                                           const DbError& error) {
  // AccessDenied alone blames the account; every other kind gets the second reason. Since + binds
  // tighter than ?:, the advice to check the server belongs to that second branch only.
  const std::string reason =
      error.Kind() == DbErrorKind::AccessDenied
          ? "伺服器拒絕了這個帳號：帳號或密碼不正確，或帳號沒有使用這個資料庫的權限。"_b5
          : "伺服器沒有回應，或伺服器上沒有這個資料庫。"_b5 + "\r\n" +
                "請確認伺服器已經啟動、這台電腦連得到它，以及別名中的伺服器與資料庫名稱正確。"_b5;
  const std::string text = "無法連線到資料庫伺服器 !"_b5 + "\r\n\r\n" + "別名: "_b5 + alias + "\r\n" +
                           "伺服器: "_b5 + SharedDatabaseAddress(params) + "\r\n" + "資料庫: "_b5 +
                           params.DatabaseName + "\r\n" + "帳號: "_b5 + params.User + "\r\n\r\n" + reason;
  return text + "\r\n\r\n" + "按 [重試] 再連線一次，按 [取消] 結束系統。"_b5;
}

std::string ConnectionLostText(const std::string& database) {
  return "與資料庫伺服器的連線中斷 !"_b5 + "\r\n\r\n" + "資料庫: "_b5 + database + "\r\n\r\n" +
         "編輯中的資料檔保存在本機，沒有遺失；剛才要寫入資料庫(例如檔案登錄)的資料沒有寫入。"_b5 + "\r\n" +
         "系統在下次使用資料庫時會自動重新連線，連線恢復後請再存檔一次。"_b5;
}

std::string ServerNotAnsweringText(const std::string& database) {
  return "資料庫伺服器沒有回應 !"_b5 + "\r\n\r\n" + "資料庫: "_b5 + database + "\r\n\r\n" +
         "伺服器恢復回應之前，需要資料庫的資料(代碼表、檔案登錄、客戶資料等)無法讀取或寫入，"_b5 +
         "系統也不再等候伺服器。"_b5 + "\r\n" +
         "資料檔仍可存在本機；伺服器恢復回應後，系統會自動重新連線。"_b5;
}

std::string ServerBusyText(const std::string& database) {
  return "資料庫伺服器正在忙(可能正在備份資料庫)，暫時不接受寫入 !"_b5 + "\r\n\r\n" + "資料庫: "_b5 +
         database + "\r\n\r\n" +
         "剛才要寫入資料庫(例如檔案登錄)的資料沒有寫入；資料庫的資料仍可照常讀取。"_b5 + "\r\n" +
         "伺服器恢復接受寫入之前，寫入資料庫的動作都不再等候。編輯中的資料檔保存在本機，"_b5 +
         "伺服器恢復後請再存檔一次。"_b5;
}

std::string TableRightMissingText(const std::string& database, const std::string& detail) {
  return "資料庫伺服器拒絕了這個動作 !"_b5 + "\r\n\r\n" + "資料庫: "_b5 + database + "\r\n(" +
         Utf8ToBig5(detail) + ")\r\n\r\n" +
         "這個帳號沒有使用這個資料表的權限，請資料庫管理者給這個帳號這個資料庫的全部權限。"_b5;
}

void InstallSharedDatabaseMessages() {
  InstallSharedDatabaseReport(
      [](SharedDatabaseTrouble trouble, const std::string& database, const std::string& detail) {
        // The detail is passed on for AccessDenied only; a kind without a case here shows nothing.
        switch (trouble) {
          case SharedDatabaseTrouble::ConnectionLost:
            ShowMessageBox(ConnectionLostText(database), mtWarning, mbOK);
            break;
          case SharedDatabaseTrouble::ServerDown:
            ShowMessageBox(ServerNotAnsweringText(database), mtWarning, mbOK);
            break;
          case SharedDatabaseTrouble::AccessDenied:
            ShowMessageBox(TableRightMissingText(database, detail), mtWarning, mbOK);
            break;
          case SharedDatabaseTrouble::ServerBusy:
            ShowMessageBox(ServerBusyText(database), mtWarning, mbOK);
            break;
        }
      });
}

}  // namespace vyr
