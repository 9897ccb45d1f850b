/*
 * Turns insurers' policy replies into rows of XS02Base and into updates of the messages they
 * answer. The prefix of the file name decides the format, one of three line-by-line parsers fills
 * an InsurerPolicy, and the reading step stores it, logs it, and after the commit moves a found
 * document and writes values back into the message's data file. A second path starts from PDF
 * files in the reply folder and attaches them to stored rows by file name, so it finds a row only
 * once the reply has been stored. Texts are held in Big5, while tags are searched in an upper-case
 * copy of each line.
 */
#include "edi/singlewindow/replies/InsurerReplies.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/files/XmlText.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "edi/singlewindow/replies/TradeReplies.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "edi/singlewindow/replies/TradeReplyReaders.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Matches at position 0 only and compares letters as written, so callers that want to ignore case
// must pass an upper-cased name.
bool NameStartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A Halvar name with the prefix "RES" is the insurer's answer file; the
// bare prefixes carry the message ID two characters in.
bool HasHalvarAnswerPrefix(const std::string& name) {
  return NameStartsWith(name, "RESTI") || NameStartsWith(name, "RESSD") || NameStartsWith(name, "RESHV");
}

bool HasHalvarBarePrefix(const std::string& name) {
  return NameStartsWith(name, "TI") || NameStartsWith(name, "SD") || NameStartsWith(name, "HV");
}

// The extension's time stamp (yyyymmddhhmmss after ".xml"); empty when
// the extension carries none.
std::string HalvarNameStamp(const std::string& name) {
  // 18 is the dot, three letters and 14 digits: ".xml20240708101112" gives "20240708101112". The
  // three letters are not looked at here; IsStampedHalvarName checks them.
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || name.size() - dot != 18) return {};
  const std::string stamp = name.substr(dot + 4);
  if (!std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
  return stamp;
}

// The lines of a reply as the insurers write them: decoded from UTF-8
// unless the first line names Big5 (and decodeUnlessBig5); a leading byte
// order mark dropped.
void DecodeInsurerLines(std::vector<std::string>& lines, bool decodeUnlessBig5) {
  // The mark goes first, since it would otherwise be converted along with the text of the first
  // line.
  if (!lines.empty() && NameStartsWith(lines[0], "\xEF\xBB\xBF")) lines[0].erase(0, 3);
  // A first line such as an XML declaration naming Big5 leaves all lines as they are; converting
  // them again would garble the text. With decodeUnlessBig5 false the declaration is ignored.
  if (decodeUnlessBig5 && !lines.empty() && Big5UpperCase(lines[0]).find("BIG5") != std::string::npos) return;
  for (std::string& line : lines) line = Utf8ToBig5(line);
}

// The tag must be given in capitals, because it is compared with the upper-case copy of the line.
bool HoldsTag(const std::string& upper, const char* tag) { return upper.find(tag) != std::string::npos; }

// The three characters after the line's first double quote.
std::string CurrencyOfLine(const std::string& line) {
  // A line holding currencyID="TWD" gives TWD. The first quote of the whole line counts, whichever
  // attribute it belongs to.
  const std::size_t quote = line.find('"');
  return quote == std::string::npos ? std::string() : line.substr(quote + 1, 3);
}

// "2024-07-08T10:11:12": the date from the first ten characters, the time
// from the twelfth on, without the fraction of a second or the zone that
// ISO times may carry.
void ReadMessageTime(const std::string& text, InsurerPolicy& policy) {
  // Date and time are taken separately, so an unreadable part leaves the policy's earlier value.
  // For "2024-07-08T10:11:12.5+08:00" the clock part is cut at the first character that is neither
  // digit nor colon, leaving "10:11:12". A text of 11 characters or fewer sets no time.
  TDateTime date = 0, time = 0;
  if (ParseDateText(text.substr(0, 10), date)) policy.MessageDate = date;
  if (text.size() <= 11) return;
  const std::string clock = text.substr(11);
  if (ParseTimeText(clock.substr(0, clock.find_first_not_of("0123456789:")), time)) policy.MessageTime = time;
}

// Zero, negative and NaN amounts are refused, so amount and text are set together or not at all.
// The text is built with the currency code the policy holds at the moment of the call.
void SetPremium(InsurerPolicy& policy, double amount) {
  if (!(amount > 0)) return;
  policy.PremiumAmount = amount;
  policy.PremiumText = PremiumText(policy.CurrencyCode, amount);
}

