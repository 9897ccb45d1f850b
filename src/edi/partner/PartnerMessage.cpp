/*
 * Builds one XML message as a list of indented text lines, saves it as a UTF-8 file and counts the
 * sending in the database. SendPartnerMessage drives the run: it writes the header, lets the
 * caller's body callback write elements and name the rows it carries, closes the document, saves
 * the file and only then raises the counters, with all of this inside one transaction. The field
 * writers read the current row of a cursor that the caller has positioned. Texts stay in Big5
 * until the whole message is converted on saving.
 */
#include "edi/partner/PartnerMessage.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/XmlText.h"
#include "common/system/SettingsFiles.h"
#include "exchange/import/convert/WordFrames.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kPartyTable = "VURole";

std::string MessageDateDigits(TDateTime date) {
  const DateParts day = DecodeDate(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", day.Year, day.Month, day.Day);
  return text;
}

std::string MessageTimeDigits(TDateTime time, bool seconds) {
  const TimeParts parts = DecodeTime(time);
  char text[16];
  if (seconds)
    std::snprintf(text, sizeof text, "%02d%02d%02d", parts.Hour, parts.Minute, parts.Second);
  else
    std::snprintf(text, sizeof text, "%02d%02d", parts.Hour, parts.Minute);
  return text;
}

// Gives 14 digits for a four-digit year, such as 20240315143059; MakeDocumentIdentifier cuts its
// tail on that assumption.
std::string MessageStampOf(TDateTime moment) {
  return MessageDateDigits(moment) + MessageTimeDigits(moment, true);
}

std::string MessageFieldText(DataSet& rows, const std::string& field) {
  Field* found = rows.FindField(field);
  return found ? found->AsString() : std::string{};
}

// A missing column and a Null value both set empty and return 0, so only empty tells them from a
// stored zero.
double MessageFieldNumber(DataSet& rows, const std::string& field, bool& empty) {
  Field* found = rows.FindField(field);
  empty = !found || found->IsNull();
  return empty ? 0 : found->AsFloat();
}

// The layer stores an empty text as Null.
bool IsNullKeyValue(const Variant& value) {
  return value.IsNull() || (value.GetKind() == Variant::Kind::Text && value.AsString().empty());
}

}  // namespace

std::string IndentText(int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : "";
}

std::string PadToWidth(const std::string& text, int width) {
  if (width <= 0) return {};
  std::string padded = text;
  // The width counts bytes, so a two-byte Big5 character takes two places.
  if (padded.size() < static_cast<std::size_t>(width))
    padded.append(static_cast<std::size_t>(width) - padded.size(), ' ');
  return padded;
}

std::string MessageDateText(TDateTime date) {
  // The negated comparison also turns NaN away, which a test for date <= 0 would let through.
  if (!(date > 0)) return {};
  return MessageDateDigits(date) + "Z";
}

std::string MessageNumberText(double value, int decimals) {
  if (!std::isfinite(value)) return {};
  // Decimals only chooses between the whole and the general form; a value other than 0 does not
  // set a number of places. With 0, 12.9 gives 12; with 2, 12.345 stays 12.345.
  if (decimals == 0) {
    const double whole = std::trunc(value);
    // 9.2e18 lies just under the largest 64-bit integer; converting a double beyond that range to
    // long long is undefined.
    if (std::fabs(whole) >= 9.2e18) return {};
    return std::to_string(static_cast<long long>(whole));
  }
  char text[64];
  // Fifteen significant digits drop binary rounding noise, so 0.1 + 0.2 comes out as 0.3.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  if (result.ec != std::errc{}) return {};
  return std::string(text, result.ptr);
}

std::string WholeCountText(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return {};
  return std::to_string(RoundHalfEven(value));
}

std::string MessageActionText(MessageAction action) {
  switch (action) {
    case MessageAction::Update: return "Update";
    case MessageAction::Delete: return "Delete";
    // Create leaves the switch for the final return, which also serves a value outside the
    // enumeration.
    case MessageAction::Create: break;
  }
  return "Create";
}

