/*
 * Builds a segment text for a shipping line from the entry fields of a work database, writes it
 * with a PDF beside it, mails the PDF and uploads the text by FTP. ExportManifest runs the whole
 * chain; WriteManifest covers the part up to the files and the preview. BuildManifest drives a
 * ManifestWriter, which pulls fields from a ManifestSource, checks and escapes them, and appends
 * finished segments to a ManifestText. A field error is shown at once and recorded, but building
 * goes on, so that one run brings up the remaining errors too; a recorded error later keeps the
 * files from being sent.
 */
#include "edi/partner/ShippingManifest.h"

#include <exception>
#include <memory>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/printing/PageCounts.h"
#include "common/system/SettingsFiles.h"
#include "common/system/SmtpMail.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "edi/etrade/AccountPasswords.h"
#include "edi/etrade/transport/CustomerFtpUploadLink.h"
#include "edi/etrade/transport/TransferWait.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/net/FtpSession.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The widest piece of the party and goods-description segments, and the
// line counts the line's system takes.
constexpr int kPartyWidth = 35;
// Limits two things: the segments made from one text field, and the containers written.
constexpr int kMaxSegmentLines = 999;

class EntryManifestSource : public ManifestSource {
 public:
  // The table is opened once and stays open as long as the source lives, so the fields of one
  // manifest are read through the same open table.
  explicit EntryManifestSource(const std::string& database) : entry_("Entry", database) {
    entry_.SetOpenMode(OpenMode::ReadOnly);
    entry_.Open();
  }
  std::string Field(int entryNo) override { return ReadEntryField(entry_, entryNo); }
  std::vector<std::string> Lines(int entryNo) override {
    std::vector<std::string> lines;
    ReadEntryLines(entry_, entryNo, lines, true);
    return lines;
  }

 private:
  Table entry_;
};

// Lengths count bytes, and a maxLen of 0 means no limit. The allowed values are given as one text
// parted by "/".
ManifestFieldRule A(int maxLen, bool mandatory, std::string allowed = {}) {
  return {'A', maxLen, mandatory, std::move(allowed)};
}
ManifestFieldRule N(int maxLen, bool mandatory) { return {'N', maxLen, mandatory, {}}; }
ManifestFieldRule D(bool mandatory) { return {'D', 0, mandatory, {}}; }

// One position of a segment: a header field by its rule, a fixed text, or
// (entry 0, no text) always empty.
struct ManifestPosition {
  int EntryNo = 0;
  ManifestFieldRule Rule;
  // When set, this wins over EntryNo and goes out neither checked nor escaped, so it must not
  // contain "?", ":" or an apostrophe.
  std::optional<std::string> Fixed;
};

ManifestPosition F(int entryNo, ManifestFieldRule rule) { return {entryNo, std::move(rule), std::nullopt}; }
ManifestPosition Fix(std::string text) { return {0, {}, std::move(text)}; }

bool InAllowedList(const std::string& value, const std::string& allowed) {
  // The added "/" closes the last value, so that the loop finds it like the others: "P/C/F"
  // becomes "P/C/F/" and yields P, C and F. The comparison is exact, case included.
  std::string rest = allowed + "/";
  for (std::size_t at = Big5Find(rest, "/"); at != std::string::npos; at = Big5Find(rest, "/")) {
    if (rest.substr(0, at) == value) return true;
    rest.erase(0, at + 1);
  }
  return false;
}

// True when the text's last character is the single byte c (a Big5 trail
// byte that happens to be that letter does not count).
bool EndsWithCharacter(const std::string& text, char c) {
  // A trail byte can only be told from a letter by stepping through the text from its start. last
  // + 1 == size then means that the final character is one byte long; an empty text gives false.
  std::size_t pos = 0, last = std::string::npos;
  while (pos < text.size()) {
    last = pos;
    pos += Big5CharSize(text, pos);
  }
  return last != std::string::npos && last + 1 == text.size() && text[last] == c;
}

class ManifestWriter {
 public:
  // Keeps references only: source and out must outlive the writer.
  ManifestWriter(ManifestSource& source, ManifestText& out) : source_(source), out_(out) {}

  void Report(const std::string& field, const std::string& message) {
    const std::string text = "項次 "_b5 + field + " " + message;
    out_.Errors.push_back(text);
    ShowMessageBox(text, mtWarning, mbOK);
  }
  ManifestErrorSink Sink() {
    // The sink captures this writer, so it must not be kept beyond the writer's life.
    return [this](const std::string& field, const std::string& message) { Report(field, message); };
  }

