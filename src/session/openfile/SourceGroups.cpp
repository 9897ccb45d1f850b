/*
 * Walks the source lines once and hands each finished group to the callback, whose refusal ends
 * the walk. A split id takes precedence. Without one, groups are closed either by lead id lines or
 * by a change of key, and the last group is handed over after the loop.
 */
#include "session/openfile/SourceGroups.h"

#include <algorithm>

#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Names beyond this number are still imported but no longer remembered, so their repeats are not
// dropped.
constexpr std::size_t kRememberedNames = 50;

bool IsBlank(const std::string& line) { return Trim(line).empty(); }

// The text at a 1-based byte position and length, as positions count in
// the program's texts.
std::string TextAt(const std::string& line, int position, int length) {
  // A length past the end is clipped: position 4 and length 5 in "ABCDE" give "DE". The unset
  // value -1 gives an empty text.
  if (position < 1 || length < 0 || static_cast<std::size_t>(position) > line.size()) return {};
  return line.substr(static_cast<std::size_t>(position) - 1, static_cast<std::size_t>(length));
}

// Lines before the first split line belong to no group and are passed over.
bool WalkBySplitLines(const std::vector<std::string>& lines, std::size_t start,
                      const MultiFileOptions& options,
                      const std::function<bool(const SourceGroup&)>& importGroup) {
  std::vector<std::string> remembered;
  SourceGroup group;
  bool started = false;
  auto close = [&]() {
    if (options.SkipSameFile) {
      // True although nothing was imported, so that the walk goes on to the next group. An empty
      // name counts as a name too.
      if (std::find(remembered.begin(), remembered.end(), group.GroupKey) != remembered.end()) return true;
      if (remembered.size() < kRememberedNames) remembered.push_back(group.GroupKey);
    }
    return importGroup(group);
  };
  for (std::size_t i = start; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.compare(0, options.SplitId.size(), options.SplitId) == 0) {
      if (started && !close()) return false;
      group = SourceGroup();
      group.Lines.push_back(line);
      group.GroupKey = Trim(TextAt(line, options.KeyPosition, options.KeyLength));
      group.StartIndex = static_cast<int>(i);
      started = true;
    } else if (started && !IsBlank(line)) {
      group.Lines.push_back(line);
    }
    // No split line follows the last group, so the last line closes it, even when that line is
    // blank or opens the group itself.
    if (i + 1 == lines.size() && started && !close()) return false;
  }
  return true;
}

}  // namespace

bool WalkSourceGroups(const std::vector<std::string>& lines, const MultiFileOptions& options,
                      const std::function<bool(const SourceGroup&)>& importGroup) {
  const std::size_t start = static_cast<std::size_t>(std::max(options.StartLine, 1) - 1);
  if (!options.SplitId.empty()) return WalkBySplitLines(lines, start, options, importGroup);

  const bool markerMode = !options.SheetMode && options.KeyPosition < 0;
  SourceGroup group;
  std::string currentKey;
  bool haveKey = false;
  int sinceMarker = 0;
  // Emptying the group afterwards makes the next line added set a new StartIndex.
  auto close = [&](bool afterWalk) {
    group.Key = markerMode ? options.LeadId : currentKey;
    group.GroupKey = options.SheetMode ? currentKey : std::string();
    group.AfterWalk = afterWalk;
    const bool imported = importGroup(group);
    group = SourceGroup();
    return imported;
  };
  std::string previousKey;
  for (std::size_t i = start; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (IsBlank(line)) continue;
    if (markerMode) {
      // The lead id is kept in capitals; the line's beginning is taken as
      // it stands.
      const bool marker = line.compare(0, options.LeadId.size(), options.LeadId) == 0;
      // Lead id lines in a row stay together, as a group closes only after some other line has
      // come. With lead id "H", the lines H1, H2, a, H3, b give the groups H1 H2 a and H3 b. Other
      // lines before the first lead id form a group of their own.
      if (marker && sinceMarker > 0) {
        if (!close(false)) return false;
        sinceMarker = 0;
      } else if (!marker) {
        ++sinceMarker;
      }
    } else {
      std::string key = options.SheetMode ? GetCSVField(line, options.KeyPosition)
                                          : TextAt(line, options.KeyPosition, options.KeyLength);
      // The filled-in key is remembered in turn, so a run of blank cells carries on: A, blank,
      // blank, B reads as A, A, A, B.
      if (options.SheetMode && options.LeadIdIncludesSpace && Trim(key).empty()) key = previousKey;
      previousKey = key;
      if (!haveKey) {
        currentKey = key;
        haveKey = true;
      } else if (key != currentKey) {
        // Only neighbouring lines are compared: the keys A, A, B, A give three groups, two of them
        // with key A.
        if (!close(false)) return false;
        currentKey = key;
      }
    }
    if (group.Lines.empty()) group.StartIndex = static_cast<int>(i);
    group.Lines.push_back(line);
  }
  return group.Lines.empty() || close(true);
}

}  // namespace vyr
