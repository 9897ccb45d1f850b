// The readers of the single-window replies: each stores one reply file in
// the reply tables of its kind, logs it in the send log and the history,
// marks the declaration it names, writes chosen values back into the data
// file of the message, and files the reply.
//
// A reading is stored in one transaction: a failure rolls it back and the
// reply stays where it is, to be read again; the reply is filed only once
// its reading is committed.
#pragma once

#include <functional>
#include <string>

namespace vyr {

struct ReplyReading {
  std::string Database;  // the main database: ""
  // The path the read reply is filed under.
  std::function<std::string(const std::string& replyFile)> FilingTarget;
  // The master form's FI58 asks for the write-back (field number 100 or
  // more).
  bool WriteBack = false;
};

struct ReplyReadResult {
  bool Read = false;    // stored (and filed, unless Error says otherwise)
  std::string Error;    // why not read or not filed; empty when all went well
  bool Broken = false;  // the file itself can never be read (the parser refuses it)
};

// Runs store in one transaction; once it is committed runs writeBack (when
// given) and files the reply by the reading's rule, or files it first and
// then writes back. A failure of the transaction leaves the reply where it
// is, with the reason.
ReplyReadResult StoreReplyAndFile(const ReplyReading& reading, const std::string& replyFile,
                                  const std::function<void()>& store, const std::function<void()>& writeBack,
                                  bool fileFirst = false);

// The write-back switch of the loaded master form.
bool ReplyWriteBackSwitchOn();

// By kind: NX102, NX202, NX302 (and its variants 302DN and 302AX), NX402,
// NX602, NX901, NX902, NX903. Any other kind is not read.
ReplyReadResult ReadSingleWindowReply(const std::string& kind, const ReplyReading& reading,
                                      const std::string& replyFile);
ReplyReadResult ReadNX102Reply(const ReplyReading& reading, const std::string& replyFile);
ReplyReadResult ReadNX202Reply(const ReplyReading& reading, const std::string& replyFile);
// The replies with goods items: NX302, 302DN, 302AX, NX402, NX602.
ReplyReadResult ReadItemReply(const std::string& kind, const ReplyReading& reading,
                              const std::string& replyFile);
// The agency notice: message-keyed for an office taking permit messages
// (or one the code table VYR48 does not list), else declaration-keyed.
ReplyReadResult ReadNX901Reply(const ReplyReading& reading, const std::string& replyFile);
ReplyReadResult ReadNX902Reply(const ReplyReading& reading, const std::string& replyFile);
ReplyReadResult ReadNX903Reply(const ReplyReading& reading, const std::string& replyFile);

}  // namespace vyr