  std::string ReadFieldWithChecks(const ManifestPosition& position) {
    if (position.Fixed) return *position.Fixed;
    if (position.EntryNo == 0) return {};
    const std::string value = Trim(source_.Field(position.EntryNo));
    // Checked first and escaped after, so the length limits count the bytes of the field itself: a
    // 35-byte value with one colon passes a limit of 35 and goes out as 36 bytes.
    return ReleaseManifestText(
        CheckFieldValue(std::to_string(position.EntryNo), value, position.Rule, Sink()));
  }

  void AddSegment(const std::string& head, std::initializer_list<ManifestPosition> positions) {
    std::string line = head;
    bool first = true;
    for (const ManifestPosition& position : positions) {
      // An empty position still gets its colon, because the receiver knows a value only by its
      // place. Dropping an empty entry from a list would shift the values behind it.
      if (!first) line += ":";
      first = false;
      line += ReadFieldWithChecks(position);
    }
    Add(line + "'");
  }

  void AddPartySegment(int segment, int entryNo, std::size_t pieces) {
    std::vector<std::string> lines = source_.Lines(entryNo);
    // An empty party leaves out its whole segment, without a report.
    if (lines.empty()) return;
    std::vector<std::string> wrapped = lines;
    WrapLinesBig5(wrapped, kPartyWidth, false);
    // The user's own line breaks are kept as long as they fit. Otherwise the lines are joined by
    // blanks and wrapped anew: six lines of 10 bytes are too many for 5 pieces, but joined they
    // are 65 bytes and fit into two pieces of 35. Only when that is still too long is the text
    // reported and cut.
    if (wrapped.size() > pieces) {
      std::string joined;
      for (const std::string& line : lines) {
        const std::string part = Trim(line);
        if (part.empty()) continue;
        joined += (joined.empty() ? "" : " ") + part;
      }
      wrapped.clear();
      WrapTextBig5(joined, kPartyWidth, wrapped, true, false, false);
      if (wrapped.size() > pieces) {
        Report(std::to_string(entryNo), "資料長度超長 !"_b5);
        wrapped.resize(pieces);
      }
    }
    // Also pads a short party, so the number of positions is fixed: two lines in segment 16 with 5
    // pieces give "16::a:b:::'".
    wrapped.resize(pieces);
    std::string line = std::to_string(segment) + "::";
    for (std::size_t i = 0; i < pieces; ++i) line += (i ? ":" : "") + ReleaseManifestText(wrapped[i]);
    Add(line + "'");
  }

  void AddTextSegments(int entryNo, const std::string& prefix, int width, std::size_t perLine) {
    std::vector<std::string> pieces = source_.Lines(entryNo);
    WrapLinesBig5(pieces, width, false);
    // Lines holding nothing but blanks count as missing, so the check looks at the content and not
    // at the number of pieces.
    bool any = false;
    for (const std::string& piece : pieces) any = any || !Trim(piece).empty();
    if (!any) {
      Report(std::to_string(entryNo), "必須輸入資料 !"_b5);
      return;
    }
    // With 10 pieces a segment this allows 9990 pieces, with 5 it allows 4995; what lies beyond is
    // reported and cut.
    const std::size_t fit = static_cast<std::size_t>(kMaxSegmentLines) * perLine;
    if (pieces.size() > fit) {
      Report(std::to_string(entryNo), "資料長度超長 !"_b5);
      pieces.resize(fit);
    }
    // The last segment is filled up with empty positions: 12 pieces at 10 a segment give two
    // segments, the second with two texts and eight empty places.
    for (std::size_t at = 0; at < pieces.size(); at += perLine) {
      std::string line = prefix;
      for (std::size_t i = 0; i < perLine; ++i) {
        if (i) line += ":";
        if (at + i < pieces.size()) line += ReleaseManifestText(pieces[at + i]);
      }
      Add(line + "'");
    }
  }

