#include "exchange/dbexport/ExportTargetKinds.h"

namespace vyr {

bool IsFileTargetKind(ExportTargetKind kind) {
  return kind == ExportTargetKind::Paradox || kind == ExportTargetKind::Dbase ||
         kind == ExportTargetKind::Csv;
}

std::string TargetFileEnding(ExportTargetKind kind) {
  switch (kind) {
    case ExportTargetKind::Paradox: return ".DB";
    case ExportTargetKind::Dbase: return ".DBF";
    case ExportTargetKind::Csv: return ".CSV";
    default: return {};
  }
}

std::string WithTargetFileEnding(const std::string& path, ExportTargetKind kind) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (path.size() == nameStart) return path;
  // '.' is never the trail byte of a two-byte character, so a plain search is safe.
  if (path.find('.', nameStart) != std::string::npos) return path;
  return path + TargetFileEnding(kind);
}

}  // namespace vyr
