/*
 * Describes the reply panels as data: which captions a panel has, which fields stand beside each,
 * which grids it holds and which extras it switches on. BuildLayouts assembles one layout per
 * kind, with InspectionPanel, NoticePanel and StatePanel covering pairs of kinds that are nearly
 * alike, and PanelLines and PanelGrid turning the literal lists into owned values.
 * FindReplyPanelLayout builds the whole set on its first call and afterwards only searches it. The
 * field names are the keys of a ReplyRecord, so they have to agree with what the detail view
 * reads. PolicyReplyFilesOf stands apart and only joins a folder with file names.
 */
#include "edi/etrade/browser/ReplyPanelLayouts.h"

#include <initializer_list>

#include "common/files/FileHelpers.h"
#include "edi/etrade/browser/ReplyDetailViews.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// Input for PanelLines only. An initializer_list does not own its elements: the arrays behind
// Fields live until the end of the full expression that calls PanelLines, so a LineText must not
// be stored for later use.
struct LineText {
  const char* Caption;
  // The names are column names, joined "Desc" texts or the derived names such as kResultWord, in
  // the order they are listed for the caption. RecordText gives an empty text for a name the row
  // lacks, so a misspelt one raises no error there.
  std::initializer_list<const char*> Fields;
};

struct ColumnText {
  const char* Title;
  const char* Field;
};

// Copies captions and field names into strings of their own, which lets the result outlive the
// literal lists. The order of lines and fields is kept, and NoticePanel and StatePanel rely on it
// when they insert by position.
std::vector<ReplyPanelLine> PanelLines(std::initializer_list<LineText> lines) {
  std::vector<ReplyPanelLine> built;
  for (const LineText& line : lines) {
    // Only the caption is converted to Big5. The field names are lookup keys and are copied as
    // they stand.
    ReplyPanelLine panelLine{Utf8ToBig5(line.Caption), {}};
    for (const char* field : line.Fields) panelLine.Fields.emplace_back(field);
    built.push_back(std::move(panelLine));
  }
  return built;
}

// The number in the middle tells which line table of the reply feeds the grid. It agrees with the
// indexes ItemErrorMemo uses: for N302 and N602 the items are 0 and the errors 1. It has to follow
// the order of the line tables, whatever the place of the grid in the panel.
ReplyPanelGrid PanelGrid(const char* name, int line, std::initializer_list<ColumnText> columns) {
  ReplyPanelGrid grid{name, line, {}};
  for (const ColumnText& column : columns) grid.Columns.push_back({Utf8ToBig5(column.Title), column.Field});
  return grid;
}

// X302 and X602 share captions, columns and grids. They differ in the joined text of the message
// function and in that of the error code, and both names come in as arguments because they belong
// to the code tables of the kind.
ReplyPanelLayout InspectionPanel(const char* kind, const char* functionText, const char* errorText) {
  ReplyPanelLayout panel;
  panel.Kind = kind;
  panel.Lines = PanelLines({{"傳送時間", {"SendingDate", "SendingTime"}},
                            {"訊息編號", {"MsgID"}},
                            {"異動別", {"MessageFunction", functionText}},
                            {"報單號碼", {"AppNo"}},
                            {"取樣日期", {"SamplingDate"}},
                            {"申請書號", {"CertificateNo"}},
                            {"取樣時段", {"SamplingPeriod", kPeriodWord}},
                            {"應繳費用", {"PaymentFee"}},
                            {"審核結果", {"Result", kResultWord}},
                            {"其他說明", {"Remarks"}}});
  // Here the errors are line table 0 and the items 1, the reverse of X402 and X802, so these grids
  // cannot be copied to those kinds without changing the numbers.
  panel.Grids = {PanelGrid("ErrorGrid", 0, {{"代碼", "ErrorCode"}, {"不 合 格 原 因 說 明", errorText}}),
                 PanelGrid("ItemGrid", 1, {{"項次", "ItemNo"}})};
  return panel;
}