  // Pairs two fields by line number: line i of 10888 holds the container in fixed columns, line i
  // of 16070 its state. A line inserted in only one of them would shift the states against the
  // containers.
  void AddContainerSegments() {
    const std::vector<std::string> containers = source_.Lines(10888);
    const std::vector<std::string> states = source_.Lines(16070);
    if (containers.empty()) Report("10888", "必須輸入貨櫃資料 !"_b5);
    if (states.empty()) Report("16070", "必須輸入貨櫃資料 !"_b5);
    for (std::size_t i = 0; i < containers.size(); ++i) {
      const std::string& row = containers[i];
      // Every line is a container: a blank one is reported on the positions it must fill.
      if (i >= static_cast<std::size_t>(kMaxSegmentLines)) {
        // Reached at i = 999, the thousandth row: reported once, while the 999 containers before
        // it stay written.
        Report("10888", "貨櫃資料超過 999 個 !"_b5);
        break;
      }
      // The name arrives as a plain UTF-8 literal and is converted here, because Report joins it
      // with Big5 text.
      const auto column = [&](int from, int count, const char* name, const ManifestFieldRule& rule) {
        return ReleaseManifestText(
            CheckFieldValue(Utf8ToBig5(name), Trim(CopyBytes(row, from, count)), rule, Sink()));
      };
      // A missing state line gives an empty state, which the mandatory rule below then reports for
      // this container.
      const std::string state = i < states.size() ? TextAfterLastBlank(Trim(states[i])) : std::string();
      // Only eight places are listed; the other eight are empty strings that still get their
      // colons. A braced list is evaluated from left to right, so the errors of a row appear in
      // column order.
      const std::string positions[16] = {
          column(1, 12, "貨櫃號碼(10888.1.12)", A(12, true)),
          {},
          column(14, 4, "貨櫃種類(10888.14.4)", A(4, true)),
          ReleaseManifestText(
              CheckFieldValue("貨櫃狀態(16070.*.3)"_b5, state, A(3, true, "FCL/LCL/MTL"), Sink())),
          column(36, 7, "貨櫃內件數(10888.36.7)", N(0, true)),
          column(50, 10, "貨櫃內重量(10888.50.10)", N(0, true)),
          {},
          column(70, 7, "貨櫃內貨物尺碼(10888.70.7)", N(0, false)),
      };
      std::string line = "51:1:";
      for (int p = 0; p < 16; ++p) line += (p ? ":" : "") + positions[p];
      Add(line + "'");
    }
  }

  // A package unit of a quantity above one is written in the plural.
  void CheckPlural() {
    std::string prefix, suffix;
    double quantity = 0;
    // Commas go first so that "1,200" is read as 1200 and not cut at the comma.
    SplitNumberText(Big5ReplaceAll(source_.Field(11546), ",", ""), prefix, quantity, suffix);
    if (quantity <= 1) return;
    for (int entryNo : {11540, 11542}) {
      const std::string unit = Trim(source_.Field(entryNo));
      // Only a capital S counts: "CTNS" passes, "CTN" and "ctns" are reported. The unit itself is
      // not changed, but the report counts as a field error like the others.
      if (!unit.empty() && !EndsWithCharacter(unit, 'S'))
        Report(std::to_string(entryNo), unit + " 須要加 S !"_b5);
    }
  }

  void Add(std::string line) { out_.Lines.push_back(std::move(line)); }

  ManifestSource& source_;
  ManifestText& out_;
};

// Steps by whole Big5 characters, because a trail byte may equal a backslash or "|" and replacing
// it would break the character. "A/B:1" becomes "A_B_1".
std::string SafeFileNamePart(const std::string& text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t size = Big5CharSize(text, pos);
    const char c = text[pos];
    const bool forbidden =
        size == 1 && (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                      c == '>' || c == '|' || static_cast<unsigned char>(c) < 0x20);
    out += forbidden ? std::string("_") : text.substr(pos, size);
    pos += size;
  }
  return out;
}

