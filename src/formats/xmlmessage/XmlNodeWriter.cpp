/*
 * Walks the template tree depth first and turns its nodes into output lines of the run, with
 * values from FormatXMLValue. WriteXMLNode chooses how a node repeats: per item group, per loop
 * line, per line or word of its value, or not at all. Each way ends in WriteElement, which calls
 * WriteXMLNode again for the children. The line index travels by reference, so that a sub-loop can
 * move the loop around it forward. Indent, current lines and output are shared through XmlRun(),
 * so code that changes them for its children has to put them back.
 */
#include "formats/xmlmessage/XmlNodeWriter.h"

#include <algorithm>

#include "common/datafile/DataFilePaths.h"
#include "common/text/Big5Text.h"
#include "common/text/TextOperations.h"
#include "formats/xmlmessage/XmlFieldValues.h"
#include "formats/xmlmessage/XmlOutputText.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

struct ElementOutput {
  std::string Text;
  // Set when an optional value is empty; a childless element is then left out unless it has
  // counted attributes.
  bool Omitted = false;
  bool MultiLine = false;  // a text of several lines that is written without indent
  std::string Attributes;
  // One attribute text per distinct counted value.
  std::vector<std::string> CountedAttributes;
  // Tells WriteXMLNode how many passes an M or S element needs.
  int RepeatCount = 0;
  // Whether the element uses the header entry of the loop being written; WriteLoop stops when it
  // does not.
  bool Refers = false;
};

// A negative number stands for no loop and matches nothing; only header entries (body E) can
// match.
bool RefersTo(const TDTXFormatRec& format, int fieldNo) {
  return fieldNo >= 0 && format.Body == "E" && format.FieldNo == fieldNo;
}

std::string Attribute(const std::string& name, const std::string& value) {
  return " " + name + "=\"" + value + "\"";
}

std::string OutputFileName(const std::string& extension) {
  const std::string name = NameOfPath(XmlRun().OutputFile);
  if (extension.empty()) return name;
  // The extension may be given with or without its dot: for a.xml both "zip" and ".zip" give
  // a.zip.
  return RemoveFileExt(name) + (extension[0] == '.' ? "" : ".") + extension;
}

std::string NodeElementText(const TDTXTreeClass& node, int repeatIndex, int lineIndex, ElementOutput& out) {
  DTXXMLRun& run = XmlRun();
  const TDataStructRec& element = node.Data.Element;
  if (!element.Raw.empty()) {
    // File name keys are compared with the raw reference and answered before any formatting, so
    // the other fields of out keep their defaults.
    for (const TTagFileNameRec& rule : run.Rules.TagFileNames)
      if (rule.Key == element.Raw) return EscapeXmlText(OutputFileName(rule.Extension));
    if (run.Rules.FileNameKey == element.Raw) return EscapeXmlText(OutputFileName({}));
  } else if (node.Data.Attributes.empty()) {
    return {};  // a container
  }
  const XmlValueResult value = FormatXMLValue(element.Raw, element.Format, repeatIndex, lineIndex);
  out.Omitted = value.Omitted;
  out.RepeatCount = value.RepeatCount;
  std::string text = value.Text;
  const std::string upperTag = Big5UpperCase(element.Name);
  const bool mailTag =
      Big5Find(upperTag, "EMAIL") != std::string::npos || Big5Find(upperTag, "E-MAIL") != std::string::npos;
  // Underlines are taken for marks and stripped, except in mail elements, where they can belong to
  // the address.
  if (!mailTag && Big5Find(text, "_") != std::string::npos) text = StripUnderlineMarks(text);
  const char type = element.Format.Type();
  out.MultiLine =
      text.find("\r\n") != std::string::npos && std::string("9WZuz").find(type) != std::string::npos;
  return XmlElementText(text, element.Format.Prefix, element.Format.Suffix);
}

