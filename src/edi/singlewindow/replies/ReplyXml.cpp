/*
 * Parses one reply into a document tree and keeps a cursor on its current element, from which
 * every lookup starts. Enter pushes the current element on a stack and Leave pops it, so callers
 * pair the two; ForEach moves the cursor without pushing anything. The free functions turn file
 * names and element texts into dates, numbers and wrapped lines, with 0 or an empty text standing
 * for what is missing or does not read.
 */
#include "edi/singlewindow/replies/ReplyXml.h"

#include <pugixml.hpp>

#include <cmath>

#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/files/TextFiles.h"
#include "common/text/TextWrap.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

// Times count days, so 86400 turns them into seconds: 43200.6 seconds becomes floor(43201.1) =
// 43201. Reply times are matched by equality in queries, which needs whole seconds.
TDateTime CutToSeconds(TDateTime time) { return std::floor(time * 86400 + 0.5) / 86400; }

namespace {

constexpr TDateTime kLocalHoursAhead = 8.0 / 24;
constexpr int kContentWidth = 255;

bool SameAsciiName(const char* a, const std::string& b) { return Big5SameText(a, b); }

pugi::xml_node ChildNamed(const pugi::xml_node& parent, const std::string& name) {
  for (pugi::xml_node child : parent.children())
    if (child.type() == pugi::node_element && SameAsciiName(child.name(), name)) return child;
  return {};
}

}  // namespace

TDateTime ReceiveTimeFromName(const std::string& path, TDateTime fileTime) {
  // For "NX102_20240131T163015Z.xml" the rest starts at "20240131", with T at 8 and Z at 15. That
  // reads as 16:30:15 on 31 January, and the eight hours added make it 00:30:15 on 1 February.
  const std::size_t at = path.find("_20");
  if (at == std::string::npos) return fileTime;
  const std::string rest = path.substr(at + 1);
  const std::size_t t = rest.find('T');
  if (t == std::string::npos) return fileTime;
  const std::size_t z = rest.find('Z', t);
  if (z == std::string::npos) return fileTime;
  TDateTime date = 0;
  TDateTime time = 0;
  if (!ParseDateText(rest.substr(0, t), date) || date == 0) return fileTime;
  if (!ParseTimeText(rest.substr(t + 1, z - t - 1), time)) return fileTime;
  return date + time + kLocalHoursAhead;
}

struct ReplyXml::Impl {
  pugi::xml_document Document;
  pugi::xml_node Current;
  std::vector<pugi::xml_node> Entered;
};

ReplyXml::ReplyXml() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the complete type to delete it.
ReplyXml::~ReplyXml() = default;

bool ReplyXml::Open(const std::string& replyFile, std::string& error) {
  error.clear();
  errorOffset_ = -1;
  // Set before the file is looked for, so a failed opening does not keep the time of an earlier
  // reply.
  receiveTime_ = CutToSeconds(Now());
  if (!LocalFileExists(replyFile)) return false;
  receiveTime_ = CutToSeconds(ReceiveTimeFromName(replyFile, FileChangeTime(replyFile)));
  std::string bytes;
  if (!ReadWholeFile(replyFile, bytes)) return false;
  // load_buffer parses its own copy, so the nodes outlive bytes.
  const pugi::xml_parse_result parsed = impl_->Document.load_buffer(bytes.data(), bytes.size());
  if (!parsed) {
    error = parsed.description();
    errorOffset_ = static_cast<long long>(parsed.offset);
    return false;
  }
  impl_->Current = impl_->Document.document_element();
  impl_->Entered.clear();
  return static_cast<bool>(impl_->Current);
}

bool ReplyXml::Enter(const std::string& name) {
  const pugi::xml_node child = ChildNamed(impl_->Current, name);
  if (!child) return false;
  impl_->Entered.push_back(impl_->Current);
  impl_->Current = child;
  return true;
}

void ReplyXml::Leave() {
  if (impl_->Entered.empty()) return;
  impl_->Current = impl_->Entered.back();
  impl_->Entered.pop_back();
}

std::string ReplyXml::Value(const std::string& name) const {
  const pugi::xml_node child = ChildNamed(impl_->Current, name);
  if (!child) return {};
  std::string text = Utf8ToBig5(child.text().get());
  // The single window escapes some characters twice ("&amp;#20013;"): what
  // the parser left as a reference is decoded here.
  if (text.find("&#") != std::string::npos) text = DecodeHTMLEntities(text);
  return text;
}

std::string ReplyXml::Utf8Value(const std::string& name) const {
  const pugi::xml_node child = ChildNamed(impl_->Current, name);
  return child ? std::string(child.text().get()) : std::string();
}

void ReplyXml::ForEach(const std::string& name, const std::function<void()>& visit) {
  const pugi::xml_node parent = impl_->Current;
  const std::size_t depth = impl_->Entered.size();
  for (pugi::xml_node child : parent.children()) {
    if (child.type() != pugi::node_element || !SameAsciiName(child.name(), name)) continue;
    impl_->Current = child;
    visit();
    // Drops whatever visit entered without leaving, so each child starts with the stack as deep as
    // the first one found it.
    impl_->Entered.resize(depth);
  }
  impl_->Current = parent;
}

ReplyDateTime SplitReplyDateTime(const std::string& text) {
  ReplyDateTime value;
  const std::string trimmed = Trim(text);
  const std::size_t t = trimmed.find('T');
  const std::string datePart = Trim(trimmed.substr(0, t));
  const std::string timePart = t == std::string::npos ? std::string() : Trim(trimmed.substr(t + 1));
  if (!datePart.empty() && !ParseDateText(datePart, value.Date)) value.Date = 0;
  if (!timePart.empty() && !ParseTimeText(timePart, value.Time)) value.Time = 0;
  return value;
}

TDateTime WholeReplyDate(const std::string& text) {
  const std::string trimmed = Trim(text);
  TDateTime date = 0;
  if (trimmed.empty() || trimmed.find('T') != std::string::npos || !ParseDateText(trimmed, date)) return 0;
  return date;
}

int ReplySequence(const std::string& text) {
  const std::string trimmed = Trim(text);
  // Nine digits at most keep stoi in range: 999999999 fits a 32-bit int, 9999999999 does not.
  if (trimmed.empty() || trimmed.size() > 9) return 0;
  for (const char c : trimmed)
    if (c < '0' || c > '9') return 0;
  return std::stoi(trimmed);
}

void SplitReplyContent(const std::string& text, std::string& content1, std::string& content2) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  lines.push_back(line);
  WrapLinesBig5(lines, kContentWidth, false);
  // Of three short lines the third is dropped; a single line of 300 bytes fills both contents by
  // itself.
  content1 = lines.empty() ? std::string() : lines[0];
  content2 = lines.size() > 1 ? lines[1] : std::string();
}

TDateTime ReplyTimeOf(const ReplyDateTime& issue, TDateTime receiveTime) {
  if (issue.Date <= 0) return receiveTime;
  // An issue date of 31 January without a time, received on 1 February at 09:15, gives 31 January
  // 09:15. Midnight is 0 as well and so counts as no time.
  const TDateTime time = issue.Time != 0 ? issue.Time : receiveTime - std::floor(receiveTime);
  return CutToSeconds(issue.Date + time);
}

Variant ReplyDateValue(TDateTime date) { return date > 0 ? Variant::Date(date) : Variant(); }
Variant ReplyTimeValue(TDateTime time) { return time > 0 ? Variant::Time(time) : Variant(); }

}  // namespace vyr