// Text that is no number counts as 0, which SetPremium then ignores.
double PremiumOfText(const std::string& text) { return TextToFloatOrDefault(Trim(text), 0); }

// A TDateTime counts days in its whole part and the time in its fraction: 45481.75 gives 0.75,
// which is 18:00.
TDateTime TimeOfDay(TDateTime time) { return time - std::floor(time); }

// Code is compared with the reply's PRORESULT, Text goes to the message's description and Words
// into the remark. Both texts are UTF-8 here and converted when used.
struct HalvarState {
  const char* Code;
  const char* Text;
  const char* Words;
};
// A code that is not in this table appears in the remark as it stands and gives no state text.
// Only "A" lets a reply of this format approve its message.
constexpr HalvarState kHalvarStates[] = {
    {"A", "生效", "Active (生效)"},        {"C", "註銷退保", "Cancelled (註銷退保)"},
    {"V", "無效", "Closed (無效)"},        {"E", "格式/欄位資料錯誤", "格式/欄位資料錯誤"},
    {"T", "收單(待核保)", "收單(待核保)"}, {"D", "草稿", "草稿"},
};

// The value after a tag up to its closing tag or, without one, the end of
// the line; trimmed.
std::string OpenEndedValue(const std::string& line, const std::string& upper, const std::string& open,
                           const std::string& close) {
  // The caller must have found the opening tag already, since a miss is not tested here. Positions
  // found in the upper-case copy are applied to the original line, which relies on both having the
  // same length in bytes.
  const std::size_t from = upper.find(open) + open.size();
  const std::size_t to = upper.find(close, from);
  return Trim(line.substr(from, to == std::string::npos ? std::string::npos : to - from));
}

// The break is put before a line, never after it, so the text does not start with an empty line.
// Adding an empty line to a filled remark leaves a trailing break.
void AddRemarkLine(std::string& remark, const std::string& line) {
  if (!remark.empty()) remark += "\r\n";
  remark += line;
}

// Sent kinds of the send log and the reply history.
std::string SentKindOf(InsurerFormat format) {
  if (format == InsurerFormat::Calbrey) return "Calbrey";
  if (format == InsurerFormat::Mirtan) return "Mirtan";
  return "保險"_b5;
}

// One header entry to be written into the message's data file; an empty Value means the entry is
// left out.
struct WrittenField {
  int FieldNo;
  std::string Value;
};

// Needs both the caller's permission in WriteBack and a message ID, without which no data file
// could be looked up.
void WriteBackPolicy(const ReplyReading& reading, const std::string& msgId, int checkField,
                     const std::vector<WrittenField>& values) {
  if (!reading.WriteBack || msgId.empty()) return;
  std::vector<ReplyFieldValue> fields;
  // Empty values are dropped, so a value absent from the reply does not blank the entry in the
  // message.
  for (const WrittenField& field : values)
    if (!field.Value.empty()) fields.push_back({field.FieldNo, field.Value});
  // With nothing to write, the search for the data file is spared.
  if (fields.empty()) return;
  std::string folder, name;
  if (FindMessageDataFile(reading.Database, msgId, folder, name))
    WriteReplyFields(msgId, checkField, folder, name, fields);
}

// The header entries a policy of the format writes, with the entry that
// must hold the message ID first.
std::vector<WrittenField> WrittenFieldsOf(InsurerFormat format, const std::string& name,
                                          const InsurerPolicy& policy, int& checkField) {
  // checkField is an output and is set on each path before the return; WriteReplyFields receives
  // it together with the message ID.
  if (format == InsurerFormat::Calbrey) {
    checkField = 21544;
    return {{15683, policy.PolicyNo}, {15685, policy.PremiumText}};
  }
  checkField = 15680;
  if (format == InsurerFormat::Mirtan) return {{15683, policy.PolicyNo}, {21895, policy.PremiumText}};
  // The message ID is itself one of the values here, so this list is seldom empty after filtering.
  // The caller therefore decides beforehand whether the reply has anything worth writing.
  std::vector<WrittenField> fields = {{21623, policy.MsgID},           {15683, policy.PolicyNo},
                                      {21895, policy.PremiumText},     {21671, policy.DepartureCode},
                                      {21672, policy.DestinationCode}, {21674, policy.TranshipmentCode}};
  // A transhipment reply ("SD") leaves the final destination alone.
  if (!NameStartsWith(name, "RESSD") && !NameStartsWith(name, "SD"))
    fields.push_back({21673, policy.FinalDestinationCode});
  return fields;
}