ElementOutput BuildElement(const TDTXTreeClass& node, int repeatIndex, int lineIndex, bool once,
                           int fieldNo) {
  DTXXMLRun& run = XmlRun();
  ElementOutput out;
  out.Text = NodeElementText(node, repeatIndex, lineIndex, out);
  out.Refers = RefersTo(node.Data.Element.Format, fieldNo);

  // Cleared after the element's own value and before the attributes, so that Counted holds only
  // what the attributes below add.
  run.Collected.clear();
  run.Counted.clear();
  bool collecting = false;
  std::vector<std::string> texts;
  for (const TDataStructRec& attribute : node.Data.Attributes) {
    const XmlValueResult value = FormatXMLValue(attribute.Raw, attribute.Format, repeatIndex, lineIndex);
    texts.push_back(EscapeXmlText(value.Text));
    if (attribute.Format.Option == "C") collecting = true;
    if (RefersTo(attribute.Format, fieldNo)) out.Refers = true;
    out.RepeatCount = value.RepeatCount;
  }
  const auto& attributes = node.Data.Attributes;
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    // An empty attribute is dropped unless its option is M, which writes it as name="".
    if (!texts[i].empty() || attributes[i].Format.Option == "M")
      out.Attributes += Attribute(attributes[i].Name, texts[i]);
  }
  // Done in a pass of its own because the counts are complete only when all attributes are
  // formatted. The values A, A, B give two texts, one with A and count 2, one with B and count 1.
  if (!once && collecting && !run.Counted.empty()) {
    // The counted attribute carries the value, a "Count" attribute its count.
    for (const TCounterRec& counter : run.Counted) {
      std::string line;
      for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].Format.Option == "C") {
          // The counter holds the unescaped value, unlike texts, which was escaped when it was
          // filled.
          line += Attribute(attributes[i].Name, EscapeXmlText(counter.Value));
        } else if (attributes[i].Raw == "Count") {
          line += Attribute(attributes[i].Name, std::to_string(counter.Count));
        } else if (!texts[i].empty() || attributes[i].Format.Option == "M") {
          line += Attribute(attributes[i].Name, texts[i]);
        }
      }
      out.CountedAttributes.push_back(line);
    }
  }
  return out;
}

// Feeds the minimum check of BuildXMLCheckReport; each rule with this tag is raised.
void CountMinNo(const std::string& tag) {
  for (TMinNoRec& rule : XmlRun().Rules.MinNos)
    if (rule.Tag == tag) ++rule.Counter;
}

// Writes the element once; for a plain element its children start afresh,
// for one written per group or loop line they share repeat and line index.
bool WriteElement(const TDTXTreeClass& node, int repeatIndex, int& lineIndex, bool once, int fieldNo,
                  ElementOutput& out) {
  DTXXMLRun& run = XmlRun();
  out = BuildElement(node, repeatIndex, lineIndex, once, fieldNo);
  const std::string indent(static_cast<std::size_t>(std::max(run.Indent, 0)), ' ');
  const std::string& tag = node.Data.Element.Name;
  // For a childless element the order of the cases matters: text wins over counted attributes, and
  // these over leaving the element out. What remains becomes an empty tag.
  if (node.Children.empty()) {
    if (!out.Text.empty()) {
      run.Output.push_back((out.MultiLine && !once ? std::string() : indent) + "<" + tag + out.Attributes +
                           ">" + out.Text + "</" + tag + ">");
    } else if (!out.CountedAttributes.empty()) {
      for (const std::string& attributes : out.CountedAttributes)
        run.Output.push_back(indent + "<" + tag + attributes + "/>");
    } else if (out.Omitted) {
      // Returns before the counting below, so an element left out does not help to reach a
      // minimum.
      return false;
    } else {
      run.Output.push_back(indent + "<" + tag + out.Attributes + "/>");
    }
    if (!once) CountMinNo(tag);
    return true;
  }
  // Remembers where the element begins, so that it can be taken back if no child writes anything.
  const std::size_t opening = run.Output.size();
  run.Output.push_back(indent + "<" + tag + out.Attributes + ">" + out.Text);
  run.Indent += run.IndentStep;
  bool wrote = false;
  for (const auto& child : node.Children) {
    // Only direct children are looked at; a reference deeper down does not keep the loop going.
    if (RefersTo(child->Data.Element.Format, fieldNo)) out.Refers = true;
    if (once) {
      // The call stands before "|| wrote" on purpose: the other way round, the first child that
      // wrote would keep the following ones from being written.
      wrote = WriteXMLNode(*child, repeatIndex, lineIndex) || wrote;
    } else {
      int fresh = -1;
      wrote = WriteXMLNode(*child, -1, fresh) || wrote;
    }
  }
  run.Indent -= run.IndentStep;
  if (wrote) {
    run.Output.push_back(indent + "</" + tag + ">");
  } else {
    // Removes the opening line, so a parent without written children leaves no trace, even if it
    // has attributes or text of its own.
    run.Output.erase(run.Output.begin() + static_cast<std::ptrdiff_t>(opening), run.Output.end());
  }
  return wrote;
}

