// What every reply reader shares besides its walk through the reply: the
// reply serial number, the send log X000Base and the reply history X001Base,
// the declaration registry EDIBase, the write-back of reply values into the
// declaration's data file, the early-morning time rewrites of the shared
// database and the filing of a read reply.
//
// Every statement binds its values. A failing bookkeeping statement (send
// log, history, registry, time rewrite) is passed over and the reading goes
// on; look-ups that fail end the reading, which a reader runs in one
// transaction, so the reply stays unfiled for the next pass.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// The serial number of one reading of a reply (10 characters): year, month,
// day and hour as letters, minute and second as digits, and the last two
// digits of a random number below 100 plus the running counter (raised
// first, so the first number after ResetReplySNoCounter uses 1).
std::string MakeReplySNo(TDateTime time);
// The reply window starts the running counter at 0.
void ResetReplySNoCounter();
// MakeReplySNo drawn again while table already holds a row of the message
// with that number, so that a second reading never replaces the first.
std::string DrawReplySNo(const std::string& database, const std::string& table, const std::string& msgId,
                         TDateTime time);

// Deletes the table's rows of the message and serial number.
void DeleteReplyRows(const std::string& database, const std::string& table, const std::string& msgId,
                     const std::string& sno);

// Records one read reply: the message's single-window send-log row gets the
// reply time; a message the log does not know gets a row of its own; a
// message logged by another route keeps its row untouched. Then one history
// row. Nothing is written for an empty message ID.
void LogReplyInX000Base(const std::string& database, const std::string& msgId, const std::string& xMode,
                        const std::string& rxMode, const std::string& appNo, TDateTime replyTime,
                        const std::string& sno);

struct RegistryKinds {
  std::string SeaAir;  // S or A
  std::string IEType;  // I, E (or T)
};
// The program's own kinds, replaced by those of the declaration's first
// file-registry row where that row has them.
RegistryKinds LookUpFileMgrKinds(const std::string& database, const std::string& declNo);
// Makes sure the registry has a single-window row of the declaration: a
// declaration in the file registry first gets its ordinary registry row from
// there, then a minimal single-window row joins it, and its file-registry
// rows show "XX".
void EnsureEDIBaseRow(const std::string& database, const std::string& declNo, const std::string& ediType,
                      const std::string& ieType, const std::string& seaAir);
// Marks the declaration's registry rows as replied, when the reply is later
// than the one recorded; a flat-EDI release reply keeps its kind. A first
// receipt adds the reply file's bytes.
void RecordReplyInEDIBase(const std::string& database, const std::string& declNo,
                          const std::string& replyFile, bool firstReceipt, TDateTime replyTime,
                          const std::string& lastMsg);
// The three registry steps of a reply that names a declaration.
void MarkDeclarationReplied(const std::string& database, const std::string& declNo,
                            const std::string& replyFile, bool firstReceipt, TDateTime replyTime,
                            const std::string& lastMsg);

// Sets Result of the message's row of that kind.
void SetX000BaseResult(const std::string& database, const std::string& msgId, const std::string& xMode,
                       const std::string& result);
// Sets a text column of the message's rows ("????": of every kind). A
// notice's description ("(NX90") never replaces that of an approved message.
// A column the table lacks is skipped.
void SetX000BaseColumn(const std::string& database, const std::string& column, const std::string& msgId,
                       const std::string& xMode, const std::string& value);

// The data file of the one send-log row whose column holds the value; false
// for none, several, or an empty folder or name. rows, when given, gets the
// number of rows that hold the value.
bool FindX000BaseDataFile(const std::string& database, const std::string& column, const std::string& value,
                          std::string& folder, std::string& name, int* rows = nullptr);

struct ReplyFieldValue {
  int FieldNo = 0;
  std::string Value;
};
// Writes reply values into the header of <folder><name>.DBD: into the open
// tables, unchecked, when it is the data file in the editors (saved whole
// afterwards), else through a scratch work folder only when its checkField
// holds the message ID. Saving refuses a file of another declaration
// without a question meanwhile. True when the file took the values.
bool WriteReplyFields(const std::string& msgId, int checkField, const std::string& folder,
                      const std::string& name, const std::vector<ReplyFieldValue>& values);
// One header field written into a data file in a single save.
void SaveReplyField(const std::string& folder, const std::string& name, int fieldNo,
                    const std::string& value);

// The shared database stores times before one o'clock wrongly unless they
// are written again as time texts; nothing happens on the local engine or
// for later times.
bool NeedsEarlyTimeRewrite(TDateTime time);
void RewriteReplyTimeBySNo(const std::string& database, const std::string& table, const std::string& column,
                           TDateTime time, const std::string& xmlType, const std::string& sno,
                           const std::string& msgId);
void RewriteReplyTimeByMsgID(const std::string& database, const std::string& table, const std::string& column,
                             int seq, TDateTime time, TDateTime sendDateTime, const std::string& xmlType,
                             const std::string& msgId);
void RewriteReplyTimeByDeclNo(const std::string& database, const std::string& table,
                              const std::string& column, int seq, TDateTime time, TDateTime sendDateTime,
                              const std::string& xmlType, const std::string& declNo);
void RewriteX000BaseTime(const std::string& database, const std::string& column, const std::string& msgId,
                         TDateTime time);

// Files a read reply at target (made by the caller's filing rule): copied,
// then the reply deleted. Nothing happens when it already lies in the
// target's folder. A failed copy warns, leaves the reply and gives false.
bool MoveReplyFile(const std::string& replyFile, const std::string& target);
// The filing rule of the single-window readers: the dated folder of the
// reply folder.
std::string DatedReplyTarget(const std::string& replyFile);

// The caption with the current single-window account appended (replacing an
// earlier suffix).
std::string AddCurrentAccountToCaption(const std::string& caption);

// Hands the send-log time rewrite to the single-window sender.
void InstallReplyReaderServices();

}  // namespace vyr