// The first occurrence of part removed, letters compared without regard
// to case.
std::string CutFirst(const std::string& name, const std::string& part) {
  // part must be in capitals. "TI123-pol" without "-POL" becomes "TI123"; a name not containing
  // the part comes back unchanged.
  const std::size_t at = Big5UpperCase(name).find(part);
  return at == std::string::npos ? name : name.substr(0, at) + name.substr(at + part.size());
}

// Cuts at the last dot, so "A.B.pdf" gives "A.B". Without a dot rfind returns npos and the minimum
// keeps the whole name.
std::string StemOf(const std::string& name) { return name.substr(0, std::min(name.rfind('.'), name.size())); }

}  // namespace

// Prefixes are compared with the case they are written in; a name with none of them yields None,
// which ReadInsurerPolicyReply refuses.
InsurerFormat InsurerFormatOfName(const std::string& name) {
  if (NameStartsWith(name, "CBY-")) return InsurerFormat::Calbrey;
  if (NameStartsWith(name, "KOVA-")) return InsurerFormat::Mirtan;
  if (HasHalvarAnswerPrefix(name) || HasHalvarBarePrefix(name)) return InsurerFormat::Halvar;
  return InsurerFormat::None;
}

// The order of the tests matters: a non-empty stamp proves that the name has a dot, without which
// the substr in the last test would throw.
bool IsStampedHalvarName(const std::string& name) {
  return InsurerFormatOfName(name) == InsurerFormat::Halvar && !HalvarNameStamp(name).empty() &&
         Big5UpperCase(name.substr(name.find_last_of('.'), 4)) == ".XML";
}

// Returns the text between two tags of one line, or empty when either is absent from it, so an
// element spread over several lines yields nothing. Tags are located in the upper-case copy and
// the value is cut from the original, which keeps its case.
std::string InsuranceLineText(const std::string& line, const std::string& upper, const std::string& open,
                              const std::string& close, bool tagEnd) {
  std::size_t from = upper.find(open);
  if (from == std::string::npos) return {};
  from += open.size();
  // With tagEnd, open is an unfinished tag and its attributes are skipped: for <PremiumAmount
  // currencyID="TWD">1200</PremiumAmount> and open "<PREMIUMAMOUNT" the result is "1200".
  if (tagEnd) {
    from = upper.find('>', from);
    if (from == std::string::npos) return {};
    ++from;
  }
  const std::size_t to = upper.find(close, from);
  if (to == std::string::npos) return {};
  return line.substr(from, to - from);
}

// Walks the lines once and takes the currency before the premium of the same line, because
// SetPremium formats with the currency already set. If an element occurs again, its later reading
// replaces the earlier one.
InsurerPolicy ParseCalbreyPolicyReply(const std::vector<std::string>& lines) {
  InsurerPolicy policy;
  std::vector<std::string> decoded = lines;
  // This format is converted from UTF-8 whatever its first line declares.
  DecodeInsurerLines(decoded, false);
  for (const std::string& line : decoded) {
    const std::string upper = Big5UpperCase(line);
    auto text = [&](const char* open, const char* close, bool tagEnd = false) {
      return InsuranceLineText(line, upper, open, close, tagEnd);
    };
    if (HoldsTag(upper, "<MESSAGEID>")) {
      policy.MsgID = Trim(text("<MESSAGEID>", "</MESSAGEID>"));
      continue;
    }
    if (HoldsTag(upper, "<MESSAGETIME>")) {
      ReadMessageTime(Trim(text("<MESSAGETIME>", "</MESSAGETIME>")), policy);
      continue;
    }
    // The currency is an attribute of the premium's own line.
    if (HoldsTag(upper, "CURRENCYID")) policy.CurrencyCode = CurrencyOfLine(line);
    // The premium tag must begin before the line's first '>', that is, be the first tag on the
    // line. It is searched without its closing bracket because attributes may follow the name.
    if (const std::size_t at = upper.find("<PREMIUMAMOUNT"); at != std::string::npos && at < upper.find('>'))
      SetPremium(policy, PremiumOfText(text("<PREMIUMAMOUNT", "</PREMIUMAMOUNT>", true)));
    else if (HoldsTag(upper, "<POLICYNO>"))
      policy.PolicyNo = Trim(text("<POLICYNO>", "</POLICYNO>"));
    else if (HoldsTag(upper, "<RESPONSEREMARK>"))
      policy.ResponseRemark = text("<RESPONSEREMARK>", "</RESPONSEREMARK>");
    else if (HoldsTag(upper, "<ISSUEDATE>"))
      ParseDateText(Trim(text("<ISSUEDATE>", "</ISSUEDATE>")), policy.IssueDate);
  }
  return policy;
}