// Uploads under a ".tmp" name and renames afterwards, so that the final name appears on the server
// only with the complete file. The local file is checked before a connection is made.
int UploadThroughTemporary(const CustomerFtpUpload& account, const std::string& file, bool passive,
                           TransferStop* stop) {
  if (!LocalFileExists(file)) return ftpFileMissing;
  FtpSite site;
  std::string folder;
  SplitFtpHostFolder(account.Host, site.Host, folder);
  const std::string port = Trim(account.Port);
  // At most five digits reach std::stoi, which therefore cannot overflow; a blank or non-numeric
  // port gives 21.
  const bool number =
      !port.empty() && port.size() < 6 && port.find_first_not_of("0123456789") == std::string::npos;
  site.Port = number ? std::stoi(port) : 21;
  site.User = account.User;
  site.Password = account.Password;
  site.Passive = passive;
  FtpSession session(site);
  // Declared after the session, so it is destroyed first and a stop cannot call Abort on a session
  // that is gone.
  const ScopedTransferAbort abort(stop, [&session] { session.Abort(); });
  if (!session.Connect()) return ftpLoginFailed;
  // The folder must begin with "/", which is dropped: "/in" gives "in/name.txt", and "/" alone
  // gives just "name.txt".
  const std::string target = (folder == "/" ? std::string() : folder.substr(1) + "/") + NameOfPath(file);
  // Catches a stop that came in while connecting, before any data is sent.
  if (stop && stop->Requested()) return ftpStoppedByUser;
  if (!session.Upload(file, target + ".tmp")) return ftpTransferFailed;
  if (!session.Rename(target + ".tmp", target)) {
    // The temporary is removed also when a stop ended the rename.
    session.ClearAbort();
    session.Delete(target + ".tmp");
    return ftpTransferFailed;
  }
  return ftpSent;
}

}  // namespace

std::unique_ptr<ManifestSource> OpenManifestSource(const std::string& workDatabase) {
  return std::make_unique<EntryManifestSource>(workDatabase);
}

// Puts "?" before each "?", ":" and apostrophe, which would otherwise be read as part of the
// segment syntax: "A:B" becomes "A?:B". Apply it once only, since a second pass would escape the
// added marks too.
std::string ReleaseManifestText(const std::string& text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t size = Big5CharSize(text, pos);
    const char c = text[pos];
    if (size == 1 && (c == '?' || c == ':' || c == '\'')) out += '?';
    out += text.substr(pos, size);
    pos += size;
  }
  return out;
}

// "ABC 123 FCL" gives "FCL". A line without a blank gives nothing, and so does one ending in a
// blank, which is why the caller trims first. The result is held to 3 bytes without splitting a
// Big5 character.
std::string TextAfterLastBlank(const std::string& line) {
  std::size_t pos = 0, blank = std::string::npos;
  while (pos < line.size()) {
    if (line[pos] == ' ') blank = pos;
    pos += Big5CharSize(line, pos);
  }
  if (blank == std::string::npos) return {};
  return std::string(Big5SafeHead(std::string_view(line).substr(blank + 1), 3));
}

// Reports at most one error per call and hands the value back uncut even then. An allowed list is
// matched against an empty value as well, so the rules here give a list only together with
// mandatory.
std::string CheckFieldValue(const std::string& field, const std::string& value, const ManifestFieldRule& rule,
                            const ManifestErrorSink& report) {
  if (value.empty() && rule.Mandatory) {
    report(field, "必須輸入資料 !"_b5);
    return value;
  }
  if (rule.Type == 'A') {
    if (rule.MaxLen > 0 && value.size() > static_cast<std::size_t>(rule.MaxLen))
      report(field, "資料超過 "_b5 + std::to_string(rule.MaxLen) + " 位元 !"_b5);
    else if (!rule.Allowed.empty() && !InAllowedList(value, rule.Allowed))
      report(field, "資料必須是以下字串 "_b5 + rule.Allowed + " 之一 !"_b5);
    return value;
  }
  if (rule.Type == 'D') {
    if (value.empty()) return value;
    TDateTime date = 0;
    if (ParseDateText(value, date)) return FormatDateTimeGeneral("yyyymmdd", date);
    report(field, "日期錯誤 !"_b5);
    return value;
  }
  std::string prefix, suffix;
  double number = 0;
  // Numbers lose their commas and any text around them; the length limit applies to the rewritten
  // number, not to what was typed. An empty optional number gets no early return as an empty date
  // does.
  SplitNumberText(Big5ReplaceAll(value, ",", ""), prefix, number, suffix);
  const std::string text = GeneralFloatText(number);
  if (rule.MaxLen > 0 && text.size() > static_cast<std::size_t>(rule.MaxLen))
    report(field, "數值超過 "_b5 + std::to_string(rule.MaxLen) + " 碼 !"_b5);
  return text;
}

