/*
 * Packs and unpacks whole byte strings in memory; a call sets up and ends its own zlib stream, so
 * nothing is shared between calls. Failure leaves an empty result.
 */
#include "platform/net/Gzip.h"

#include <zlib.h>

namespace vyr {

namespace {

// zlib's window bits with 16 added: a gzip header and trailer.
constexpr int kGzipWindowBits = 15 + 16;

}  // namespace

std::string GzipBytes(const std::string& bytes, int level) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH has room to
  // finish; the string is then cut to the bytes really written.
  std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  const int code = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return code == Z_STREAM_END ? packed : std::string();
}

bool GunzipBytes(const std::string& packed, std::string& unpacked) {
  unpacked.clear();
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  char buffer[16384];
  int code = Z_OK;
  // Unpacks in pieces of 16384 bytes: 40000 bytes arrive as 16384, 16384 and 7232. Input that
  // stops early never reaches Z_STREAM_END, and the part already unpacked is thrown away.
  while (code == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    code = inflate(&stream, Z_NO_FLUSH);
    unpacked.append(buffer, sizeof buffer - stream.avail_out);
    if (code == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  if (code != Z_STREAM_END) unpacked.clear();
  return code == Z_STREAM_END;
}

}  // namespace vyr