// Takes the lines by value because they are split and converted in place.
InsurerPolicy ParseMirtanPolicyReply(std::vector<std::string> lines) {
  InsurerPolicy policy;
  // The chain below reads one element a line, so elements sharing a line must be separated first
  // or all but one would be lost.
  SplitAdjacentTags(lines);
  DecodeInsurerLines(lines, true);
  // Both are kept until the loop ends, as the remark they are joined to may come later and is
  // assigned, not appended.
  std::string applicationNo, state;
  for (const std::string& line : lines) {
    const std::string upper = Big5UpperCase(line);
    auto text = [&](const char* open, const char* close) {
      return InsuranceLineText(line, upper, open, close);
    };
    if (HoldsTag(upper, "<MESSAGETIME>")) {
      ReadMessageTime(Trim(text("<MESSAGETIME>", "</MESSAGETIME>")), policy);
      continue;
    }
    if (HoldsTag(upper, "CURRENCYID")) policy.CurrencyCode = CurrencyOfLine(line);
    if (HoldsTag(upper, "<APPLLTE_NO>"))
      applicationNo = Trim(text("<APPLLTE_NO>", "</APPLLTE_NO>"));
    else if (HoldsTag(upper, "<POLICY_NO>"))
      policy.PolicyNo = Trim(text("<POLICY_NO>", "</POLICY_NO>"));
    else if (HoldsTag(upper, "<B2B_NO>"))
      policy.MsgID = Trim(text("<B2B_NO>", "</B2B_NO>"));
    else if (HoldsTag(upper, "<B2B_STATUS>"))
      state = Trim(text("<B2B_STATUS>", "</B2B_STATUS>"));
    else if (HoldsTag(upper, "<B2B_MEMO>"))
      policy.ResponseRemark = text("<B2B_MEMO>", "</B2B_MEMO>");
    else if (HoldsTag(upper, "<CURRENCY>"))
      policy.CurrencyCode = Trim(text("<CURRENCY>", "</CURRENCY>"));
    else if (HoldsTag(upper, "<PREMIUMAMOUNT>"))
      SetPremium(policy, PremiumOfText(text("<PREMIUMAMOUNT>", "</PREMIUMAMOUNT>")));
  }
  // A remark "OK" with state "1" becomes the heading line followed by "OK (1)"; without a state
  // the remark gets no heading.
  if (!state.empty())
    policy.ResponseRemark = "Mirtan產險保單處理情形"_b5 + "\r\n" + policy.ResponseRemark + " (" + state + ")";
  if (!applicationNo.empty()) policy.ResponseRemark += "\r\n" + "進件編號："_b5 + applicationNo;
  return policy;
}