std::string MakeDocumentIdentifier(const std::string& sendRole, TDateTime moment) {
  const std::string stamp = MessageStampOf(moment);
  const std::string prefix(Big5SafeHead(sendRole, 4));
  // Without this return the subtraction below would ask for 15 of 14 digits, wrap around and make
  // substr throw.
  if (prefix.empty()) return stamp;
  // The prefix decides how many digits remain: ABCD at 20240315143059 keeps the last 11 and gives
  // ABCD40315143059. The digits lost are the leading ones of the year, so the seconds stay in the
  // identifier.
  return prefix + stamp.substr(stamp.size() - (15 - prefix.size()));
}

std::vector<std::string> FillRoleList(const std::string& role, const std::string& secondRole) {
  std::vector<std::string> codes;
  Query query;
  query.SetSQL("Select `Customer`, `FromOrTo` From `VURole`");
  query.Open();
  for (; !query.Eof(); query.Next()) {
    const std::string kind = query.FieldByName("FromOrTo").AsString();
    // Comparing here rather than in SQL makes the match exact to the byte, whatever collation the
    // table has. A customer with several matching rows is listed once for each.
    if (kind == role || kind == secondRole) codes.push_back(query.FieldByName("Customer").AsString());
  }
  return codes;
}

PartnerMessage::PartnerMessage(std::string name) : name_(std::move(name)) {}

// Defined here because Table is only forward-declared in the header, and unique_ptr needs the
// complete type to delete it.
PartnerMessage::~PartnerMessage() = default;

std::string PartnerMessage::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\r\n";
  return text;
}

// The markup goes in as it stands; text that may hold special characters belongs in Element, which
// escapes it.
void PartnerMessage::Line(int indent, const std::string& markup) {
  lines_.push_back(IndentText(indent) + markup);
}

// Only the content and the attribute value are escaped, so both names must already be valid XML
// names. Empty content still writes a start and an end tag.
void PartnerMessage::Element(int indent, const std::string& name, const std::string& content,
                             const std::string& attribute, const std::string& attributeValue) {
  std::string start = "<" + name;
  if (!attribute.empty()) start += " " + attribute + "=\"" + EscapeXmlText(attributeValue) + "\"";
  Line(indent, start + ">" + EscapeXmlText(content) + "</" + name + ">");
}

void PartnerMessage::TextElement(DataSet& rows, int indent, const std::string& field) {
  Element(indent, field, MessageFieldText(rows, field));
}

void PartnerMessage::DateElement(DataSet& rows, int indent, const std::string& field) {
  Field* found = rows.FindField(field);
  // A missing column or a Null date still writes the element, with empty content.
  Element(indent, field, found && !found->IsNull() ? MessageDateText(found->AsDateTime()) : "");
}

void PartnerMessage::NumberElement(DataSet& rows, int indent, const std::string& field, int decimals) {
  bool empty = false;
  const double value = MessageFieldNumber(rows, field, empty);
  Element(indent, field, empty || !(value > 0) ? "" : MessageNumberText(value, decimals));
}

void PartnerMessage::MeasureElement(DataSet& rows, int indent, const std::string& field,
                                    const std::string& unitField, int decimals, MeasureAttribute kind,
                                    const std::string& name) {
  bool empty = false;
  const double value = MessageFieldNumber(rows, field, empty);
  Element(indent, name.empty() ? field : name,
          empty || !(value > 0) ? "0" : MessageNumberText(value, decimals),
          kind == MeasureAttribute::Currency ? "Currency" : "Unit", MessageFieldText(rows, unitField));
}

void PartnerMessage::CustomizeTag(int indent, const std::string& tagName, const std::string& value) {
  Element(indent, "CustomizeTag", value, "TagName", tagName);
}

// Seconds are dropped, so 14:30:59 is written as T1430Z.
void PartnerMessage::DateTimeElement(int indent, const std::string& name, TDateTime value) {
  Element(indent, name,
          value == 0 ? "" : MessageDateDigits(value) + "T" + MessageTimeDigits(value, false) + "Z");
}