// Builds X901 and 901A from one common list of fourteen lines, then adds an authority line in the
// middle and a closing line at the end, each in the wording of the format. Both kinds end up with
// sixteen lines.
ReplyPanelLayout NoticePanel(const char* kind) {
  // The conversion to std::string makes this a comparison of text; == on two char pointers would
  // compare addresses.
  const bool second = std::string(kind) == "901A";
  ReplyPanelLayout panel;
  panel.Kind = kind;
  panel.Tall = true;
  panel.NoticeMemo = true;
  panel.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                            {"回應時間", {"ResponseDate", "ResponseTime"}},
                            {"申請人", {"ApplicantCode"}},
                            {"異動別", {"MessageFunction", "X201_5Desc", "X201_4Desc"}},
                            {"代理人", {"AgentCode"}},
                            {"收件時間", {"ProcessingDate", "ProcessingTime"}},
                            {"取樣時間", {"SamplingDate", kPeriodWord}},
                            {"申請書號", {"ApplicationNo"}},
                            {"收件編號", {"ProcessingNo"}},
                            {"申請業務", {"ApplicationType", kApplicationTypeName}},
                            {"應繳費用", {"PaymentFee"}},
                            {"繳費號碼", {"PaymentNo"}},
                            {"發送單位", {"BoxNumber"}},
                            {"報驗備註", {"Remarks"}}});
  // The second format names the branch office and answers in a code.
  const auto authority = second ? PanelLines({{"簽審機關", {"Authority", "BranchOffice", kAuthorityName}}})
                                : PanelLines({{"簽審機關", {"Authority", kAuthorityName}}});
  // Eight lines stand before the insertion point, so the authority lands between the application
  // number and the processing number. Adding or removing a line among the first eight in the list
  // above means adjusting the 8.
  panel.Lines.insert(panel.Lines.begin() + 8, authority.begin(), authority.end());
  // 901A shows the code Accepted with its joined text, X901 the free text of Description. Being
  // appended last, this line needs no position.
  const auto last = second ? PanelLines({{"其他回應", {"Accepted", "X901_6Desc"}}})
                           : PanelLines({{"受理狀況", {"Description"}}});
  panel.Lines.insert(panel.Lines.end(), last.begin(), last.end());
  return panel;
}

// X902 takes the list of seventeen lines as it is. 902A is the same list with a branch office
// added to the authority line and two more lines at the end, nineteen in all.
ReplyPanelLayout StatePanel(const char* kind) {
  const bool second = std::string(kind) == "902A";
  ReplyPanelLayout panel;
  panel.Kind = kind;
  panel.Tall = second;
  panel.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                            {"報單號碼", {"AppNo"}},
                            {"進出口別", {"X201_4Desc"}},
                            {"收件編號", {"ProcessingNo"}},
                            {"異動別", {"MessageFunction", "X201_5Desc"}},
                            {"簽審機關", {"Authority", "X902_3Desc"}},
                            {"回應時間", {"ResponseDate", "ResponseTime"}},
                            {"申請業務", {"ApplicationType", "X902_4Desc"}},
                            {"申請書號", {"ApplicationNo"}},
                            {"受理時間", {"ProcessingDate", "ProcessingTime"}},
                            {"發送單位", {"BoxNumber"}},
                            {"申請人", {"ApplicantCode"}},
                            {"代理人", {"AgentCode"}},
                            {"應繳費用", {"PaymentFee"}},
                            {"申辦現況", {"ApplicationStatus", "X902_5Desc"}},
                            {"檢疫方式", {"Approval", "X902_6Desc"}},
                            {"其他說明", {"NotificationCode", "Description"}}});
  if (second) {
    // Index 5 is the authority line, counted from 0 in the list above, and must be changed along
    // with any line added or removed before it. Inserting at position 1 gives Authority,
    // BranchOffice, X902_3Desc, so the text still follows the codes.
    panel.Lines[5].Fields.insert(panel.Lines[5].Fields.begin() + 1, "BranchOffice");
    const auto more =
        PanelLines({{"取樣時間", {"SamplingDate", kPeriodWord}}, {"查驗方式", {"Inspection", "X902_8Desc"}}});
    panel.Lines.insert(panel.Lines.end(), more.begin(), more.end());
  }
  return panel;
}

