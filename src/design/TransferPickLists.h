// The maps of which field of one body receives a field of another (the
// transfer columns of CB22): the receiving-field lists the editor picks from,
// how a stored number shows and how a typed or picked text is stored, the
// columns of each destination, and the default map of like numbers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vyr {

// "  0 不傳", then one line per field of that body type: the number right-
// aligned in 3 characters, a blank and the name. The first 3 characters of a
// line name its field.
std::vector<std::string> TransferPickList(const std::string& folder, const std::string& type);

// The line of the list for a stored receiving field; blank for none, for 0
// and for a number the list lacks.
std::string TransferPickText(const std::vector<std::string>& list, std::optional<long long> stored);

// A typed or picked receiving field: a text under 5 characters is read whole,
// a longer one by its first 3 characters; 0, an empty text or no number
// stores nothing (null).
std::optional<int> TransferNumberOfText(const std::string& text);

// The bodies a field may send to and receive from on the body transfer page.
enum class TransferBody { Item, ETrade, Body };

// The type letter of a body (I, X, T) and its name in the messages.
std::string TransferBodyType(TransferBody body);
const char* TransferBodyName(TransferBody body);

// The columns of the destination: first, second and third ("" when the
// destination has no third).
struct TransferColumns {
  std::string First, Second, Third;
};
TransferColumns TransferColumnsOf(TransferBody destination);

// A source chosen equal to the destination moves the destination: Item gives
// eTrade, the others Item.
TransferBody DestinationForSource(TransferBody source, TransferBody destination);

// Every field of the source body sends to the destination field of its own
// number, where the destination has one, and to none elsewhere; the second
// and third columns stay. Returns the rows written.
int FillDefaultTransfers(const std::string& folder, TransferBody source, TransferBody destination);

}  // namespace vyr
