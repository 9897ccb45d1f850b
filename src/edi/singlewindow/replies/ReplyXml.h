// Opening a single-window reply and walking its elements: the receive time
// from the file's name, a case-insensitive walk over direct children, texts
// handed out in Big5, and the conversions of element texts into the values
// the reply tables hold.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Variant.h"
#include "platform/system/Clock.h"

namespace vyr {

// The time to the nearest whole second.
TDateTime CutToSeconds(TDateTime time);

// The receive time a reply's name carries ("NX102_20240131T163015Z.xml":
// universal time, eight hours behind local time), searched after the first
// "_20" of the full path; fileTime when the name carries none.
TDateTime ReceiveTimeFromName(const std::string& path, TDateTime fileTime);

class ReplyXml {
 public:
  ReplyXml();
  ~ReplyXml();
  ReplyXml(const ReplyXml&) = delete;
  ReplyXml& operator=(const ReplyXml&) = delete;

  // Parses the reply (its own bytes, UTF-8 as the single window writes
  // them); false for a missing file or a document without a root element,
  // with the reason in error for a document the parser refuses. The walk
  // starts at the root.
  bool Open(const std::string& replyFile, std::string& error);
  // The file's modification time, or the time its name carries, cut to
  // whole seconds.
  TDateTime ReceiveTime() const { return receiveTime_; }

  // Makes the first direct child of that name (any letter case) the current
  // element; false, nothing changed, when there is none.
  bool Enter(const std::string& name);
  // Back to the element the last Enter left.
  void Leave();
  // The text (Big5) of the first direct child of that name, with numeric
  // character references that survived the parser decoded as well; empty
  // when missing.
  std::string Value(const std::string& name) const;
  // The text of the first direct child of that name as the document holds
  // it (UTF-8), for a caller that converts it itself; empty when missing.
  std::string Utf8Value(const std::string& name) const;
  // The byte offset at which the parser refused the document; -1 when it
  // did not.
  long long ErrorOffset() const { return errorOffset_; }
  // Runs visit with each direct child of that name as the current element,
  // in document order; the current element is restored afterwards.
  void ForEach(const std::string& name, const std::function<void()>& visit);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  TDateTime receiveTime_ = 0;
  long long errorOffset_ = -1;
};

// A date-time element split at its first "T"; without one the whole text
// is the date and the time is 0. Parts that do not read give 0.
struct ReplyDateTime {
  TDateTime Date = 0;
  TDateTime Time = 0;
  TDateTime Whole() const { return Date + Time; }
};
ReplyDateTime SplitReplyDateTime(const std::string& text);
// A date element read whole: a text with a "T" (or anything the date reader
// refuses) gives 0.
TDateTime WholeReplyDate(const std::string& text);
// SequenceNumeric: trimmed, 0 when not a number.
int ReplySequence(const std::string& text);
// A Content text: its lines wrapped at 255 bytes, the first two kept.
void SplitReplyContent(const std::string& text, std::string& content1, std::string& content2);
// The reading's time: the issue date plus its time, or plus the receive
// time's time of day when the issue time is 0; the receive time without an
// issue date.
TDateTime ReplyTimeOf(const ReplyDateTime& issue, TDateTime receiveTime);

// A date or time column's value: Null for 0, so that 0 is never written.
Variant ReplyDateValue(TDateTime date);
Variant ReplyTimeValue(TDateTime time);

}  // namespace vyr