// Starts from the present time as date, time and issue date, and lets what the name and the lines
// carry replace these. The message ID comes from the file name alone, so a renamed file would be
// stored under another message.
InsurerPolicy ParseHalvarPolicyReply(const std::string& name, const std::vector<std::string>& lines,
                                     TDateTime fileTime) {
  InsurerPolicy policy;
  const TDateTime now = CutToSeconds(Now());
  policy.MessageDate = std::floor(now);
  policy.MessageTime = TimeOfDay(now);
  policy.IssueDate = policy.MessageDate;
  // The message ID is the fixed-width part of the name after the prefix,
  // never the extension.
  const std::size_t idAt = HasHalvarAnswerPrefix(name) ? 5 : 2;
  // At most 20 characters are taken and then cut at the first dot: "RESTI20240001.xml" gives
  // "20240001".
  if (name.size() > idAt) {
    policy.MsgID = name.substr(idAt, 20);
    policy.MsgID = policy.MsgID.substr(0, std::min(policy.MsgID.find('.'), policy.MsgID.size()));
  }
  if (!HasHalvarAnswerPrefix(name))
    if (const std::string stamp = HalvarNameStamp(name); !stamp.empty()) {
      // Characters 9 to 14 of the stamp are the time: "20240708101112" gives "101112". The date
      // half is not used, and a RESDATE line further down can still replace the time.
      TDateTime time = 0;
      if (ParseTimeText(stamp.substr(8), time)) policy.MessageTime = time;
    }

  std::vector<std::string> decoded = lines;
  DecodeInsurerLines(decoded, true);
  std::string canvasser, stateWords, remark;
  for (const std::string& raw : decoded) {
    const std::string line = Trim(raw);
    const std::string upper = Big5UpperCase(line);
    auto text = [&](const char* open, const char* close) {
      return Trim(InsuranceLineText(line, upper, open, close));
    };
    if (HoldsTag(upper, "<RESDATE>")) {
      const std::string value = text("<RESDATE>", "</RESDATE>");
      TDateTime date = 0;
      // RESDATE is a date of eight digits with an optional hour and minute: "202407081011" splits
      // into "20240708" and "1011".
      if (ParseDateText(value.substr(0, 8), date)) policy.MessageDate = date;
      if (value.size() > 8) {
        TDateTime time = 0;
        // The seconds are added to make "1011" into "101100". The result is not tested because
        // time stays 0 on unreadable text, which then takes the file's time as well.
        ParseTimeText(value.substr(8) + "00", time);
        // A reply stamped at 0000 was made when the file was written.
        policy.MessageTime = time > 0 ? time : TimeOfDay(fileTime);
      }
    } else if (HoldsTag(upper, "<ISSUEDATE>")) {
      TDateTime date = 0;
      // Parsing into a local variable keeps today's date as the issue date when the text cannot be
      // read.
      if (ParseDateText(text("<ISSUEDATE>", "</ISSUEDATE>"), date)) policy.IssueDate = date;
    } else if (HoldsTag(upper, "<POLICYNO>")) {
      policy.PolicyNo = text("<POLICYNO>", "</POLICYNO>");
    } else if (HoldsTag(upper, "<CONTRACTORID>")) {
      canvasser = text("<CONTRACTORID>", "</CONTRACTORID>");
    } else if (HoldsTag(upper, "<PRORESULT>")) {
      // The raw code stands in for the words first, and the loop replaces it if the table knows
      // the code. StateText is cleared so that an unknown code leaves none from an earlier line.
      policy.StateCode = text("<PRORESULT>", "</PRORESULT>");
      policy.StateText.clear();
      stateWords = policy.StateCode;
      for (const HalvarState& state : kHalvarStates)
        if (policy.StateCode == state.Code) {
          policy.StateText = Utf8ToBig5(state.Text);
          stateWords = Utf8ToBig5(state.Words);
        }
    } else if (HoldsTag(upper, "<CERTTYPE>")) {
      const std::string value = text("<CERTTYPE>", "</CERTTYPE>");
      AddRemarkLine(remark, "出單類型："_b5 + (value.empty() ? "(空白)"_b5 : value));
    } else if (HoldsTag(upper, "<CODE>")) {
      // Shorter codes are filled with blanks to six characters, so "E1" takes the same width as
      // "E10001" before the description that follows. An empty code becomes six blanks, which is
      // why the test for blank trims.
      std::string value = text("<CODE>", "</CODE>");
      if (value.size() < 6) value.append(6 - value.size(), ' ');
      AddRemarkLine(remark, "處理代碼："_b5 + (Trim(value).empty() ? "(空白)"_b5 : value));
    } else if (HoldsTag(upper, "<DESC>")) {
      // Joined to the current line without a break, so a description stands beside the code read
      // just before it.
      remark += " 處理說明："_b5 + text("<DESC>", "</DESC>");
    } else if (HoldsTag(upper, "<INSFEE>")) {
      const double fee = PremiumOfText(text("<INSFEE>", "</INSFEE>"));
      if (fee > 0) {
        SetPremium(policy, fee);
        // The insurer charges in New Taiwan dollars.
        policy.CurrencyCode = "TWD";
      }
    } else if (HoldsTag(upper, "<LOCATIONFROMCODE>")) {
      // The four place codes may lack their closing tag on the line, hence the open-ended reading;
      // the HoldsTag test of each branch meets its precondition.
      policy.DepartureCode = OpenEndedValue(line, upper, "<LOCATIONFROMCODE>", "</LOCATIONFROMCODE>");
    } else if (HoldsTag(upper, "<LOCATIONTOCODE>")) {
      policy.DestinationCode = OpenEndedValue(line, upper, "<LOCATIONTOCODE>", "</LOCATIONTOCODE>");
    } else if (HoldsTag(upper, "<LOCATIONVIACODE>")) {
      policy.TranshipmentCode = OpenEndedValue(line, upper, "<LOCATIONVIACODE>", "</LOCATIONVIACODE>");
    } else if (HoldsTag(upper, "<LOCATIONFINALCODE>")) {
      policy.FinalDestinationCode =
          OpenEndedValue(line, upper, "<LOCATIONFINALCODE>", "</LOCATIONFINALCODE>");
    }
  }
  // The remark is put together only now, so its order is fixed: state, certificate and processing
  // lines, then canvasser and places, whatever the order in the reply.
  std::string full;
  if (!stateWords.empty()) full = "保單處理情形："_b5 + stateWords;
  AddRemarkLine(full, remark);
  // Adding an empty remark after the state has left a bare "\r\n" at the end; these two characters
  // are taken off again.
  if (remark.empty() && !full.empty()) full.erase(full.size() - 2);
  // Only the labels are converted here, since the values come from lines already in Big5.
  for (const auto& [label, value] :
       {std::pair{"招攬人編號：", &canvasser}, std::pair{"起運地代碼：", &policy.DepartureCode},
        std::pair{"目的地代碼：", &policy.DestinationCode},
        std::pair{"轉船地代碼：", &policy.TranshipmentCode},
        std::pair{"最後目的地代碼：", &policy.FinalDestinationCode}})
    if (!value->empty()) AddRemarkLine(full, Utf8ToBig5(label) + *value);
  policy.ResponseRemark = full;
  return policy;
}