// Makes the complete list, one entry per kind. push_back copies the local layout, so every member
// has to be set before the push; a later change to the local would not reach the list. The order
// of the entries does not matter to the lookup, which goes by Kind.
std::vector<ReplyPanelLayout> BuildLayouts() {
  std::vector<ReplyPanelLayout> layouts;
  ReplyPanelLayout x102;
  x102.Kind = "X102";
  // The result shows its code with the derived word, since kResultWord is worked out beside the
  // record, whereas the reason for a refusal uses a text joined from a code table.
  x102.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                           {"申請日期", {"AppDate"}},
                           {"收件編號", {"ProcessingNo"}},
                           {"驗 證 碼", {"ValidationCode"}},
                           {"產證類別", {"CertificateType", "X101_2Desc"}},
                           {"產證號碼", {"CertificateNo"}},
                           {"簽發單位", {"Authority"}},
                           {"審核結果", {"Result", kResultWord}},
                           {"不合格原因", {"ErrorCode", "X102_2Desc"}},
                           {"其他說明", {"Remarks"}}});
  layouts.push_back(x102);

  ReplyPanelLayout x202;
  x202.Kind = "X202";
  x202.Tall = true;
  // The two special conditions take a line each, one straight after the other, and each has its
  // own joined text: X202_41Desc for the first, X202_42Desc for the second.
  x202.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                           {"申請時間", {"ApplicationDate", "ApplicationTime"}},
                           {"收件編號", {"ProcessingNo"}},
                           {"文件類別", {"DOCType", "X201_3Desc"}},
                           {"會辦識別碼", {"MessageID"}},
                           {"異動別", {"MessageFunction", "X201_5Desc"}},
                           {"申請人", {"ApplicantCode"}},
                           {"代理人", {"AgentCode"}},
                           {"核覆代碼", {"ResultCode", "X202_3Desc"}},
                           {"加註規定", {"SpecialCondition1", "X202_41Desc"}},
                           {"", {"SpecialCondition2", "X202_42Desc"}},
                           {"有效日期", {"ExpDate"}},
                           {"出口期限", {"DepDate"}},
                           {"核發日期", {"IssuedDate"}},
                           {"核准證號", {"CertificateNumber"}},
                           {"備註", {"Remarks"}}});
  layouts.push_back(x202);

  // The message function texts are named after X301 and X601, while the error texts are named
  // after the reply kinds themselves.
  layouts.push_back(InspectionPanel("X302", "X301_1Desc", "X302_2Desc"));
  layouts.push_back(InspectionPanel("X602", "X601_1Desc", "X602_2Desc"));

  ReplyPanelLayout x402;
  x402.Kind = "X402";
  x402.Tall = true;
  x402.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                           {"申請業務", {"ApplicationType", "X401_1Desc"}},
                           {"報單號碼", {"AppNo"}},
                           {"運輸方式", {"TransportType", "X401_2Desc"}},
                           {"受理單位", {"Department", "X401_5Desc"}},
                           {"申請時間", {"ApplicationDate"}},
                           {"發送單位", {"BoxNumber"}},
                           {"收件編號", {"ProcessingNo"}},
                           {"申請號碼", {"ApplicationNo"}},
                           {"分割號碼", {"SegmentNo"}},
                           {"檢疫結果", {"Result", "X402_4Desc"}}});
  // Three line tables are shown: items 0, errors 1 and results 2. The error grid pairs the code
  // with its joined text, while the result grid has only a description and no code column.
  x402.Grids = {PanelGrid("ItemGrid", 0, {{"項次", "ItemNo"}}),
                PanelGrid("ErrorGrid", 1,
                          {{"代碼", "ErrorCode"}, {"不 合 格 或 部 分 合 格 原 因 說 明", "X402_5Desc"}}),
                PanelGrid("ResultGrid", 2, {{"檢 疫 結 果 原 因 說 明", "Description"}})};
  layouts.push_back(x402);

  ReplyPanelLayout x502;
  x502.Kind = "X502";
  x502.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                           {"收件編號", {"ProcessingNo"}},
                           {"核判時間", {"ReplyDate", "ReplyTime"}},
                           {"異動別", {"MessageFunction", "XGlobal_3Desc"}},
                           {"會辦識別碼", {"CustomMessageID"}},
                           {"申請人", {"ApplicantCode"}},
                           {"簽審機關", {"Authority", "BranchCode"}},
                           {"申請事項", {"DOCType"}},
                           {"核覆說明", {"Description"}},
                           {"核准證號", {"CertificateNo"}},
                           {"分批進口", {"PartialImport", "X5ID_6Desc"}},
                           {"有效期限(起日)", {"StartDate"}},
                           {"有效期限(迄日)", {"ExpiredDate"}},
                           {"核發日期", {"IssuedDate"}}});
  // The result codes are line table 0 and the items 1. The approved quantity and its unit are
  // separate columns of the item row.
  x502.Grids = {PanelGrid("ResultGrid", 0, {{"代碼", "ResultCode"}, {"核覆代碼說明", "XGlobal_6Desc"}}),
                PanelGrid("ItemGrid", 1,
                          {{"項次", "ItemNo"},
                           {"貨品分類號列", "CCCode"},
                           {"核准數量", "ApprovedQTY"},
                           {"單位", "QTYUnit"}})};
  layouts.push_back(x502);

  ReplyPanelLayout x802;
  x802.Kind = "X802";
  x802.Tall = true;
  // The platform and the direction are shown by their derived words alone, without a code beside
  // them. The message function has two derived words after its code, and the result borrows
  // X402_4Desc, the text name that X402 uses for its own result.
  x802.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                           {"報單號碼", {"AppNo"}},
                           {"網路業者", {kPlatformName}},
                           {"副本通知人", {"CopyCode"}},
                           {"異動別", {"MessageFunction", kFunctionWord, kTransportWord}},
                           {"進出口別", {kDirectionWord}},
                           {"會辦識別碼", {"MessageID"}},
                           {"會辦結果", {"ErrorCode", "X402_4Desc"}}});
  // A certificate is identified by two columns, its number and the item number within it. The
  // item's result comes from ErrorCodeDescription in the row, while the error grid takes a joined
  // text, X802_6Desc.
  x802.Grids = {PanelGrid("ItemGrid", 0,
                          {{"項次", "ItemNo"},
                           {"", kItemNote},
                           {"許可文件編號/項次", "CertificateNo"},
                           {"", "CertificateItemNo"},
                           {"核銷數量", "VerifiedQuantity"},
                           {"會辦結果說明", "ErrorCodeDescription"}}),
                PanelGrid("ErrorGrid", 1, {{"代碼", "ErrorCode"}, {"表身項次錯誤代碼及說明", "X802_6Desc"}})};
  layouts.push_back(x802);

  layouts.push_back(NoticePanel("X901"));
  layouts.push_back(NoticePanel("901A"));
  layouts.push_back(StatePanel("X902"));
  layouts.push_back(StatePanel("902A"));

  ReplyPanelLayout x903;
  x903.Kind = "X903";
  x903.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                           {"報單號碼", {"GoodsAppNo"}},
                           {"送方編號", {"SenderMsgID"}},
                           {"發訊時間", {"MsgCreateTime"}},
                           {"種類", {"OrgMsgType"}},
                           {"UUID編號", {"OrgMsgUUID"}},
                           {"送方統編", {"FromParty"}}});
  // The Chinese name of the error is the derived kErrorName, not a joined "Desc" text; the
  // sender's own explanation is in Description.
  x903.Grids = {PanelGrid(
      "ErrorGrid", 0,
      {{"錯誤代碼", "ErrorType"}, {"錯誤代碼中文說明", kErrorName}, {"錯誤原因及說明", "Description"}})};
  // The note tells the user to press the button on the left, so it only makes sense together with
  // SupportButton. N903 pairs the two in the same way.
  x903.Note = Utf8ToBig5("X903 的錯誤通知，比較不容易瞭解，若須客服人員幫忙查看，請按左邊按鈕。");
  x903.SupportButton = true;
  layouts.push_back(x903);

  ReplyPanelLayout xs01;
  xs01.Kind = "XS01";
  xs01.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                           {"訊息日期", {"MessageDate"}},
                           {"發 送 方", {"SenderID"}},
                           {"訊息時間", {"MessageTime"}},
                           {"接 收 方", {"ReceiverID"}},
                           {"回訊結果", {"Ack"}}});
  // The Ack line shows the bare code with no text beside it, and this note is its legend: Y for
  // received, E for a problem.
  xs01.Note = Utf8ToBig5("(Y:收到 E:有問題)");
  // Remark is named here instead of in Lines, so it has no caption of its own in this layout. XS02
  // does the same with ResponseRemark.
  xs01.TextField = "Remark";
  layouts.push_back(xs01);

  ReplyPanelLayout xs02;
  xs02.Kind = "XS02";
  xs02.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                           {"訊息日期", {"MessageDate"}},
                           {"保單號碼", {"PremiumNo"}},
                           {"訊息時間", {"MessageTime"}},
                           {"保費", {"CurrencyCode", "PremiumAmount"}},
                           {"出單日期", {"IssureDate"}},
                           {"匯率", {"ExchangeRate"}}});
  xs02.TextField = "ResponseRemark";
  xs02.FileButtons = true;
  layouts.push_back(xs02);

  // The three kinds share seven lines, the grids and the flags. The additions below bring D302 to
  // nine lines and N302 to eight, while A302 stays at seven.
  for (const char* kind : {"N302", "A302", "D302"}) {
    ReplyPanelLayout inspection;
    inspection.Kind = kind;
    // The first letter is enough to tell the three kinds apart. Panel is set here because it
    // differs from Kind; a layout that leaves it empty gets its Kind at the end of the function.
    inspection.Panel = kind[0] == 'N' ? "NX302" : kind[0] == 'A' ? "NX302AX" : "NX302DN";
    inspection.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                                   {"訊息功能", {"FunCode"}},
                                   {"報單號碼", {"DeclNo"}},
                                   {"通知時間", {"IssueDate", "IssueTime"}},
                                   {"報關業者", {"BoxNo"}},
                                   {"輸出入許可文件號碼", {"AddDOC"}},
                                   {"審核結果", {"NameCode", kResultWord}}});
    // PanelLines returns a list of one, and push_back copies its front element before that
    // temporary list is destroyed. The application line must be pushed ahead of the notice line
    // below to come first.
    if (kind[0] == 'D')
      inspection.Lines.push_back(PanelLines({{"申請業務", {"AppCode", "NX302DN_1Desc"}}}).front());
    if (kind[0] == 'D')
      inspection.Lines.push_back(PanelLines({{"通知書號碼", {"NoticeNo", "AgentID", "AgentType"}}}).front());
    else if (kind[0] != 'A')
      inspection.Lines.push_back(PanelLines({{"代理人統編", {"AgentID", "AgentType"}}}).front());
    // The error grid has the code only; the names of the errors are put into the memo by
    // ItemErrorMemo.
    inspection.Grids = {PanelGrid("ItemGrid", 0, {{"項次", "ItemNo"}, {"說明", kContent}}),
                        PanelGrid("ErrorGrid", 1, {{"代碼", "ErrorCode"}})};
    // Set for the five kinds ItemErrorMemo has a spec for and for N901, which ItemStatusMemo
    // handles. For another kind both functions return no lines.
    inspection.ItemMemo = true;
    inspection.ErrorNavigator = true;
    layouts.push_back(inspection);
  }

  ReplyPanelLayout nx102;
  nx102.Kind = "N102";
  nx102.Panel = "NX102";
  nx102.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                            {"申請時間", {"IssueDate", "IssueTime"}},
                            {"收件編號", {"ProcessNo"}},
                            {"申請業務", {"AppCode", "NX102_1Desc"}},
                            {"驗證碼", {"StateCode"}},
                            {"審核結果", {"NameCode", kResultWord}},
                            {"產證號碼", {"DocumentID"}},
                            {"簽發單位", {"ContactOffice"}},
                            {"不合格原因", {"ValidateCode", "NX102_2Desc"}}});
  // This names the derived text that joins Content1 and Content2, not a column; naming Content1
  // alone would lose the second part.
  nx102.TextField = kContent;
  layouts.push_back(nx102);

  ReplyPanelLayout nx202;
  nx202.Kind = "N202";
  nx202.Panel = "NX202";
  nx202.Tall = true;
  // NameCode goes with the joined NX202_2Desc here, whereas N102, N602 and the N302 group put the
  // derived kResultWord beside the same column.
  nx202.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                            {"申請時間", {"IssueDate", "IssueTime"}},
                            {"收件編號", {"ProcessNo"}},
                            {"申請業務", {"AppCode", "NX202_1Desc"}},
                            {"會辦識別碼", {"AddDeclID"}},
                            {"訊息功能", {"FunCode"}},
                            {"申請人", {"AppID"}},
                            {"代理人", {"AgentID"}},
                            {"核准證號", {"AddDOC"}},
                            {"審核結果", {"NameCode", "NX202_2Desc"}},
                            {"有效日期", {"LPCODate"}},
                            {"出口日期", {"ExitDate"}},
                            {"核發日期", {"IssuedDate"}},
                            {"加註有關規定", {"AddCode", "NX202_3Desc"}}});
  nx202.TextField = kContent;
  layouts.push_back(nx202);

  ReplyPanelLayout nx602;
  nx602.Kind = "N602";
  nx602.Panel = "NX602";
  nx602.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                            {"訊息功能", {"FunCode"}},
                            {"報單號碼", {"DeclNo"}},
                            {"通知時間", {"IssueDate", "IssueTime"}},
                            {"報關業者", {"BoxNo"}},
                            {"輸出入許可文件號碼", {"AddDOC"}},
                            {"申請業務別", {"AppCode", "NX602_1Desc"}},
                            {"審核結果", {"NameCode", kResultWord}},
                            {"代理人", {"AgentID", "AgentType"}}});
  // The same numbering as for N302: ItemErrorMemo reads Lines[1] as the errors for both kinds.
  nx602.Grids = {PanelGrid("ItemGrid", 0, {{"項次", "ItemNo"}, {"說明", kContent}}),
                 PanelGrid("ErrorGrid", 1, {{"代碼", "ErrorCode"}})};
  nx602.ItemMemo = true;
  nx602.ErrorNavigator = true;
  layouts.push_back(nx602);

  ReplyPanelLayout nx402;
  nx402.Kind = "N402";
  nx402.Panel = "NX402";
  nx402.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                            {"通知時間", {"IssueDate", "IssueTime"}},
                            {"報單號碼", {"DeclNo"}},
                            {"報關業者", {"BoxNo"}},
                            {"申請業務", {"AppCode", "NX402_1Desc"}},
                            {"受理單位", {"ContactID", kAuthorityName}},
                            {"報關日期", {"DeclDate"}},
                            {"收件編號", {"ProcessNo"}},
                            {"運輸方式", {"Arrival", "NX402_3Desc"}},
                            {"輸出入許可文件號碼", {"AddDOC"}},
                            {"分割號碼", {"SplitID"}},
                            {"代理人", {"AgentID", "AgentType"}},
                            {"檢疫結果", {"NameCode", "NX402_4Desc"}}});
  // There is no error grid for this kind. Its errors, line table 1, appear through ItemErrorMemo,
  // which adds their content where it differs from the name.
  nx402.Grids = {PanelGrid("ItemGrid", 0, {{"項次", "ItemNo"}})};
  nx402.ItemMemo = true;
  layouts.push_back(nx402);

  ReplyPanelLayout nx901;
  nx901.Kind = "N901";
  nx901.Panel = "NX901";
  nx901.Tall = true;
  nx901.Lines = PanelLines({{"報單號碼", {"DeclNo"}},
                            {"原訊息編號", {"MsgID"}},
                            {"申請人", {"AppID"}},
                            {"通知時間", {"IssueDate", "IssueTime"}},
                            {"報關業者", {"BoxNo", "AgentID"}},
                            {"收件時間", {"AcceptDate", "AcceptTime"}},
                            {"訊息功能", {"FunCode"}},
                            {"收件編號", {"ProcessNo"}},
                            {"申請業務", {"AppCode", "NX901_1Desc"}},
                            {"備註", {"Remarks"}},
                            {"輸出入許可證", {"AddDOC"}},
                            {"核發機關", {"AgencyID", "ContactID", "NX901_2Desc"}},
                            {"回應狀況說明", {kStatusCount}}});
  // The view has a third line table, index 2, with the statuses of the single item. No grid shows
  // it; ItemStatusMemo turns it into the item memo, which is why ItemMemo is set below.
  nx901.Grids = {PanelGrid("StatusGrid", 0, {{"回應狀況", "NameCode"}, {"說明", kStatusWord}}),
                 PanelGrid("ItemGrid", 1, {{"項次", "ItemNo"}, {"輸出入許可文件項次", "DOCItemNo"}})};
  nx901.TextField = kContent;
  nx901.ItemMemo = true;
  layouts.push_back(nx901);

  ReplyPanelLayout nx902;
  nx902.Kind = "N902";
  nx902.Panel = "NX902";
  nx902.Tall = true;
  // CurrentCode is explained by the derived kCurrentWord, while the sampling date, the authority
  // and the notice code take joined NX902 texts.
  nx902.Lines = PanelLines({{"訊息編號", {"MsgID"}},
                            {"報單號碼", {"DeclNo"}},
                            {"收件編號", {"ProcessNo"}},
                            {"訊息功能", {"FunCode"}},
                            {"收件時間", {"AcceptDate", "AcceptTime"}},
                            {"申請業務", {"AppCode", "NX902_1Desc"}},
                            {"通知時間", {"IssueDate", "IssueTime"}},
                            {"簽審機關", {"AgencyID", "ContactID", "NX902_2Desc"}},
                            {"報關業者", {"BoxNo", "AgentID"}},
                            {"應繳費用", {"PaymentAmount"}},
                            {"繳費號碼", {"ReferenceID"}},
                            {"申請人", {"AppID"}},
                            {"輸出入許可文件號碼", {"AddDOC"}},
                            {"申辦現況", {"CurrentCode", kCurrentWord}},
                            {"取樣時間", {"SamplingDate", "NX902_3Desc"}},
                            {"通知代碼", {"NameCode", "NX902_4Desc"}}});
  nx902.TextField = kContent;
  layouts.push_back(nx902);

  ReplyPanelLayout nx903;
  nx903.Kind = "N903";
  nx903.Panel = "NX903";
  nx903.Lines = PanelLines({{"通知方訊息編號", {"ReferenceID"}},
                            {"報單號碼", {"DeclNo"}},
                            {"原訊息編號", {"MsgID"}},
                            {"原訊息類別", {"TypeCode"}},
                            {"通知方代碼", {"ContactID"}},
                            {"通知時間", {"IssueDate", "IssueTime"}},
                            {"原訊息UUID", {"MsgUUID"}}});
  // One line table holds everything: the code, its derived name and the joined content, all from
  // the same error row.
  nx903.Grids = {
      PanelGrid("ErrorGrid", 0,
                {{"錯誤代碼", "ErrorCode"}, {"錯誤代碼中文說明", kErrorName}, {"錯誤原因及說明", kContent}})};
  nx903.Note = Utf8ToBig5("NX903 的錯誤通知，比較不容易瞭解，若須客服人員幫忙查看，請按左邊按鈕。");
  nx903.SupportButton = true;
  layouts.push_back(nx903);

  ReplyPanelLayout vso2;
  vso2.Kind = "VSO2";
  // The field lists are empty on purpose, as nothing is read for this kind. Code that walks the
  // lines has to accept a line without fields.
  vso2.Lines = PanelLines({{"訊息編號", {}},
                           {"訊息日期", {}},
                           {"傳 送 者", {}},
                           {"訊息時間", {}},
                           {"收 訊 者", {}},
                           {"B/L No", {}},
                           {"回覆註記", {}}});
  layouts.push_back(vso2);
  // Has to run after the last push_back to reach all layouts, and by reference so that the list
  // itself changes. X102 gets the panel name "X102", while N102 keeps the "NX102" set above.
  for (ReplyPanelLayout& layout : layouts)
    if (layout.Panel.empty()) layout.Panel = layout.Kind;
  return layouts;
}

}  // namespace

// The list is built once, on the first call, and never changed afterwards, so a returned pointer
// stays valid until the program ends and must not be deleted. The kind must match exactly,
// including case; an unknown one gives nullptr, which callers have to check.
const ReplyPanelLayout* FindReplyPanelLayout(const std::string& kind) {
  static const std::vector<ReplyPanelLayout> layouts = BuildLayouts();
  for (const ReplyPanelLayout& layout : layouts)
    if (layout.Kind == kind) return &layout;
  return nullptr;
}

// The names are joined directly to the folder text, which is why the folder first goes through
// AddPathBackslash. The results come back in the order XML, first PDF, second PDF.
PolicyReplyFiles PolicyReplyFilesOf(const std::string& folder, const std::string& xmlName,
                                    const std::string& pdfName, const std::string& pdfName2) {
  const std::string base = AddPathBackslash(folder);
  // An empty name gives an empty path instead of the bare folder, so a file that was not named can
  // be told from one that was.
  auto path = [&base](const std::string& name) { return name.empty() ? std::string() : base + name; };
  return {path(xmlName), path(pdfName), path(pdfName2)};
}

}  // namespace vyr
