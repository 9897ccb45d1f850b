// The field validators of the sender's logic checks: declaration numbers,
// message numbers, identity numbers, telephone and document numbers, e-mail
// addresses, dates and months. Each adds its finding to the check memo and
// returns whether the value was accepted; none of them raises.
#pragma once

#include <string>

namespace vyr {

class CheckMemo;
class DeclNoCodeTables;
struct SendContext;

bool ValidateDeclNo(CheckMemo& memo, const std::string& declNo, const DeclNoCodeTables& tables);

// How a message number is checked: whether the send was started by the
// program (then its date is not tested) and whether a partner-format check is
// running (then the sender id is the field of key XSEA015, else of code EZ74).
struct MessageNoCheck {
  bool StartedByProgram = false;
  bool PartnerCheck = false;
};
bool ValidateMessageNo(CheckMemo& memo, const std::string& number, const SendContext& context,
                       const MessageNoCheck& check);

bool ValidateIDNo(CheckMemo& memo, const std::string& id);
bool ValidatePhoneNo(CheckMemo& memo, const std::string& phone);
bool ValidateDocumentNo(CheckMemo& memo, const std::string& documentNo);
bool ValidateEMail(CheckMemo& memo, const std::string& email);
// The date validators and the month read the current field's value; a value
// that is no date (no number) fails without a finding. Today passes both.
bool ValidateDateNotPast(CheckMemo& memo, const std::string& value);
bool ValidateDateNotFuture(CheckMemo& memo, const std::string& value);
bool ValidateMonth(CheckMemo& memo, const std::string& value);

}  // namespace vyr
