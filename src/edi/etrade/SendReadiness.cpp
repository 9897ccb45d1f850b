/*
 * Looks for a message's template before the send and words the outcome of a check as memo lines.
 * FindTemplateProblem returns the problem with its remedy, and AddTemplateProblem writes both into
 * the memo and marks it as failed. AddCheckClosing must come last, because it takes an empty memo
 * as the sign that nothing was found.
 */
#include "edi/etrade/SendReadiness.h"

#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "edi/etrade/SendLog.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

bool KindChecksProvided() { return static_cast<bool>(HooksOf<ETradeCheckHooks>().Installed().CheckKind); }

TemplateProblem FindTemplateProblem(const SendRun& run, const std::string& message, const std::string& mode) {
  // The partner formats without a template of their own are written by code.
  if (message == "XSVT" || message == "KOVA" || message == "HVMR" || message == "XGTM") return {};
  const std::string remedy = LocalizeWording(
      "範本檔 (.DTX) 由您的 EDI 服務商或關港貿單一窗口提供，本程式不附；"
      "請在 [設定] 選單的 [設定工作環境] 指定 [貿易便捷化 DTX 資料夾] 為範本檔所在的資料夾。"_b5);
  if (run.Settings.DTXPath.empty()) return {LocalizeWording("尚未設定 DTX 資料夾 !"_b5), remedy};
  SendKeys keys;
  keys.Message = message;
  keys.TemplateMode = mode;
  try {
    ReadLogKeys(run.Context, keys);
  } catch (const DbError&) {
    // The change kind only picks among a permit's templates; without it the
    // default one is looked for.
  }
  const std::string path = MessageTemplatePath(run.Settings.DTXPath, message, mode, run.Kind.DocClass,
                                               keys.ChangeKind, run.Kind.X101Ecfa, Today());
  // An empty path means there is no template file to look for and passes like a file that exists.
  if (path.empty() || LocalFileExists(path)) return {};
  return {LocalizeWording("找不到 "_b5 + message + " 訊息的範本檔 ["_b5 + path + "] !"), remedy};
}

void AddTemplateProblem(CheckMemo& memo, const TemplateProblem& problem) {
  if (problem.Problem.empty()) return;
  memo.ErrorFound = true;
  memo.AddLine(LocalizeWording("[錯誤] "_b5) + problem.Problem);
  // Seven blanks match the width of the error mark in Big5 (two brackets, two double-byte
  // characters and a blank), so the remedy lines up under the problem.
  memo.AddLine(std::string(7, ' ') + problem.Remedy);
}

void AddCheckClosing(CheckMemo& memo, const std::vector<std::string>& uncheckedKinds) {
  const std::string rule = "    " + std::string(45, '-');
  // Tested first, so that the no-error text cannot appear while a kind is unchecked, even if the
  // memo is empty.
  if (!uncheckedKinds.empty()) {
    memo.AddLine("");
    memo.AddLine(rule);
    memo.AddLine(LocalizeWording("    下列訊息的邏輯檢查尚未提供，沒有檢查："_b5));
    for (const std::string& kind : uncheckedKinds) memo.AddLine("      " + kind);
    memo.AddLine(rule);
    return;
  }
  // Any line, a mere warning included, keeps the no-error text out.
  if (!memo.Lines().empty()) return;
  memo.AddLine("");
  memo.AddLine(rule);
  memo.AddLine(LocalizeWording("    沒有發現錯誤。"_b5));
  memo.AddLine(rule);
}

}  // namespace vyr
