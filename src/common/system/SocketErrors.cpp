/*
 * Turns an error message that carries a Winsock error number into a fixed text. ErrorNumber finds
 * where the number stands, LeadingNumber reads it, and SocketErrorText looks it up in the table
 * and passes the text through LocalizeWording. The value -1 means that no number was found; since
 * no row has that code, it ends like an unknown number, in an empty text.
 */
#include "common/system/SocketErrors.h"

#include <cctype>
#include <string_view>

#include "common/text/Wording.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

struct SocketError {
  int Code;
  const char* Text;
};

// Each text repeats its code in front, so both must be changed together. The search goes row by
// row, so the order does not matter while the codes stay unique.
constexpr SocketError kSocketErrors[] = {
    {10004, "(10004) Interrupted system call"},
    {10009, "(10009) Bad file number"},
    {10013, "(10013) Permission denied"},
    {10014, "(10014) Bad address"},
    {10022, "(10022) Invalid argument (not bind)"},
    {10024, "(10024) Too many open files"},
    {10035, "(10035) Operation would block"},
    {10036, "(10036) Operation now in progress"},
    {10037, "(10037) Operation already in progress"},
    {10038, "(10038) Socket operation on non-socket"},
    {10039, "(10039) Destination address required"},
    {10040, "(10040) Message too long"},
    {10041, "(10041) Protocol wrong type for socket"},
    {10042, "(10042) Bad protocol option"},
    {10043, "(10043) Protocol not supported"},
    {10044, "(10044) Socket type not supported"},
    {10045, "(10045) Operation not supported on socket"},
    {10046, "(10046) Protocol family not supported"},
    {10047, "(10047) Address family not supported by protocol family"},
    {10048, "(10048) Address already in use socket"},
    {10049, "(10049) Cannot assign requested address"},
    {10050, "(10050) Network is down"},
    {10051, "(10051) Network is unreachable"},
    {10052, "(10052) Net dropped connection or reset"},
    {10053, "(10053) Software caused connection abort"},
    {10054, "(10054) Connection reset by peer"},
    {10055, "(10055) No buffer space available"},
    {10056, "(10056) Socket is already connected"},
    {10057, "(10057) Socket is not connected"},
    {10058, "(10058) Cannot send after socket shutdown"},
    {10059, "(10059) Too many references, cannot splice"},
    {10060, "(10060) Connection timed out"},
    {10061, "(10061) Connection refused"},
    {10062, "(10062) Too many levels of symbolic links"},
    {10063, "(10063) File name too long"},
    {10064, "(10064) Host is down"},
    {10065, "(10065) No Route to Host"},
    {10066, "(10066) Directory not empty"},
    {10067, "(10067) Too many processes"},
    {10068, "(10068) Too many users"},
    {10069, "(10069) Disc Quota Exceeded"},
    {10070, "(10070) Stale NFS file handle"},
    {10071, "(10071) Too many levels of remote in path"},
    {10091, "(10091) Network SubSystem is unavailable"},
    {10092, "(10092) WINSOCK DLL Version out of range"},
    {10093, "(10093) Successful WSASTARTUP not yet performed"},
    {11001, "(11001) Host not found"},
    {11002, "(11002) Non-Authoritative Host not found"},
    {11003, "(11003) Non-Recoverable errors: formERR, REFUSED, NOTIMP"},
    {11004, "(11004) Valid name, no data record of requested type"},
};

// The number at the start of the trimmed text; -1 when it starts otherwise.
int LeadingNumber(std::string_view text) {
  const std::string trimmed = Trim(text);
  int number = 0;
  std::size_t digits = 0;
  // Nine digits at most keep the number within an int: 999999999 fits, a tenth digit might not.
  // The cast is needed because isdigit is undefined for negative values, which a plain char
  // holding a Big5 byte can have.
  while (digits < trimmed.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(trimmed[digits]))) {
    number = number * 10 + (trimmed[digits] - '0');
    ++digits;
  }
  // Text after the digits is ignored, so "10061 refused" gives 10061; the digit count, not the
  // number, decides on failure, since 0 can be read too.
  return digits == 0 ? -1 : number;
}

int ErrorNumber(std::string_view message) {
  const std::size_t open = message.find('(');
  const std::size_t close = message.find(')');
  // The first "(" and the first ")" count. When they stand in order their content alone decides,
  // and a "#" is not tried.
  if (open != std::string_view::npos && close != std::string_view::npos && open < close)
    return LeadingNumber(message.substr(open + 1, close - open - 1));
  const std::size_t hash = message.find('#');
  // For "Socket Error # 10061" the part after "#" is " 10061", which is trimmed and gives 10061.
  return hash == std::string_view::npos ? -1 : LeadingNumber(message.substr(hash + 1));
}

}  // namespace

std::string SocketErrorText(const std::string& errorMessage) {
  const int number = ErrorNumber(errorMessage);
  for (const SocketError& error : kSocketErrors) {
    if (error.Code == number) return LocalizeWording(error.Text);
  }
  // An empty text tells the caller that the message held no listed number.
  return {};
}

}  // namespace vyr
