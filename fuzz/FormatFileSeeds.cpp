// The seeds of the PDF merge, the Word converters, the legacy Excel forms,
// the reply batches and the layout, export-format, field-map and account
// texts, made with the program's own writers where it has one.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "ReaderSeeds.h"
#include "common/files/TextFiles.h"
#include "edi/etrade/FieldMap.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/flat/LayoutText.h"
#include "exchange/export/ExportFormatText.h"
#include "filemgr/pdfmerge/PdfMerge.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "support/BiffWorkbook.h"

namespace vyr::fuzz {

namespace {

// Hands finished inputs, as harness name, file name and bytes, to the SeedPut callback, which
// decides where they land. WriteFormatFileSeeds runs one function per harness; these build their
// bytes from literals or through the program's writers, some of them by way of scratch files.
// JoinFiles packs several files into one input. A writer or loader that reports failure raises
// runtime_error, which ends the whole run. LinesText closes each line with CR LF, the last one
// too, so an empty list gives an empty text.
std::string LinesText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void PdfMergeSeeds(const SeedPut& put) {
  const std::string first = OnePagePdf({{720, "INVOICE NO: INV-9"}});
  const std::string second = OnePagePdf({{700, "PACKING LIST"}, {680, "QTY 10"}});
  put("PdfMergeFuzz", "one.pdf", first);
  put("PdfMergeFuzz", "two.pdf", JoinFiles({first, second}));
  // The merge's own output, as the next merge may take it in.
  const std::vector<std::string> parts = {WriteScratchFile("merge1.pdf", first),
                                          WriteScratchFile("merge2.pdf", second)};
  const std::string merged = ScratchFolder() + "merged.pdf";
  std::string error;
  if (!MergePdfFiles(parts, merged, error)) throw std::runtime_error("the PDF merge fails: " + error);
  // The merged document stands first and its two sources follow, so this input of three files
  // holds the same pages twice.
  put("PdfMergeFuzz", "merged.pdf", JoinFiles({FileBytes(merged), first, second}));
}

// An input pairs a conversion table with the document it converts, table first. The frames table
// is put once with the bare XML part and once with that part zipped as word/document.xml, so those
// two inputs differ in the packing alone.
void WordFramesSeeds(const SeedPut& put) {
  const std::string part = DocumentPart();
  const std::string docx = ZipOf({{"word/document.xml", part}}, false);
  const std::string frames =
      "::TYPE::R\r\n::FRAME2TXT::\r\n::LINEMM::4.87\r\n::CHARMM::1.74\r\n::PAGELINE::60\r\n"
      "::STARTITEMMARK::A100<<1>>\r\nr,1,3,8,R\r\nl,10,3,,L\r\n::END::\r\n::ENTRY::\r\n10,1,13,10,,a\r\n"
      "::END::\r\n";
  const std::string text =
      "::TYPE::WT\r\n::HASTABS::YES\r\n::LINEMM::4.87\r\n::ENTRY::\r\n10,1,13,10,,a\r\n"
      "::END::\r\n::ITEM::\r\n::STARTITEMMARK::A100<<1>>\r\n2,1,12,N\r\n::END::\r\n";
  const std::string sheet = "::TYPE::WX\r\n::SHEET::1\r\n::ENTRY::\r\n10,1,1\r\n::END::\r\n";
  put("WordFramesFuzz", "frames.txt", JoinFiles({frames, part}));
  put("WordFramesFuzz", "frames-docx.txt", JoinFiles({frames, docx}));
  put("WordFramesFuzz", "tabs.txt", JoinFiles({text, part}));
  put("WordFramesFuzz", "csv.txt", JoinFiles({sheet, docx}));
}

void LegacyExcelSeeds(const SeedPut& put) {
  using test::BiffCell;
  // Text cells carry a string and a zero; number and date cells leave the string empty and carry
  // their value last. The date is a day count with the time as its fraction: in Excel's 1900
  // system 45292.5 is noon on 1 January 2024.
  test::BiffSheet form{u"Invoice",
                       {{0, 0, BiffCell::Text, u"INVOICE NO", 0},
                        {0, 1, BiffCell::Text, u"\u4e2d\u6587", 0},
                        {1, 0, BiffCell::Number, {}, 12.5},
                        {2, 2, BiffCell::Date, {}, 45292.5}}};
  test::BiffSheet second{u"Items", {{3, 1, BiffCell::Text, u"BOLT", 0}}};
  put("LegacyExcelFormFuzz", "form.xls", test::BuildBiffWorkbook({form, second}));
  put("LegacyExcelFormFuzz", "empty.xls", test::BuildBiffWorkbook({test::BiffSheet{u"Sheet1", {}}}));
}

void TradeReplyBatchSeeds(const SeedPut& put) {
  const std::string x102 =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X102Msg>\n<MsgID>M1</MsgID>\n"
      "<ProcessingNo>P1</ProcessingNo>\n<CertificateNo>C1</CertificateNo>\n<ValidationCode>V1</"
      "ValidationCode>\n"
      "</X102Msg>\n";
  const std::string x903 =
      "<X903Msg>\n<MsgID>M2</MsgID>\n<OrgMsgType>X201</OrgMsgType>\n"
      "<MsgCreateTime>2024-12-31T17:30:00</MsgCreateTime>\n<ErrorCode>E1</ErrorCode>\n"
      "</X903Msg>\n";
  const std::string halvar =
      "<Response>\n<ResDate>202407080000</ResDate>\n<PolicyNo>HP-1</PolicyNo>\n<ProResult>C</ProResult>\n"
      "<InsFee>1500</InsFee>\n</Response>\n";
  const std::string calbrey =
      "<PolicyResponse>\n<MessageID>M1</MessageID>\n<PolicyNo>CB-1</PolicyNo>\n"
      "<PremiumAmount currencyID=\"USD\">1234.5</PremiumAmount>\n</PolicyResponse>\n";
  // The X903 notice comes before the X102 reply here and after it in all.txt, so the two are met
  // in both orders.
  put("TradeReplyBatchFuzz", "two.txt", JoinFiles({x903, x102}));
  put("TradeReplyBatchFuzz", "all.txt",
      JoinFiles({x102, x903, halvar, calbrey, OnePagePdf({{720, "POLICY CB-1"}})}));
}

void FlatLayoutSeeds(const SeedPut& put) {
  // The arguments are what differs between the rows. FieldNo is derived from the sequence, so rows
  // 1 to 4 get 10, 20, 30 and 40.
  const auto row = [](const std::string& rec, int seq, const std::string& name, int length,
                      const std::string& attribute, const std::string& fix, const std::string& type) {
    EDIAppRec r;
    r.EDINo = "5105";
    r.RecName = rec;
    r.SEQ = seq;
    r.EName = name;
    r.CName = "\xA4\xA4\xA4\xE5";  // Big5 text
    r.Length = length;
    r.Attribute = attribute;
    r.FixString = fix;
    r.Type = type;
    r.FieldNo = seq * 10;
    r.LineNo = 1;
    r.Part = "H";
    r.LogicalCheck = "Y";
    return r;
  };
  // The first row's fixed text A1 fills its length of 2 exactly. The last name holds a comma and
  // quotation marks, which would break a comma-separated line if they were written bare.
  const std::vector<EDIAppRec> rows = {
      row("A1", 1, "RECORD", 2, "S", "A1", "A"), row("A1", 2, "DECLNO", 14, "", "", "A"),
      row("A1", 3, "AMOUNT", 12, "", "", "N"), row("A1", 4, "NOTE, \"QUOTED\"", 10, "E", "", "A")};
  // FlatLayoutTextFuzz imports an input with flatMode false and then true, so each of these two
  // texts is also read in the mode it was not written for.
  put("FlatLayoutTextFuzz", "customs.txt", LinesText(BuildLayoutText("5105", "Declaration", false, rows)));
  put("FlatLayoutTextFuzz", "flat.txt", LinesText(BuildLayoutText("INV1", "Invoice file", true, rows)));
}

void ExportFormatSeeds(const SeedPut& put) {
  const auto field = [](const std::string& rec, int seq, const std::string& name, int length, char attribute,
                        const std::string& fix, char type, int fieldNo) {
    ExportFieldRow r;
    r.Code = "INV1";
    r.RecName = rec;
    r.Seq = seq;
    r.CName = name;
    r.Length = length;
    r.Attribute = attribute;
    r.FixString = fix;
    r.Type = type;
    r.FieldNo = fieldNo;
    r.Part = 'H';
    return r;
  };
  std::vector<std::string> lines = {"::Type::Text", "::Name::INV1",      "::CSVText::Yes", "::Separator::;",
                                    "::Group::A",   "::Remark::Invoice", "::Body::"};
  for (const ExportFieldRow& r :
       {field("", 1, "NO", 14, ' ', "", 'A', 16010), field("", 2, "AMOUNT, TOTAL", 12, ' ', "", 'N', 16020),
        field("I", 1, "ITEM", 2, 'S', "I1", 'A', 0), field("I", 2, "Comma", 1, ' ', "Comma", 'A', 0)})
    lines.push_back(ExportFieldLine(r));
  lines.push_back("::End::");
  const std::string file = ScratchFolder() + "ExportDT.TXT";
  if (!SaveStringsWithPrompt(lines, file)) throw std::runtime_error("cannot write the export formats");
  std::string code;
  // Loading puts the format into the scratch database, and the seed is then exported from there
  // under the code INV1. It is the program's own text after a round trip, not the lines built
  // above.
  if (!LoadFormatsFromFile(file, code)) throw std::runtime_error("the export formats do not load");
  put("ExportFormatFuzz", "ExportDT.txt", LinesText(ExportFormatTextLines({"INV1"}, Now())));
}

void FieldMapSeeds(const SeedPut& put) {
  std::vector<FieldMapRow> rows(3);
  // The two numbers after the field number run on from row to row: 1 and 14, then 15 and 12, then
  // 27 and 8 (1 + 14 = 15, 15 + 12 = 27). If a length changes, the starts after it have to move
  // too. The pictures fit the lengths: 9(10)V99 is 12 digits, YYYYMMDD is 8.
  rows[0] = {"X102", 1, 1, "\xA6\xEC\xB8\x6D", "MsgID", true, "16010", 1, 14, "A", "", 1, 14};
  rows[1] = {"X102", 2, 2, "", "Amount", false, "X301275", 15, 12, "N", "9(10)V99", 0, 12, true, true};
  rows[1].ANo = {"I2", "T3", "", "X4", ""};
  rows[2] = {"X102", 30, 3, "", "Date", true, "16006", 27, 8, "D", "YYYYMMDD"};
  // The loop walks the rows themselves, not copies, so whatever PrepareFieldMapRow changes in a
  // row reaches the exported text.
  for (FieldMapRow& row : rows) {
    std::string error;
    if (!PrepareFieldMapRow(row, error)) throw std::runtime_error("a field map seed row is refused");
  }
  put("FieldMapFuzz", "x102.txt", FieldMapExportText("X102", rows, Now()));
}

void VanAccountSeeds(const SeedPut& put) {
  const VanAccountLine tradeVan{"LOGIN1", "secret", "SEND1", "RECV1", "edi.example.test", "6600", {}};
  const VanAccountLine partner{"ftpuser", "pw,with", "", "", "ftp.example.test", "", {}};
  const std::string accounts = VanAccountText(tradeVan) + "\r\n" + VanAccountText(partner) + "\r\n" +
                               "sftp.example.test;user;pw;22;EDI&PDF[INV](ops@example.test)\r\n";
  const std::string uvcIni =
      "[UVC]\r\nLogin_ID=UVC01\r\nLogin_Password=pw\r\nSend_ID=S01\r\nRecv_ID=\r\n"
      "Server_IP=uvc.example.test\r\nServer_Port=443\r\n";
  put("VanAccountsFuzz", "accounts.txt", JoinFiles({accounts, uvcIni}));
}

}  // namespace

// Needs the scratch folder and the main database that main sets up through StartInput: some of
// these functions write scratch files, and ExportFormatSeeds loads its format into the database.
void WriteFormatFileSeeds(const SeedPut& put) {
  PdfMergeSeeds(put);
  WordFramesSeeds(put);
  LegacyExcelSeeds(put);
  TradeReplyBatchSeeds(put);
  FlatLayoutSeeds(put);
  ExportFormatSeeds(put);
  FieldMapSeeds(put);
  VanAccountSeeds(put);
}

}  // namespace vyr::fuzz