void PartnerMessage::PartyBlock(const std::string& code, const std::string& block, int indent) {
  if (code.empty()) return;
  // The table is opened for the first non-empty code and stays open as long as the message, so the
  // header's two parties and later blocks share one cursor.
  if (!roles_) {
    roles_ = std::make_unique<Table>(kPartyTable);
    roles_->SetOpenMode(OpenMode::ReadOnly);
    roles_->Open();
  }
  // Locate also moves the cursor to the row found, and the elements below read from that row. An
  // unknown code returns before the start tag, so no half-filled block is left.
  if (!roles_->Locate("Customer", {Variant(code)})) return;
  Table& row = *roles_;
  const auto element = [&](int depth, const char* name, const char* field) {
    Element(depth, name, MessageFieldText(row, field));
  };
  Line(indent, "<" + block + ">");
  for (const char* field : {"GlobalCountryCode", "OrganizationCode", "OrganizationSubCode",
                            "OrganizationName", "OrganizationBriefName"})
    element(indent + 4, field, field);
  Line(indent + 4, "<PhysicalAddress>");
  for (const char* field :
       {"AddressLine1", "AddressLine2", "AddressLine3", "CityName", "StateName", "CountryName"})
    element(indent + 8, field, field);
  // Inside the address GlobalCountryCode is filled from CountryCode, unlike the element of the
  // same name above, which takes the organization's own column.
  element(indent + 8, "GlobalCountryCode", "CountryCode");
  element(indent + 8, "NationalPostalCode", "NationalPostalCode");
  Line(indent + 4, "</PhysicalAddress>");
  Line(indent + 4, "<ContactInformation>");
  for (const char* field : {"ContactCode", "ContactName", "ContactEmail"}) element(indent + 8, field, field);
  // The element names end in NO while the columns end in No, hence the separate name and field.
  element(indent + 8, "ContactTelNO", "ContactTelNo");
  element(indent + 8, "ContactFaxNO", "ContactFaxNo");
  Line(indent + 4, "</ContactInformation>");
  Line(indent, "</" + block + ">");
}

// The receiving role comes before the sending role in the parameters, but FromRole is written
// first. Both are plain strings, so a swapped call would still compile.
void PartnerMessage::Header(MessageAction action, const std::string& version, const std::string& toRole,
                            const std::string& fromRole, const std::string& transferVersion) {
  Line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  // The document type must carry the name of the root element, which Tail closes with the same
  // name_.
  Line(0, "<!DOCTYPE " + name_ + " SYSTEM \"" + name_ + ".DTD\">");
  Line(0, "<" + name_ + ">");
  Line(4, "<MessageHeader Action=\"" + MessageActionText(action) + "\">");
  Element(8, "MessageName", name_);
  Element(8, "MessageVersion", version);
  Element(8, "DataTransferVersion", transferVersion);
  PartyBlock(fromRole, "FromRole", 8);
  PartyBlock(toRole, "ToRole", 8);
  Line(4, "</MessageHeader>");
}

void PartnerMessage::Tail(const std::string& documentId) {
  // This is the clock at the time of writing, not the moment that names the file, so the two
  // stamps can differ.
  const TDateTime now = Now();
  const TimeParts time = DecodeTime(now);
  char millis[8];
  std::snprintf(millis, sizeof millis, ".%03d", time.Millisecond);
  Line(4, "<MessageTail>");
  Line(8, "<DocumentGenerationDateTime TimeZone=\"+8\">" + MessageDateDigits(now) + "T" +
              MessageTimeDigits(now, true) + millis + "Z</DocumentGenerationDateTime>");
  Element(8, "DocumentIdentifier", documentId);
  Line(4, "</MessageTail>");
  Line(0, "</" + name_ + ">");
}

// Only notes the rows; the database is untouched until Raise. A row named twice is raised twice.
void SendCounters::Add(const std::string& table, std::vector<std::pair<std::string, Variant>> where) {
  entries_.push_back({table, std::move(where)});
}