// The order of the calls is the order of the segments in the file, and also the order in which
// errors are shown.
ManifestText BuildManifest(ManifestSource& source, TDateTime now) {
  ManifestText out;
  ManifestWriter w(source, out);
  const ManifestPosition e{0, {}, std::nullopt};
  w.AddSegment("00:IFCSUM:MANIFEST:", {F(10968, A(1, true, "9/2/3/4")), Fix("MKI"), Fix("HNQ"),
                                       Fix(FormatDateTimeGeneral("yyyymmddhhnn", now))});
  w.AddSegment(
      "10:", {F(16060, A(9, false)), F(16054, A(35, true)), e, F(16056, A(6, true)), e, e, e,
              F(10871, D(true)), F(21711, A(5, true)), F(11560, A(35, false)), e, F(11560, A(35, false)), e});
  w.Add("11:HNQ:'");
  w.AddSegment("12:", {F(11138, A(22, true)),
                       e,
                       e,
                       e,
                       F(21712, A(5, false)),
                       F(11114, A(70, false)),
                       F(21711, A(5, true)),
                       F(11560, A(35, false)),
                       Fix("11"),
                       F(11526, A(1, true, "P/C/F")),
                       e,
                       e,
                       e,
                       e,
                       e,
                       F(11532, A(22, true)),
                       F(11502, A(22, true)),
                       F(11528, A(1, true, "O/S/T/M")),
                       F(13060, A(8, false)),
                       F(11588, A(10, true)),
                       e});
  w.AddSegment("13:", {F(21713, A(5, true)), F(11562, A(35, false)), F(21714, A(5, false)),
                       F(11112, A(70, false)), e, e, e, e, e});
  w.AddPartySegment(16, 11102, 5);
  w.AddPartySegment(17, 11104, 6);
  w.AddPartySegment(18, 11106, 7);
  w.AddPartySegment(19, 11110, 7);
  w.AddSegment("41:1:S:", {F(11546, N(6, true)), F(11540, A(5, true)), F(11542, A(35, false)),
                           F(11548, N(0, false)), e, F(11550, N(0, false))});
  w.CheckPlural();
  // Both text fields fill at most 350 bytes a segment before escaping: 10 pieces of 35 here, 5
  // pieces of 70 for the next.
  w.AddTextSegments(11126, "44:", 35, 10);
  w.AddTextSegments(11128, "47:", 70, 5);
  w.AddContainerSegments();
  // Remarks travel on one line: a line break inside a segment would end it.
  std::string remarks;
  for (const std::string& line : source.Lines(15694)) {
    const std::string part = Trim(line);
    if (!part.empty()) remarks += (remarks.empty() ? "" : " ") + part;
  }
  if (!remarks.empty())
    out.Lines.push_back(
        "61::" + ReleaseManifestText(CheckFieldValue("15694", remarks, A(2000, false), w.Sink())) + "'");
  // The closing segment counts itself, hence the + 1: after 40 segments it reads "99:41'". Nothing
  // may be added behind it.
  out.Lines.push_back("99:" + std::to_string(out.Lines.size() + 1) + "'");
  return out;
}

std::string DefaultManifestFolder() {
  const std::string folder = Trim(Global.Settings.Text("ExportHarnelPath"));
  return folder.empty() ? UserFilesFolder() : AddPathBackslash(folder);
}

// The time down to the millisecond keeps exports of the same order apart. The fields are cleaned
// after joining, so a "/" in a number cannot turn into a folder.
std::string DefaultManifestName(ManifestSource& source, TDateTime now) {
  return SafeFileNamePart(Trim(source.Field(11502)) + "-" + Trim(source.Field(11138)) + "-" +
                          FormatDateTimeGeneral("yyyymmddhhnnsszzz", now)) +
         ".txt";
}

// Writing and mailing both take the path from here, so they mean the same file: "X.txt" gives
// "X.PDF".
std::string ManifestPdfPath(const std::string& textFile) {
  return FolderOfPath(textFile) + RemoveFileExt(NameOfPath(textFile)) + ".PDF";
}