// Looks beside the reply for a document of the same stem, trying the extension in small letters
// and then in capitals; empty when there is neither.
std::string PolicyDocumentOf(const std::string& replyFile) {
  const std::string stem = FolderOfPath(replyFile) + StemOf(NameOfPath(replyFile));
  for (const char* extension : {".pdf", ".PDF"})
    if (LocalFileExists(stem + extension)) return stem + extension;
  return {};
}

// Parses the reply and fills the row first, then hands two steps to StoreReplyAndFile: one for the
// database, one for the files. An unreadable file, an unknown format or an absent table ends with
// an error text before anything is stored.
ReplyReadResult ReadInsurerPolicyReply(InsurerFormat format, const ReplyReading& reading,
                                       const std::string& replyFile, TDateTime fileTime) {
  ReplyReadResult refused;
  const std::string name = NameOfPath(replyFile);
  std::vector<std::string> lines;
  if (format == InsurerFormat::None || !LoadTextLines(replyFile, lines)) {
    refused.Error = name + " 無法讀取 !"_b5;
    return refused;
  }
  if (!FindDatabase(reading.Database)->TableExists("XS02Base")) {
    refused.Error = "XS02Base 資料表不存在"_b5;
    return refused;
  }
  const InsurerPolicy policy = format == InsurerFormat::Calbrey ? ParseCalbreyPolicyReply(lines)
                               : format == InsurerFormat::Mirtan
                                   ? ParseMirtanPolicyReply(lines)
                                   : ParseHalvarPolicyReply(name, lines, fileTime);
  const std::string msgId = Trim(policy.MsgID);
  // Dated by the reply, else by its file, as the common form is.
  const TDateTime replyTime =
      policy.MessageDate > 0 ? std::floor(policy.MessageDate) + TimeOfDay(policy.MessageTime) : fileTime;
  // Worked out before storing, because the row records the folder and name the reply is filed
  // under, not where it lies now.
  const std::string target =
      reading.FilingTarget ? reading.FilingTarget(replyFile) : DatedReplyTarget(replyFile);
  // Searched while the reply is still in its folder. Halvar documents are named differently from
  // their replies, so PairPolicyDocuments attaches those.
  const std::string pdf = format == InsurerFormat::Halvar ? std::string() : PolicyDocumentOf(replyFile);

  ReplyBaseRow row(reading.Database, "XS02Base", ReplyBaseRow::Unmapped{});
  row.Set("MsgID", Variant(msgId));
  row.Set("MessageDate", Variant::Date(std::floor(replyTime)));
  row.Set("MessageTime", Variant::Time(TimeOfDay(replyTime)));
  row.Set("PremiumNo", Variant(policy.PolicyNo));
  // Without a premium the column is left unset, so that it can be told from a charge of zero.
  if (policy.PremiumAmount > 0) row.Set("PremiumAmount", Variant(policy.PremiumAmount));
  row.Set("CurrencyCode", Variant(policy.CurrencyCode));
  if (policy.CurrencyCode == "TWD") row.Set("ExchangeRate", Variant(1.0));
  if (policy.IssueDate > 0) row.Set("IssureDate", Variant::Date(std::floor(policy.IssueDate)));
  row.Set("IsXMLEDI", Variant("X"));
  row.Set("XMLFilePath", Variant(FolderOfPath(target)));
  row.Set("XMLFileName", Variant(NameOfPath(target)));
  row.Set("ResponseRemark", Variant(policy.ResponseRemark));
  // Only the name is stored; the document is moved into the reply's folder, which XMLFilePath
  // already gives.
  if (!pdf.empty()) row.Set("PDFFileName", Variant(NameOfPath(pdf)));

  // The serial number is drawn here, right before the insert that uses it, and the same number
  // goes into the reply log.
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "XS02Base", msgId, fileTime);
    row.Set("SNo", Variant(sno));
    row.Insert();
    LogTradeReply(reading.Database, msgId, {}, replyTime, SentKindOf(format), "XS02", sno);
    // A policy number is enough for the other formats, but a Halvar reply must also be in state
    // "A": one with a number and state "C" is a cancellation and must not set the result to "Y".
    const bool approves =
        !policy.PolicyNo.empty() && (format != InsurerFormat::Halvar || policy.StateCode == "A");
    if (approves) {
      UpdateX000BaseColumn(reading.Database, "Description", msgId, policy.PolicyNo);
      UpdateX000BaseColumn(reading.Database, "Result", msgId, "Y");
    } else if (format == InsurerFormat::Halvar && !policy.StateText.empty()) {
      // Reached only by Halvar replies whose state is in the table; without a policy number the
      // other formats change neither column.
      UpdateX000BaseColumnUnlessApproved(reading.Database, "Description", msgId, policy.StateText);
    }
    StampLastReceiveTime(reading.Database, msgId);
  };
  auto afterCommit = [&] {
    // The document keeps its own name in the target folder, matching the PDFFileName stored in the
    // row.
    if (!pdf.empty()) MoveReplyFile(pdf, FolderOfPath(target) + NameOfPath(pdf));
    // The message ID a Halvar reply writes back goes only along with a
    // value of the policy.
    const bool places =
        format == InsurerFormat::Halvar && !(policy.DepartureCode + policy.DestinationCode +
                                             policy.TranshipmentCode + policy.FinalDestinationCode)
                                                .empty();
    // A reply with no policy number, premium or place has nothing for the data file, for example
    // one that only reports a draft state.
    if (policy.PolicyNo.empty() && policy.PremiumText.empty() && !places) return;
    int checkField = 0;
    const std::vector<WrittenField> fields = WrittenFieldsOf(format, name, policy, checkField);
    WriteBackPolicy(reading, msgId, checkField, fields);
  };
  // Both steps capture this function's locals by reference, so they may run only during this call.
  return StoreReplyAndFile(reading, replyFile, store, afterCommit);
}

