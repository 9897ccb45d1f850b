// gzip (RFC 1952) packing and unpacking of byte strings through zlib.
#pragma once

#include <string>

namespace vyr {

// Packs the bytes at the level (0 to 9), without a stored name or comment.
std::string GzipBytes(const std::string& bytes, int level = 6);
// Unpacks gzip bytes; false (and unpacked left empty) when they are not a
// complete gzip stream.
bool GunzipBytes(const std::string& packed, std::string& unpacked);

}  // namespace vyr
