/*
 * Joins the three values into one text and hands it to a single atomic write, so a reader finds
 * the previous record or the complete new one.
 */
#include "formats/datafile/DataNameFile.h"

#include "common/files/FileHelpers.h"
#include "formats/datafile/DataFileReader.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"

namespace vyr::datafile {

using namespace literals;

std::string WriteDataName(const std::string& folder, const std::string& path, const std::string& ieType,
                          const std::string& tables) {
  const std::string file = AddPathBackslash(folder) + kDataNameFile;
  // The last line ends in CRLF too, so empty values still leave three lines.
  const AtomicWriteResult written =
      WriteFileAtomically(file, path + "\r\n" + ieType + "\r\n" + tables + "\r\n");
  if (written.Ok) return {};
  return file + "\r\n" + "產生 DataName.SYS 時失敗 !"_b5 + "\r\n" + written.Error;
}

}  // namespace vyr::datafile
