// Dispatch of //E<kind> to the input windows of header entries.
#include "editors/entry/EntryWindows.h"

#include <algorithm>
#include <array>
#include <exception>
#include <sstream>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/system/SettingsFiles.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/entry/FormulaLine.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

template <>
HookSet<EntryWindowHooks>& HooksOf<EntryWindowHooks>() {
  static HookSet<EntryWindowHooks> hooks;
  return hooks;
}

const EntryWindowHooks& InstalledEntryWindowHooks() { return HooksOf<EntryWindowHooks>().Installed(); }

namespace {

using formula::FormulaLine;

// The order is shared with the window: values[i] is read from and written back to the entry at the
// same place here.
constexpr std::array<int, 7> kSpecialEntries{16112, 16044, 16086, 16090, 16084, 10828, 16088};

struct WindowKind {
  std::string Kind;
  EntryWindowRequest Request;
};

EntryWindowRequest Window(const std::string& form, const std::string& caption) {
  EntryWindowRequest request;
  request.Form = form;
  request.Caption = caption;
  return request;
}

EntryWindowRequest AttachedDocs(const std::string& kind) {
  EntryWindowRequest request = Window("TDXAdditionalDOCFrm", "檢附文件資料"_b5);
  request.MessageKind = kind;
  return request;
}

EntryWindowRequest DocWindow(int mode, int width, const std::string& code,
                             std::vector<std::string> captions) {
  EntryWindowRequest request = Window("TAdditionalDOCFrm", "檢附文件資料"_b5);
  request.Mode = mode;
  request.Width = width;
  request.Code = code;
  request.Captions = std::move(captions);
  return request;
}

// Built on the first call and kept for the program run. Kinds are stored unlocalized: FindKind
// translates them for each comparison, while EntryWindowCommand compares the stored names to
// choose its special cases.
const std::vector<WindowKind>& WindowKinds() {
  static const std::vector<WindowKind> kinds = [] {
    std::vector<WindowKind> list = {
        {"貨櫃"_b5, Window("TContainerFrm", "貨櫃號碼 / 種類 / 裝運方式"_b5)},
        {"發票"_b5, Window("TAppInvoiceFrm", "發票號碼 / 金額"_b5)},
        {"應加減費用"_b5, Window("TExtraValueFrm", "報單應加減費用及明細"_b5)},
        {"聯別份數"_b5, Window("TDOCCopyNoFrm", "出口證明文件聯別及份數"_b5)},
        {"出口報單特殊申報"_b5, Window("TExportSpecialFrm", "出口報單特殊申報"_b5)},
        {"檢驗標識"_b5, Window("TExaminationFrm", "檢驗標識資料"_b5)},
        {"出貨標識"_b5, Window("TShippingIDFrm", "商品出貨識別資料"_b5)},
        {"進口押款金額"_b5, Window("TSetDepositFrm", "進口押款稅額"_b5)},
        {"電子保單文件"_b5, DocWindow(3, 25, "CargoDOC", {"電子保單相關文件"_b5, "", "文  件  號  碼"_b5})},
        {"報單檢附文件"_b5, AttachedDocs("NXEDI")},
        {"NX201 檢附文件"_b5, AttachedDocs("NX201")},
        {"NX301 檢附文件"_b5, AttachedDocs("NX301")},
        {"NX301_AX 檢附文件"_b5, AttachedDocs("NX3AX")},
        {"NX301_DN 檢附文件"_b5, AttachedDocs("NX3DN")},
        {"NX401 檢附文件"_b5, AttachedDocs("NX401")},
        {"NX601 檢附文件"_b5, AttachedDocs("NX601")},
        {"NX603 檢附文件"_b5, AttachedDocs("NX603")},
        {"X101原產地認定標準"_b5, Window("TX101OriginalFrm", "原產地認定標準"_b5)},
        {"X201檢附文件"_b5, DocWindow(2, 30, "X201_7", {})},
        {"X301檢附文件"_b5, DocWindow(1, 20, "X301_7", {"", "", "檢附文件說明"_b5})},
        {"X601檢附文件"_b5, DocWindow(1, 20, "X601_8", {"", "", "檢附文件說明"_b5})},
        {"X301申請事由"_b5,
         DocWindow(2, 20, "X301_13", {"申請事由資料"_b5, "選取申請事由"_b5, "申請事由說明"_b5})},
        {"X601申請事由"_b5,
         DocWindow(2, 20, "X601_14", {"申請事由資料"_b5, "選取申請事由"_b5, "申請事由說明"_b5})},
        {"製造商"_b5, Window("TManufacturerFrm", "產品製造商資料"_b5)},
        {"NX101製造廠商"_b5, Window("TNX101ManufacturerFrm", "產品製造廠商資料"_b5)},
        {"X301製造商"_b5, Window("TX301ManufacturerFrm", "X301產品製造商資料"_b5)},
        {"產證報單號碼"_b5, Window("TDeclarationNoFrm", "產證出口報單號碼"_b5)},
        {"單一窗口簽審資料"_b5, Window("TTWApplicationFrm", "單一窗口簽審資料"_b5)},
        {"紡拓會配額"_b5, Window("TTaiwanEPFrm", "紡拓會配額"_b5)},
    };
    // Set by position: index 7 is the 進口押款金額 row, so a row added or removed above it means
    // changing this index too. Its window gets an empty list instead of the formula's lines.
    list[7].Request.PassesLines = false;
    return list;
  }();
  return kinds;
}

// The entry of the kind: the two kinds compared by their head only, every
// other kind whole.
const WindowKind* FindKind(const std::string& kind) {
  for (const WindowKind& entry : WindowKinds()) {
    const std::string name = LocalizeWording(entry.Kind);
    // These two kinds may carry a mark or numbers after the name, which are cut out later, so the
    // name is compared with the head of kind.
    if (name == LocalizeWording("出口報單特殊申報"_b5) || name == LocalizeWording("紡拓會配額"_b5)) {
      if (kind.compare(0, name.size(), name) == 0) return &entry;
    } else if (kind == name) {
      return &entry;
    }
  }
  return nullptr;
}

int ShowWindow(const EntryWindowRequest& request, std::vector<std::string>& lines,
               std::vector<std::string>& values) {
  const auto& show = InstalledEntryWindowHooks().InputWindow;
  return show ? show(request, lines, values) : kWindowCancel;
}

// The invoice, LC and other numbers of the insurance proposal's documents.
void ProposalDocuments(std::vector<std::string>& lines) {
  // Replaces the lines by one per word: "LC 12345" in entry 11156 gives "LC  12345". Words of up
  // to three bytes are dropped, here "LC" itself, and a role without an entry number is skipped.
  lines.clear();
  const std::pair<int, const char*> sources[] = {
      {Global.Roles.EZ[47], "INV "}, {11156, "LC  "}, {21201, "ZZZ "}};
  for (const auto& [entryNo, prefix] : sources) {
    if (entryNo <= 0) continue;
    std::vector<std::string> entryLines = formula::WorkEntryLines(entryNo);
    std::vector<std::string> words;
    for (const std::string& entryLine : entryLines) {
      std::istringstream in(entryLine);
      for (std::string word; in >> word;) words.push_back(word);
    }
    for (const std::string& word : words)
      if (word.size() > 3) lines.push_back(prefix + word);
  }
}

// Runs only when IEType is "E". kind may hold a separator and a one-byte mark after the name: with
// "出口報單特殊申報 A" the window opens only if the text left after the command is "A"; a blank mark sets
// no condition.
int SpecialDeclarationWindow(FormulaLine& line, const EntryWindowRequest& request, const std::string& kind) {
  if (Global.IEType != "E") return kWindowCancel;
  const std::string name = LocalizeWording("出口報單特殊申報"_b5);
  if (kind.size() > name.size() + 1) {
    const std::string mark = Trim(kind.substr(name.size() + 1, 1));
    if (!mark.empty() && Trim(line.Text) != mark) return kWindowCancel;
  }
  const int edited = line.Editor ? line.Editor->EditedEntryNo : -1;
  std::vector<std::string> values;
  for (int entryNo : kSpecialEntries) {
    // The entry being edited may differ from the stored one, so its lines are saved first;
    // otherwise the window would show its old text.
    if (entryNo == edited) formula::WriteWorkEntryLines(entryNo, line.Lines);
    std::string value = formula::WorkEntryData(entryNo);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    values.push_back(value);
  }
  std::vector<std::string> none;
  const int result = ShowWindow(request, none, values);
  if (result == kWindowOk || result == kWindowYes) {
    for (std::size_t i = 0; i < kSpecialEntries.size() && i < values.size(); ++i) {
      try {
        // An entry that can't be written is passed over without a message; the others are still
        // saved, and the editor's lines are replaced only after a successful write.
        WriteWorkEntryField(kSpecialEntries[i], values[i]);
      } catch (const std::exception&) {
        continue;
      }
      if (kSpecialEntries[i] == edited) line.Lines = TextToLines(values[i]);
    }
  }
  return result;
}

}  // namespace