bool WriteGroups(const TDTXTreeClass& node, XmlBodySource& source, int repeatIndex, int& lineIndex) {
  // A body table that was not chosen for this message has no Data, and its elements are left out.
  if (!source.Data || !source.Data->Active()) return false;
  bool wrote = false;
  source.Data->First();
  bool more = !source.Data->Eof();
  while (more) {
    // Bookmark and InGroup tell the field readers which group is current; both are reset after the
    // last group.
    source.Group = source.Data->GetBookmark();
    source.InGroup = true;
    const std::size_t before = XmlRun().Output.size();
    WriteXMLElementOnce(node, repeatIndex, lineIndex, -1);
    wrote = wrote || XmlRun().Output.size() > before;
    // Reading the fields may have moved the cursor, and PassBodyGroup must start from the first
    // row of the group.
    source.Data->GotoBookmark(source.Group);
    more = PassBodyGroup(source);
  }
  source.InGroup = false;
  source.Group.clear();
  return wrote;
}

bool WriteLoop(const TDTXTreeClass& node, const std::string& body, int fieldNo, int repeatIndex,
               int& lineIndex, const TSubLoopStrRec* subLoop) {
  DTXXMLRun& run = XmlRun();
  ReadXMLFieldLines(body, fieldNo, {});
  // A copy, because nested elements may refill run.Lines; writeOnce puts it back before each pass.
  const std::vector<std::string> lines = run.Lines;
  const int count = static_cast<int>(lines.size());
  // Only a header entry carries its number into the repetitions.
  const int loopField = body == "E" ? fieldNo : -1;
  const int outerLoopField = run.LoopEntryNo;
  // Kept in the run while this loop writes; the outer loop's number is restored at the end, so
  // loops can be nested.
  run.LoopEntryNo = loopField;
  bool wrote = false;
  const auto writeOnce = [&]() {
    run.Lines = lines;
    const std::size_t before = run.Output.size();
    const bool refers = WriteXMLElementOnce(node, repeatIndex, lineIndex, loopField);
    wrote = wrote || run.Output.size() > before;
    return refers;
  };
  if (subLoop) {
    if (lineIndex < 0) lineIndex = 0;
    while (lineIndex < count && writeOnce() && lineIndex + 1 < count) {
      const std::string& next = lines[static_cast<std::size_t>(lineIndex + 1)];
      if (!Trim(CopyBytes(next, subLoop->Start, subLoop->Length)).empty()) break;
      ++lineIndex;
    }
  } else {
    // Stops early after a pass whose element does not refer to the loop's entry, since further
    // passes would not depend on the line.
    for (lineIndex = 0; lineIndex < count; ++lineIndex)
      if (!writeOnce()) break;
    // Back to no current line, so that the siblings that follow are not tied to this loop.
    lineIndex = -1;
  }
  run.LoopEntryNo = outerLoopField;
  return wrote;
}

bool Listed(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

// The result says whether the element refers to fieldNo, not whether it was written; callers see
// that from the growth of Output.
bool WriteXMLElementOnce(const TDTXTreeClass& node, int repeatIndex, int& lineIndex, int fieldNo) {
  ElementOutput out;
  WriteElement(node, repeatIndex, lineIndex, true, fieldNo, out);
  return out.Refers;
}

bool WriteXMLNode(const TDTXTreeClass& node, int repeatIndex, int& lineIndex) {
  DTXXMLRun& run = XmlRun();
  const std::string& tag = node.Data.Element.Name;
  // The position in this array is the index into run.Bodies, so both must keep the same order.
  const std::array<const std::vector<std::string>*, 4> groupLists = {
      &run.Rules.ItemTags, &run.Rules.PackingTags, &run.Rules.ETradeTags, &run.Rules.BodyTags};
  for (std::size_t i = 0; i < groupLists.size(); ++i)
    if (Listed(*groupLists[i], tag)) return WriteGroups(node, run.Bodies[i], repeatIndex, lineIndex);

  // The first match decides: group tags come before loops, loops before sub-loops, and only a tag
  // in none of them is repeated by its type code.
  for (const TLoopStrRec& loop : run.Rules.Loops)
    if (loop.Tag == tag) return WriteLoop(node, loop.Body, loop.FieldNo, repeatIndex, lineIndex, nullptr);
  for (const TSubLoopStrRec& loop : run.Rules.SubLoops)
    if (loop.Tag == tag) return WriteLoop(node, loop.Body, loop.FieldNo, repeatIndex, lineIndex, &loop);

  ElementOutput out;
  const char type = node.Data.Element.Format.Type();
  if (type != 'M' && type != 'S') return WriteElement(node, repeatIndex, lineIndex, false, -1, out);
  bool wrote = false;
  // The count is known only after a pass, so there is at least one, even for a count of 0. A count
  // of 3 gives the repeats 0, 1 and 2.
  for (int repeat = 0;; ++repeat) {
    wrote = WriteElement(node, repeat, lineIndex, false, -1, out) || wrote;
    if (repeat + 1 >= out.RepeatCount) break;
  }
  return wrote;
}

}  // namespace vyr