bool WriteManifest(const std::string& workDatabase, const std::string& dataFile, const std::string& file,
                   const ManifestPreview& preview) {
  ManifestText text;
  try {
    // The source lives only inside this block, so the table is released before the files are
    // written and the PDF is rendered.
    const std::unique_ptr<ManifestSource> source = OpenManifestSource(workDatabase);
    text = BuildManifest(*source, Now());
  } catch (const std::exception& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  std::string bytes;
  for (const std::string& line : text.Lines) bytes += line + "\r\n";
  const AtomicWriteResult written = WriteFileAtomically(file, bytes);
  if (!written.Ok) {
    ShowMessageBox("無法寫入 "_b5 + file + " !\r\n" + written.Error, mtError, mbOK);
    return false;
  }
  // Without its PDF the line cannot take the order: nothing is sent, and the
  // field errors stay reported whatever the PDF did.
  const std::string pdf = ManifestPdfPath(file);
  if (!RenderDataFileToPdf(dataFile, pdf, {"SO_HN"}) || !LocalFileExists(pdf)) {
    ShowMessageBox("沒有產生 PDF 檔 !"_b5, mtWarning, mbOK);
    return false;
  }
  const bool hasErrors = !text.Errors.empty();
  // The preview is called first, so it is shown for a faulty manifest too; its consent counts only
  // when there are no field errors.
  if (preview) return preview(file, hasErrors) && !hasErrors;
  return !hasErrors;
}

bool ReadShippingLineAccount(CustomerFtpUpload& account) {
  try {
    if (!FindDatabase("")->TableExists("XFTPID")) return false;
    Query rows;
    rows.SetSQL("Select * From `XFTPID` Where `VAN` = :VAN");
    rows.ParamByName("VAN").SetAsString("L");
    rows.SetRequestLive(true);
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      // A table without a TX column is accepted, and then the first row of the VAN code is taken;
      // with the column the row must say "T".
      Field* sends = rows.FindField("TX");
      if (sends && Trim(sends->AsString()) != "T") continue;
      account.Host = Trim(rows.FieldByName("Host").AsString());
      account.User = Trim(rows.FieldByName("LoginID").AsString());
      account.Port = Trim(rows.FieldByName("Port").AsString());
      account.Password = ReadAccountPassword(rows);
      return true;
    }
  } catch (const DbError&) {
  }
  return false;
}

bool SendManifestMail(const std::string& pdfFile) {
  const TDateTime now = Now();
  SmtpMail mail;
  mail.Server = Trim(Global.Settings.Text("HarneleMailSMTP"));
  mail.SenderName = Trim(Global.Settings.Text("HarneleMailName"));
  if (mail.SenderName.empty()) mail.SenderName = "Kestrane股份有限公司"_b5;
  mail.SenderAddress = Trim(Global.Settings.Text("HarneleMailAddress"));
  mail.Recipients = SplitMailAddresses(Global.Settings.Text("HarneleMail"));
  mail.Subject = "Harnel SO 文件("_b5 + FormatDateTimeGeneral("yyyymmdd.hhnnss", now) + ")";
  mail.Body = mail.Subject;
  mail.HighPriority = true;
  mail.Attachments = {pdfFile};
  std::string error;
  if (SendSmtpMail(mail, error)) return true;
  ShowMessageBox("傳送 eMail 時失敗。\r\n"_b5 + error, mtError, mbOK);
  return false;
}

int SendManifestByFTP(const CustomerFtpUpload& account, const std::string& textFile) {
  // Read here, before the transfer starts, so that the transfer routine does not touch the global
  // settings. The host is split here just for the text of the waiting window.
  const bool passive = Global.Settings.On("FTPUsePassive");
  std::string host, folder;
  SplitFtpHostFolder(account.Host, host, folder);
  const int code = RunTransferWhileWaiting(
      {"TSend2FTPFrm", "上載檔案至 FTP "_b5, host + folder, "... 連線中 ..."_b5},
      [&](TransferStop& stop) { return UploadThroughTemporary(account, textFile, passive, &stop); });
  ShowMessageBox(FtpResultText(code, account.Host), code == ftpSent ? mtInformation : mtWarning, mbOK);
  return code;
}

bool ExportManifest(const std::string& workDatabase, const std::string& dataFile, const std::string& folder,
                    const std::string& name, const ManifestPreview& preview) {
  const std::string file = AddPathBackslash(folder) + name;
  if (!WriteManifest(workDatabase, dataFile, file, preview)) return false;
  CustomerFtpUpload account;
  if (!ReadShippingLineAccount(account)) {
    ShowMessageBox("找不到 FTP 帳號！"_b5, mtWarning, mbOK);
    return false;
  }
  // The account is looked up before this, so without one no mail goes out. The result is not used:
  // a failed mail is shown but does not hold back the upload.
  SendManifestMail(ManifestPdfPath(file));
  const int code = SendManifestByFTP(account, file);
  // Kept in memory for DefaultManifestFolder in this run and in the settings file for later ones.
  // The folder is remembered even when the upload failed.
  Global.Settings.Texts["ExportHarnelPath"] = AddPathBackslash(folder);
  WriteSystemINI("System", "ExportHarnelPath", AddPathBackslash(folder));
  return code == ftpSent;
}

}  // namespace vyr
