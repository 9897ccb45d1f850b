// The maps between single-window agency codes, message kinds ("NX301"),
// message codes ("N301") and reply kinds.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// The message code of a trade-facilitation message kind; any other kind gives
// the default.
std::string ETradeKindToMessageCode(const std::string& kind, const std::string& fallback);

// Looks up the message kind (`Type`) of a declaration type (`Code`) in the
// code table VYR111; empty when there is none. Installed once the code tables
// are open; until then every declaration type has no kind.
using DeclTypeKindLookup = std::function<std::string(const std::string& declType)>;
void InstallDeclTypeKindLookup(DeclTypeKindLookup lookup);
std::string DeclTypeETradeKind(const std::string& declType);

// By agency code; the declaration type matters only for the agency "FT".
std::string DocCodeToMessageCode(const std::string& agency, const std::string& declType);
std::string DocCodeToETradeKind(const std::string& agency, const std::string& declType);
std::string DocCodeToReplyKind(const std::string& agency, const std::string& declType);

}  // namespace vyr