// Runs one update per entry. The Where clause comes from the entry's pairs alone, so each entry
// needs at least one pair to limit the update to its rows. Table and field names go into the SQL
// as they are, while values are bound as parameters.
void SendCounters::Raise(Database& db) const {
  for (const Entry& entry : entries_) {
    Query update(db.Name());
    // Null + 1 would stay Null in SQL, so a row never counted starts from 0.
    std::string sql = "Update `" + entry.Table + "` Set `SendTimes` = COALESCE(`SendTimes`, 0) + 1";
    std::string joint = " Where ";
    int n = 0;
    for (const auto& [field, value] : entry.Where) {
      if (IsNullKeyValue(value)) {
        // A comparison with = never matches Null, so these keys need their own form and get no
        // parameter.
        sql += joint + "`" + field + "` Is Null";
      } else {
        sql += joint + "`" + field + "` = :P" + std::to_string(n);
      }
      joint = " and ";
      // The number advances for Null keys too, which keeps both loops in step: keys A = x, B =
      // Null and C = y use :P0 and :P2, and :P1 does not occur.
      ++n;
    }
    update.SetSQL(sql);
    n = 0;
    for (const auto& [field, value] : entry.Where) {
      if (!IsNullKeyValue(value)) update.ParamByName("P" + std::to_string(n)).SetValue(value);
      ++n;
    }
    update.ExecSQL();
  }
}

std::string MessageFilePath(const std::string& name, TDateTime moment) {
  std::string folder = Global.Settings.Text("VrundSenderPath");
  if (folder.empty()) folder = UserFilesFolder() + "VrundSender";
  return AddPathBackslash(folder) + name + "." + MessageStampOf(moment);
}

PartnerSendResult SendPartnerMessage(const std::string& name, const PartnerSendInput& input,
                                     const std::function<void(PartnerMessage&, SendCounters&)>& body) {
  PartnerSendResult result;
  result.Path = MessageFilePath(name, input.Moment);
  // Tested before the transaction starts, so a name already taken costs neither a body run nor a
  // database change.
  if (LocalFileExists(result.Path)) {
    result.Error = result.Path + " 檔案已存在，請稍候再傳送。"_b5;
    ShowMessageBox(result.Error, mtError, mbOK);
    return result;
  }
  std::shared_ptr<Database> db = FindDatabase("");
  // Tells the catch block whether a failure came before or after the file existed; only a file
  // this call wrote may be deleted.
  bool written = false;
  try {
    db->RunInTransaction([&] {
      PartnerMessage message(name);
      SendCounters counters;
      message.Header(input.Action, input.MessageVersion, input.ToRole, input.FromRole, input.TransferVersion);
      message.Line(4, "<MessageBody>");
      // The callback must write its lines and add its counters now; both objects end with the
      // transaction's function.
      body(message, counters);
      message.Line(4, "</MessageBody>");
      message.Tail(input.DocumentId);
      const AtomicWriteResult saved = WriteFileAtomically(result.Path, Big5ToUtf8(message.Text()));
      // Turning a failed save into a DbError takes it out through the transaction and into the
      // same catch as a database failure, before any counter is raised.
      if (!saved.Ok) ThrowDbError(DbErrorKind::General, result.Path, saved.Error);
      // Set before Raise, so that a failure there or in the commit still removes the file.
      written = true;
      counters.Raise(*db);
    });
  } catch (const DbError& error) {
    // A file whose counters could not be raised would go out uncounted.
    if (written) ForceDeleteFile(result.Path);
    result.Error = error.what();
    ShowMessageBox(result.Error, mtError, mbOK);
    return result;
  }
  result.Saved = true;
  ShowMessageBox(result.Path + " 檔案已存檔。"_b5, mtInformation, mbOK);
  // The role is kept both in the running settings and in the INI file, and only after a successful
  // save.
  Global.Settings.Texts["VrundSendRole"] = input.FromRole;
  WriteSystemINI("System", "VrundSendRole", input.FromRole, true);
  return result;
}

bool PassesWaybillFilter(const std::string& filterText, bool notSentOnly, const std::string& mawbNo,
                         std::int64_t sendTimes) {
  // An empty filter lets every number pass; with notSentOnly a row passes at 0 and is held back
  // from 1 on.
  return (filterText.empty() || filterText == mawbNo) && (!notSentOnly || sendTimes <= 0);
}

}  // namespace vyr