// s is the place of "//E"; one blank may stand before "<". False is returned before anything is
// changed when the brackets are missing or the kind is unknown, and also after the window ends
// with anything but OK.
bool EntryWindowCommand(FormulaLine& line, std::size_t s) {
  std::string& text = line.Text;
  std::size_t open = s + 3;
  if (open < text.size() && text[open] == ' ') ++open;
  if (open >= text.size() || text[open] != '<') return false;
  const std::size_t close = Big5Find(text, ">", open);
  if (close == std::string::npos) return false;
  const std::string kind = text.substr(open + 1, close - open - 1);
  const WindowKind* found = FindKind(kind);
  if (!found) return false;
  std::vector<std::string>& lines = line.Lines;
  const std::size_t index = static_cast<std::size_t>(std::max(line.Index, 0));
  // The command, and whatever stood before it, is cut before the window opens, because the window
  // works on these lines and SpecialDeclarationWindow compares the remaining text with its mark.
  text = text.substr(close + 1);
  if (index < lines.size())
    lines[index] = text;
  else
    lines.push_back(text);

  // A copy, because the table is shared by later calls and ReturnShown and Numbers are set for
  // this call.
  EntryWindowRequest request = found->Request;
  request.ReturnShown = line.Editor && line.Editor->AutoWindow;
  int result = kWindowCancel;
  const std::string head(found->Kind);
  if (head == "出口報單特殊申報"_b5) {
    result = SpecialDeclarationWindow(line, request, kind);
  } else if (head == "電子保單文件"_b5) {
    std::vector<std::string> values{Global.SeaCargoSplitCode};
    // Lines of at most four bytes, such as a bare "INV", count as not filled in, so the document
    // numbers are proposed; an empty list counts too.
    const bool shortLines = std::all_of(lines.begin(), lines.end(),
                                        [](const std::string& item) { return Trim(item).size() <= 4; });
    if (shortLines) ProposalDocuments(lines);
    for (;;) {
      result = ShowWindow(request, lines, values);
      // The split code is stored before the result is looked at, so a change is kept even after
      // Cancel. Retry replaces the lines by a fresh proposal, edits included, and shows the window
      // again.
      if (!values.empty() && values[0] != Global.SeaCargoSplitCode) {
        Global.SeaCargoSplitCode = values[0];
        WriteSystemINI("System", "SeaCargoSplitCode", values[0]);
      }
      if (result != kWindowRetry) break;
      ProposalDocuments(lines);
    }
  } else {
    if (head == "紡拓會配額"_b5) {
      const std::string name = LocalizeWording("紡拓會配額"_b5);
      std::string numbers = kind.size() > name.size() + 1 ? Trim(kind.substr(name.size() + 1, 20)) : "";
      // Gives three numbers in any case, with -1 for a missing or unreadable one: "紡拓會配額 3.5"
      // gives 3, 5 and -1.
      for (int i = 0; i < 3; ++i) {
        const std::size_t dot = numbers.find('.');
        const std::string part = numbers.substr(0, dot);
        request.Numbers.push_back(part.empty() ? -1 : TextToIntDef(Trim(part), -1));
        numbers = dot == std::string::npos ? "" : numbers.substr(dot + 1);
      }
    }
    if (head == "製造商"_b5 || head == "NX101製造廠商"_b5) {
      std::string joined;
      for (const std::string& item : lines) joined += item;
      // Under 20 bytes in all, the lines are taken as not filled in and are replaced by text
      // composed from the entry table.
      if (Trim(joined).size() < 20) {
        Table entry("Entry", Global.WorkDataPath);
        entry.Open();
        lines = TextToLines(ComposeManufacturerText(entry, 0, true, false, true));
      }
    }
    std::vector<std::string> values;
    std::vector<std::string> none;
    result = request.PassesLines ? ShowWindow(request, lines, values) : ShowWindow(request, none, values);
  }
  // Yes switches AutoWindow off, so later requests come with ReturnShown false until it is set
  // again.
  if (result == kWindowYes && line.Editor) line.Editor->AutoWindow = false;
  return result == kWindowOk;
}

}  // namespace vyr