// Each document is handled in its own transaction, so one failure does not undo the others. The
// result counts documents that were both recorded and moved. replyFolder must end with a path
// separator, as names are appended directly.
int PairPolicyDocuments(const ReplyReading& reading, const std::string& replyFolder) {
  const std::shared_ptr<Database> db = FindDatabase(reading.Database);
  if (!db->TableExists("XS02Base")) return 0;
  int paired = 0;
  for (const std::string& name : ReplyFolderFiles(replyFolder)) {
    const std::string upper = Big5UpperCase(name);
    // The length is tested first because size() - 4 would wrap around for shorter names.
    if (upper.size() < 4 || upper.substr(upper.size() - 4) != ".PDF") continue;
    const bool halvar = HasHalvarBarePrefix(upper);
    if (!halvar && !NameStartsWith(upper, "ZELT-") && !NameStartsWith(upper, "CBY-") &&
        !NameStartsWith(upper, "KOVA-"))
      continue;
    // A receipt gets a column of its own, so it does not replace the policy document of the same
    // message.
    const bool receipt = halvar && upper.find("-REC") != std::string::npos;
    std::string replyStem = StemOf(name);
    // Leads from the document back to its reply: "TI123-POL.pdf" becomes "TI123" and then
    // "RESTI123", the stem of "RESTI123.xml". Documents of the other prefixes already share the
    // stem of their reply.
    if (halvar) replyStem = "RES" + CutFirst(CutFirst(CutFirst(replyStem, "-POL"), "-REC"), "-BLA");
    const std::string column = receipt ? "PDFFileName2" : "PDFFileName";
    bool found = false;
    try {
      db->RunInTransaction([&] {
        Query rows(reading.Database);
        // Covers both spellings of the extension. If several rows match, the order makes the
        // lowest MsgID and SNo the one that is used.
        rows.SetSQL(
            "Select `MsgID`, `SNo`, `XMLFileName` From `XS02Base` Where (`XMLFileName` = :iLower) or "
            "(`XMLFileName` = :iUpper) Order By `MsgID`, `SNo`");
        rows.ParamByName("iLower").SetAsString(replyStem + ".xml");
        rows.ParamByName("iUpper").SetAsString(replyStem + ".XML");
        rows.Open();
        // Leaves only the transaction's function; found stays false and the document remains in
        // the folder until its reply has been stored.
        if (rows.IsEmpty()) return;
        rows.First();
        found = true;
        // The values are copied out before the query is closed, as the updates below need them.
        const std::string msgId = rows.FieldByName("MsgID").AsString();
        const std::string sno = rows.FieldByName("SNo").AsString();
        const std::string fileName = rows.FieldByName("XMLFileName").AsString();
        rows.Close();
        Query update(reading.Database);
        // A column name cannot be a parameter, so it is joined in; it is one of the two constants
        // chosen above.
        update.SetSQL("Update `XS02Base` Set `" + column + "` = :iName");
        update.AddSQL("Where (`SNo` = :iSNo) and (`XMLFileName` = :iFileName)");
        update.ParamByName("iName").SetAsString(name);
        update.ParamByName("iSNo").SetAsString(sno);
        update.ParamByName("iFileName").SetAsString(fileName);
        update.ExecSQL();
        // The row has its document by now; without a message ID there are just no sister rows and
        // no receive time to update, and the file is still moved.
        if (msgId.empty()) return;
        // A Halvar document belongs to every reading of its message that
        // has none yet.
        if (halvar) {
          Query others(reading.Database);
          others.SetSQL("Update `XS02Base` Set `" + column + "` = :iName");
          // The Null condition keeps documents that other rows of the message already have, and
          // skips the row just updated.
          others.AddSQL("Where (`MsgID` = :iMsgID) and (`" + column + "` is Null)");
          others.ParamByName("iName").SetAsString(name);
          others.ParamByName("iMsgID").SetAsString(msgId);
          others.ExecSQL();
        }
        StampLastReceiveTime(reading.Database, msgId);
      });
    } catch (const DbError& fault) {
      // The document waits in the reply folder for the next pass.
      ShowMessageBox(name + "\r\n" + fault.what(), mtWarning, mbOK);
      // Needed although found may already be true: the update failed, so the file must not be
      // moved.
      continue;
    }
    if (!found) continue;
    const std::string document = replyFolder + name;
    // Only the folder of the target is used below; the file keeps the name that was written to the
    // row.
    const std::string target =
        reading.FilingTarget ? reading.FilingTarget(document) : DatedReplyTarget(document);
    // A document that cannot be moved is not counted, though its name is already in the row.
    if (!MoveReplyFile(document, FolderOfPath(target) + name)) continue;
    ++paired;
  }
  return paired;
}

// Opens the table once per run of the program and remembers success in a global flag. Any name
// other than "XS01Base" shares the flag of XS02Base, so only these two tables may be passed.
bool TestInsuranceTable(const std::string& database, const std::string& table) {
  // A reference, so that setting it at the end changes the global flag itself.
  bool& tested = table == "XS01Base" ? Global.XS01BaseTested : Global.XS02BaseTested;
  if (tested) return true;
  try {
    Query query(database);
    query.SetSQL("Select * From `" + table + "` Where (`MsgID` = :iMsgID)");
    // The rows do not matter and are not read; opening the query is the test, and the condition
    // keeps the result small.
    query.ParamByName("iMsgID").SetAsString("~");
    query.Open();
    query.Close();
  } catch (const DbError& fault) {
    ShowMessageBox(LocalizeWording("無法開啟 "_b5) + table + " !\r\n" + fault.what(), mtWarning, mbOK);
    // The flag stays unset, so the next call tries again and can succeed once the table is
    // reachable.
    return false;
  }
  tested = true;
  return true;
}

}  // namespace vyr
