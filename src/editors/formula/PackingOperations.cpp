// Packing-list operations over the rows of body type P.
#include "editors/formula/PackingOperations.h"

#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/declaration/CartonRanges.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/BodyFormula.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The choices of the per-carton dialog, kept while the program runs.
PerCartonQuantityDialog& RememberedPerCartonChoices() {
  // There is one instance for the whole program, handed out by reference, so changes made by one
  // operation are seen by the next.
  static PerCartonQuantityDialog choices;
  return choices;
}

bool IsPackingBody(BodyFormula& f) { return f.Editor().CurBodyType() == "P"; }

std::string PlainNumber(double value) { return FloatToPlainText(value); }

// The row below the item row takes the item's total: a new row when the
// item row is the last, or when the next row starts an item of its own.
void WriteTotalBelow(BodyFormula& f, const std::string& target, double value, const std::string& unit,
                     int operation, bool lastCartonApart = false) {
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  // The text is formatted before the cursor moves. It also takes part in the test for the next
  // item below.
  const std::string text = editor.FormatFieldText(PlainNumber(value) + unit, target);
  const int itemRow = body.RecNo();
  if (itemRow >= body.RecordCount()) {
    body.Append();
  } else {
    body.Next();
    // These three texts are read from the row below, to tell an existing total row from the start
    // of something else.
    const std::string mark = Trim(editor.GetFieldText(editor.RowMarkField()));
    const std::string cartons = Trim(editor.GetFieldText(f.RoleField("PK01")));
    const std::string quantity = Trim(editor.GetFieldText(f.RoleField("PK03")));
    // With multi-row cartons an item's carton numbers continue over its
    // rows: only a row mark starts the next item.
    const bool itemStart = !mark.empty() || (!f.Params.MultiRowCartons && !cartons.empty()) ||
                           (operation != 11 && !text.empty() && quantity.find('@') != std::string::npos) ||
                           (!quantity.empty() && quantity[0] == '@') ||
                           (lastCartonApart && !quantity.empty());
    // A new item must not be overwritten, so a row is put in before it; otherwise the row below is
    // taken as the old total row and its value replaced.
    if (itemStart) {
      // The block positions are adjusted for the new row before it exists, using the position it
      // will take.
      editor.ShiftBlockOnInsert(itemRow + 1);
      body.Insert();
    } else {
      body.Edit();
    }
  }
  body.FieldByName(target).SetAsString(text);
  body.Post();
  // The value was set on the data set directly, so the editor is told of it separately.
  editor.RememberFieldValue(target, text);
  // Callers go on working on the item row and rely on the cursor being there.
  body.SetRecNo(itemRow);
}

void PostCartonRow(DataSet& body) {
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
}

bool LastCartonRowIsBlank(DataSet& body) {
  for (int i = 0; i < body.FieldCount(); ++i)
    if (!Trim(body.Fields(i).AsString()).empty()) return false;
  return true;
}

// The last carton as an item of its own, put before the next item (or at
// the end): a copy of the item with its rows, or of the item row alone with
// the abbreviated description, holding the last carton number and the
// remainder.
void AddLastCartonRow(BodyFormula& f, int itemRow, const std::string& cartonText, double remainder,
                      const PerCartonQuantityDialog& choices) {
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  int place = 0;
  // Rows without a mark belong to the item above them, so the first marked row below ends the
  // item.
  for (int row = itemRow + 1; row <= body.RecordCount() && place == 0; ++row) {
    body.SetRecNo(row);
    if (!Trim(editor.GetFieldText(editor.RowMarkField())).empty()) place = row;
  }
  // At the end there is no next item to insert before. A blank row is appended to serve as that
  // place, and it is removed again below if it stayed blank.
  const bool atEnd = place == 0;
  if (atEnd) {
    body.Append();
    body.Post();
    place = body.RecordCount();
  }
  body.SetRecNo(place);
  editor.AddTailCartonRow(choices.AbbreviatedNote, choices.NoteText);
  // The cursor is set again after the copy, so that the two writes go to the new row wherever the
  // copying left it.
  body.SetRecNo(place);
  editor.SetFieldText(f.RoleField("PK01"), cartonText);
  editor.SetFieldText(f.RoleField("PK03"), PlainNumber(remainder));
  PostCartonRow(body);
  // The copied total row of the item holds nothing for the last carton.
  if (!choices.AbbreviatedNote && place < body.RecordCount()) {
    body.SetRecNo(place + 1);
    editor.SetFieldText(f.RoleField("PK03"), "");
    PostCartonRow(body);
    // The row is removed only if nothing else stands in it; a copied row with other text stays,
    // without its quantity.
    if (LastCartonRowIsBlank(body)) body.Delete();
  }
  if (atEnd && body.RecordCount() > 0) {
    body.Last();
    if (LastCartonRowIsBlank(body)) body.Delete();
  }
  body.SetRecNo(itemRow);
}

// A number as the field shows it, read back.
double AsFieldShows(BodyFormula& f, const std::string& field, double value) {
  // Formatting and reading back gives the value the field will really show. If the field shows two
  // decimals, 3.333 becomes 3.33, and remainders computed from it agree with what is on the form.
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(f.Editor().FormatFieldText(PlainNumber(value), field), prefix, number, unit, true);
  return number;
}

// The per-carton share of a total over an item whose quantity is given per
// carton. When a mixed last carton ("9999") follows the item's total row,
// the total is shared by quantity: the full cartons get their share and the
// last carton the rest.
double ShareOverCartons(BodyFormula& f, const std::string& target, double total, int n,
                        const std::string& unit) {
  // Take 10 cartons of 12 with a total row of 120, a mixed carton of 30 and a total weight of 300.
  // The quantity is 150, so each full carton gets 300 / 150 * 12 = 24, the ten together 240, and
  // the mixed carton the remaining 60. Without a mixed carton two rows below, the total is simply
  // divided by the cartons.
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
  const int itemRow = body.RecNo();
  const std::string quantity = f.RoleField("PK03");
  double share = total / n;
  if (itemRow + 2 <= body.RecordCount()) {
    const double perCarton = f.FieldNumber(quantity);
    body.SetRecNo(itemRow + 1);
    double q = f.FieldNumber(quantity);
    body.SetRecNo(itemRow + 2);
    if (Trim(editor.GetFieldText(f.RoleField("PK01"))) == "9999") {
      q += f.FieldNumber(quantity);
      if (q > 0) {
        // The share is rounded as shown before the rest is computed, so the last carton absorbs
        // the rounding and the sum stays the given total.
        share = AsFieldShows(f, target, total / q * perCarton);
        const double full = AsFieldShows(f, target, share * n);
        editor.SetFieldText(target, editor.FormatFieldText(PlainNumber(total - full) + unit, target));
        body.Post();
      }
    }
  }
  // The rows below were visited for reading and writing; the caller writes the share into the item
  // row.
  body.SetRecNo(itemRow);
  return share;
}

// On a pallet row (PK28 neither empty nor "#", and with zeroIsNoPallet not
// "0") the target holds no per-carton value: its first "@" becomes a blank,
// stored as it stands, and the operation ends there (true).
bool UnmarkPalletRow(BodyFormula& f, const std::string& target, bool zeroIsNoPallet) {
  // Callers must stop when this gives true, even if the target held no "@" and nothing was
  // changed.
  const std::string pallet = f.RoleField("PK28");
  if (pallet == "F0") return false;
  BodyEditor& editor = f.Editor();
  const std::string value = Trim(editor.GetFieldText(pallet));
  if (value.empty() || value == "#" || (zeroIsNoPallet && value == "0")) return false;
  const std::string text = editor.GetFieldText(target);
  const std::size_t at = text.find('@');
  if (at != std::string::npos) editor.SetFieldText(target, std::string(text).replace(at, 1, " "));
  return true;
}

}  // namespace

void ForgetPerCartonChoices() { RememberedPerCartonChoices() = PerCartonQuantityDialog{}; }

// From then on a remainder goes into a mixed carton numbered "9999" instead of a last carton of
// its own, until the dialog or a reset changes the choice.
void AllowMixedLastCartons() { RememberedPerCartonChoices().LastCartonNotMixed = false; }

// The two decimals are pieces, not hundredths: 2.06 means 2 dozen and 6 pieces. Times 3 cartons
// that is 6 dozen and 18 pieces, carried over to 7.06.
double MultiplyDozenQuantity(double perCarton, int cartons) {
  const double dozens = std::floor(perCarton);
  // Rounding is needed because the difference of two floating-point values may fall just below the
  // whole number of pieces, and a plain cast would lose one.
  const auto pieces = static_cast<long long>(std::llround((perCarton - dozens) * 100)) * cartons;
  return dozens * cartons + static_cast<double>(pieces / 12) + static_cast<double>(pieces % 12) / 100;
}

// "30x20*10" gives 6000. Fewer than three factors, or one piece that is no number, give 0, which
// the volume operation takes as nothing to write.
double DimensionProduct(const std::string& text) {
  std::string t = Big5UpperCase(text);
  for (char& c : t)
    if (c == '*') c = 'X';
  double product = 1;
  int parts = 0;
  std::size_t start = 0;
  while (start <= t.size()) {
    const std::size_t end = t.find('X', start);
    double value = 0;
    const std::string piece = Trim(t.substr(start, end == std::string::npos ? end : end - start));
    if (!TryTextToFloat(piece, value)) return 0;
    product *= value;
    ++parts;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts >= 3 ? product : 0;
}

// The result is the carton number by which a row's values are multiplied. 0 can mean that the row
// holds an item's total and must not be multiplied again. The cursor ends on the row it started
// from.
int CountItemCartons(BodyFormula& f) {
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  const std::string mark = Trim(editor.GetFieldText(editor.RowMarkField()));
  // Rows with these marks count as one carton, so their values are taken as they stand.
  if (mark == "T" || mark == "B" || mark == "S") return 1;
  int first = 0, last = 0;
  std::string prefix, suffix;
  const std::string cartonField = f.RoleField("PK01");
  const int row = body.RecNo();
  int n = 0;
  if (f.Params.MultiRowCartons) {
    // The item's carton numbers continue over its rows: from the item's
    // first row (the nearest row with an item number) to the next one.
    if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
    int start = row;
    // The search stops at row 1 without testing it, so rows above the first numbered item are
    // counted from the top.
    for (; start > 1; --start) {
      body.SetRecNo(start);
      if (!Trim(editor.GetFieldText(editor.RowMarkField())).empty()) break;
    }
    std::string cartons;
    for (int r = start; r <= body.RecordCount(); ++r) {
      body.SetRecNo(r);
      if (r > start && !Trim(editor.GetFieldText(editor.RowMarkField())).empty()) break;
      const std::string text = Trim(editor.GetFieldText(cartonField));
      // The pieces are joined with commas and parsed together, so the count covers the whole item
      // and not the current row.
      if (!text.empty()) cartons += (cartons.empty() ? "" : ",") + text;
    }
    body.SetRecNo(row);
    n = ParseCartonRange(cartons, first, last, prefix, suffix);
  } else {
    n = ParseCartonRange(editor.GetFieldText(cartonField), first, last, prefix, suffix);
  }
  if (f.PackingRecompute) {
    // The recompute walks down the rows: a row without carton numbers takes
    // the count of the row that had them, except the row right below a
    // multi-carton item, which holds that item's total.
    auto& remembered = f.RememberedCartons;
    // A row with its own numbers starts afresh: its count and position replace what was
    // remembered.
    if (n > 0) {
      remembered = {n, row};
      return n;
    }
    // Say row 4 has 5 cartons. Row 5 without "@" gives 0 as its total row, and the remembered row
    // stays 4. Row 6 is no longer directly below, so it gives 5 and becomes the remembered row,
    // which makes row 7 its total row.
    if (editor.GetFieldText(f.RoleField("PK03")).find('@') == std::string::npos &&
        row == remembered.Row + 1 && remembered.Count > 1)
      return 0;
    remembered.Row = row;
    return remembered.Count;
  }
  if (n > 0 || row <= 1) return n;
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
  body.SetRecNo(row - 1);
  // An "@" in the quantity above means the current row is that item's total, and the count stays
  // 0. Otherwise the row shares the cartons of the nearest row above that has numbers.
  if (editor.GetFieldText(f.RoleField("PK03")).find('@') == std::string::npos) {
    for (int above = row - 1; above >= 1 && n == 0; --above) {
      body.SetRecNo(above);
      n = ParseCartonRange(editor.GetFieldText(cartonField), first, last, prefix, suffix);
    }
  }
  body.SetRecNo(row);
  return n;
}

// Operation 10 takes its field from the first argument; 11 to 15 pick theirs by position from the
// table, so other numbers must not be passed. The prefix says what the value is: none or "@" per
// carton, "!" a total to be divided. The item row ends up with the "@" value and the row below
// with the total.
void PackingPerCarton(BodyFormula& f, int operation) {
  if (!IsPackingBody(f)) return;
  static const char* const kTargets[] = {"", "PK03", "PK04", "PK05", "PK06", "PK07"};
  const std::string target = operation == 10 ? (f.Args.Given(0) ? "F" + f.Args.Text[0] : std::string("F0"))
                                             : f.RoleField(kTargets[operation - 10]);
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  if (target == "F0" || body.FindField(target) == nullptr) return;
  if (operation >= 12 && UnmarkPalletRow(f, target, true)) return;
  // The text is kept as typed, because the branch for a single carton removes the mark from it
  // instead of building it anew.
  const std::string original = editor.GetFieldText(target);
  std::string prefix, unit;
  double v = f.FieldNumber(target, &unit, &prefix);
  // The "!" is taken off so that the later prefix tests see what is left, while the flag remembers
  // it.
  const bool total = !prefix.empty() && prefix[0] == '!';
  if (total) prefix.erase(0, 1);
  const int itemRow = body.RecNo();
  // With multi-row cartons a row without item number below a per-carton
  // value is that item's total row: nothing to multiply there.
  if (f.Params.MultiRowCartons && itemRow > 1 &&
      !IsItemNumberMark(Trim(editor.GetFieldText(editor.RowMarkField())))) {
    if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
    body.SetRecNo(itemRow - 1);
    std::string abovePrefix;
    f.FieldNumber(target, nullptr, &abovePrefix);
    body.SetRecNo(itemRow);
    // A value of 0 makes the test below end the operation, so a total is not multiplied a second
    // time.
    if (abovePrefix == "@") v = 0;
  }
  // A "#" value is the total of the item and is not to be multiplied.
  if (v <= 0 || (!prefix.empty() && prefix != "@")) return;

  int n = CountItemCartons(f);
  if (n > 0 && !f.Params.MultiRowCartons) editor.MarkNoteRow(f.RoleField("PK01"));
  // With a single carton, per-carton value and total are the same, so the mark is dropped and no
  // total row is written.
  if (n <= 1) {
    std::string text = original;
    const std::size_t mark = text.find_first_of("@!");
    if (mark != std::string::npos) text[mark] = ' ';
    f.WriteFormatted(target, Trim(text));
    // An "@" left from a former carton range had a total in the row below. It is emptied unless
    // that row is an item of its own.
    if (prefix == "@" && itemRow < body.RecordCount()) {
      body.Next();
      if (!IsItemNumberMark(Trim(editor.GetFieldText(editor.RowMarkField()))))
        editor.SetFieldText(target, "");
      body.SetRecNo(itemRow);
    }
    return;
  }

  double remainder = 0;
  std::string lastCarton = "9999";
  if (total && operation == 11) {
    const double t = v;
    PerCartonQuantityDialog& choices = RememberedPerCartonChoices();
    double wanted = t;
    bool perCartonGiven = false;
    // In mode 9 the dialog is passed over and the remembered choices are applied to the full
    // total.
    if (choices.Mode != 9) {
      PerCartonQuantityDialog dialog = choices;
      dialog.Total = t;
      dialog.TotalText = PlainNumber(t) + unit;
      dialog.CartonText = std::to_string(n) + "箱"_b5;
      dialog.WholePerCarton = std::floor(t / n);
      dialog.Subtotal = t;
      if (ShowPerCartonQuantityDialog(dialog) == kDialogOK) {
        perCartonGiven = dialog.Mode == 2;
        // A given quantity per carton sets the amount to distribute; otherwise it is the dialog's
        // subtotal. After a cancel the total and the earlier choices still apply.
        wanted = perCartonGiven ? dialog.PerCarton * n : dialog.Subtotal;
        choices = dialog;
      }
    }
    double p = 0;
    // For 100 pieces in cartons 1-6, whole quantities and no quantity given, the full cartons get
    // floor(16.67) + 1 = 17. Five of them hold 85 and carton 6 gets the remaining 15. If the last
    // carton may be mixed, six cartons get 16 and the remaining 4 go to carton "9999".
    if (choices.LastCartonNotMixed) {
      if (perCartonGiven)
        p = choices.WholeQuantities ? std::floor(wanted / n) : wanted / n;
      else
        p = choices.WholeQuantities ? std::floor(wanted / n) + 1 : wanted / n;
      // The per-carton quantity as the quantity field shows it: the last
      // carton takes what its decimals leave over.
      p = AsFieldShows(f, f.RoleField("PK03"), p);
      // The comparison allows for floating-point error, so an even division does not split off a
      // last carton.
      if (std::fabs(p * n - t) > 1e-10) {
        remainder = t - p * (n - 1);
        int first = 0, last = 0;
        std::string cartonPrefix, cartonSuffix;
        const std::string cartonField = f.RoleField("PK01");
        ParseCartonRange(editor.GetFieldText(cartonField), first, last, cartonPrefix, cartonSuffix);
        // The item keeps the numbers up to the last but one. The last number is saved with its
        // prefix and suffix for the row added at the end.
        editor.SetFieldText(cartonField, cartonPrefix + std::to_string(first) + cartonSuffix + "-" +
                                             cartonPrefix + std::to_string(last - 1) + cartonSuffix);
        lastCarton = cartonPrefix + std::to_string(last) + cartonSuffix;
        // From here on the count means full cartons, so the total row leaves out the last one.
        --n;
      }
    } else {
      p = choices.WholeQuantities ? std::floor(wanted / n) : wanted / n;
      remainder = t - p * n;
    }
    v = p;
  } else if (total) {
    std::string quantityPrefix;
    f.FieldNumber(f.RoleField("PK03"), nullptr, &quantityPrefix);
    // The quantity's own mark tells how to divide: "#" splits the value evenly over the cartons,
    // "@" goes through the sharing that knows a mixed last carton.
    if (quantityPrefix == "#") v /= n;
    if (quantityPrefix == "@") v = ShareOverCartons(f, target, v, n, unit);
  }
  // Tiny and negative remainders are no reason to add a carton.
  if (remainder < 1e-10) remainder = 0;
  // A value that already carried "@" stays as typed; just its total is renewed.
  if (prefix.empty() || total) f.WriteFormatted(target, "@" + PlainNumber(v) + unit);
  const double sum = IsDozenUnit(unit) ? MultiplyDozenQuantity(v, n) : v * n;
  WriteTotalBelow(f, target, sum, unit, operation, lastCarton != "9999");
  // The last carton comes after the total has been written, because the item is copied with its
  // rows and the total row is expected among them.
  if (total && remainder > 0)
    AddLastCartonRow(f, itemRow, lastCarton, remainder, RememberedPerCartonChoices());
}

// Each carton changes the net weight by a fixed parameter, taken off for operation 16 and added
// otherwise. With "@10", a parameter of 0.5 to add and 4 cartons, the row gets "@10.5" and the row
// below 42. The total "#40" becomes "#42" in one step.
void PackingWeightsFromNet(BodyFormula& f, int operation) {
  if (!IsPackingBody(f)) return;
  const double parameter = operation == 16 ? f.Params.NetNetParameter : f.Params.GrossParameter;
  if (parameter == 0) return;
  const std::string target = f.RoleField(operation == 16 ? "PK05" : "PK06");
  if (target == "F0" || UnmarkPalletRow(f, target, false)) return;
  std::string prefix, unit;
  const double w = f.FieldNumber(f.RoleField("PK04"), &unit, &prefix);
  if (w <= 0 || (!prefix.empty() && prefix != "@" && prefix != "#")) return;
  // This call must come before the remembered count is read below, since in the recompute it
  // updates that count.
  const int n = CountItemCartons(f);
  // A net total takes the carton count last remembered: on an item's total
  // row in the recompute that is still the item's cartons, where the count
  // returned for that row is 0. A row with its own carton numbers uses them.
  int first = 0, last = 0;
  std::string cartonPrefix, cartonSuffix;
  const bool ownCartons = ParseCartonRange(f.Editor().GetFieldText(f.RoleField("PK01")), first, last,
                                           cartonPrefix, cartonSuffix) > 0;
  // A value marked "@" is for one carton and takes the parameter once.
  const double k = prefix == "@" ? 1 : ownCartons && !f.PackingRecompute ? n : f.RememberedCartons.Count;
  const double value = operation == 16 ? w - k * parameter : w + k * parameter;
  const std::string lead = prefix == "#" ? "#" : n > 1 ? "@" : "";
  f.WriteFormatted(target, lead + PlainNumber(value) + unit);
  if (n > 1 && prefix != "#") WriteTotalBelow(f, target, n * value, unit, operation);
}

// The operation number less 22 picks source and target together, so 22 to 25 are the valid values.
// The source row keeps its text; the product goes into a subtotal field of the same row.
void PackingSubtotal(BodyFormula& f, int operation) {
  if (!IsPackingBody(f)) return;
  static const char* const kSources[] = {"PK03", "PK04", "PK06", "PK07"};
  static const char* const kTargets[] = {"PK09", "PK10", "PK11", "PK12"};
  const std::string source = f.RoleField(kSources[operation - 22]);
  const std::string target = f.RoleField(kTargets[operation - 22]);
  if (target == "F0") return;
  if (operation >= 23 && UnmarkPalletRow(f, target, false)) return;
  std::string prefix, unit;
  const double value = f.FieldNumber(source, &unit, &prefix);
  if (value <= 0) return;
  // A "#" value is already the total of the item and is copied with its unit, not multiplied.
  if (prefix == "#") {
    f.WriteFormatted(target, PlainNumber(value) + unit);
    return;
  }
  if (!prefix.empty() && prefix != "@") return;
  f.Editor().MarkNoteRow(f.RoleField("PK01"));
  const int n = CountItemCartons(f);
  // On an item's total row the count is 0, and the subtotal field is left as it is.
  if (n <= 0) return;
  f.WriteFormatted(target,
                   PlainNumber(IsDozenUnit(unit) ? MultiplyDozenQuantity(value, n) : value * n) + unit);
}

void PackingVolume(BodyFormula& f) {
  if (!IsPackingBody(f) || !f.Params.Operation18On) return;
  // A divisor of 0 in the argument counts as not given. The setting in the parameters, when not 0,
  // overrides both the argument and the default.
  double divisor = f.Args.Given(0) && f.Args.Number[0] != 0 ? f.Args.Number[0] : 100000;
  if (f.Params.VolumeDivisor != 0) divisor = f.Params.VolumeDivisor;
  const std::string target =
      f.Args.FieldOr(1, 0) > 0 ? "F" + std::to_string(f.Args.FieldOr(1, 0)) : f.RoleField("PK07");
  const std::string source =
      f.Args.FieldOr(2, 0) > 0 ? "F" + std::to_string(f.Args.FieldOr(2, 0)) : f.RoleField("PK27");
  if (target == "F0" || UnmarkPalletRow(f, target, false)) return;
  const double product = DimensionProduct(f.Editor().GetFieldText(source));
  // "50x40x30" with the default divisor gives 60000 / 100000 = 0.6. Dimensions that cannot be read
  // leave the target unchanged.
  if (product > 0 && divisor > 0) f.WriteFormatted(target, PlainNumber(product / divisor));
}

// The sizes stand in neighbouring fields from PK18 to PK19, and their sum is the quantity of one
// carton. For 12 pairs in 3 cartons the quantity becomes "@12" with 36 in the row below, or "#36"
// where the field is subtotalled or already marked "#".
void PackingShoeSizes(BodyFormula& f) {
  if (!IsPackingBody(f)) return;
  const int a = RoleFieldNumber(f.RoleField("PK18"));
  const int b = RoleFieldNumber(f.RoleField("PK19"));
  const std::string quantity = f.RoleField("PK03");
  if (a <= 0 || b < a || quantity == "F0") return;
  double s = 0;
  // A negative size counts as 0, so it cannot reduce the sum of the others.
  for (int n = a; n <= b; ++n) s += std::max(0.0, f.FieldNumber("F" + std::to_string(n)));
  if (s <= 0) return;
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  const int n = CountItemCartons(f);
  std::string prefix, unit;
  // Unit and prefix are read before the field is overwritten: the unit is carried over, and the
  // old prefix says whether a total row may be left below.
  f.FieldNumber(quantity, &unit, &prefix);
  if (editor.LoadFieldAttributes(quantity).SubTotal || prefix == "#") {
    f.WriteFormatted(quantity, "#" + PlainNumber(n * s) + unit);
  } else if (n > 1) {
    f.WriteFormatted(quantity, "@" + PlainNumber(s) + unit);
    if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
    WriteTotalBelow(f, quantity, n * s, unit, 11);
  } else {
    f.WriteFormatted(quantity, PlainNumber(s) + unit);
    const int row = body.RecNo();
    // The item formerly had several cartons, so the row below still holds their total, which no
    // longer applies.
    if (prefix == "@" && row < body.RecordCount()) {
      if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
      body.Next();
      editor.SetFieldText(quantity, "");
      body.SetRecNo(row);
    }
  }
}

// The count comes from this row's own carton text, without looking at the rows above as
// CountItemCartons does.
void PackingCartonSubtotal(BodyFormula& f) {
  if (!IsPackingBody(f)) return;
  BodyEditor& editor = f.Editor();
  const std::string cartons = editor.GetFieldText(f.RoleField("PK01"));
  int first = 0, last = 0;
  std::string prefix, suffix;
  const int c = ParseCartonRange(cartons, first, last, prefix, suffix);
  const std::string target =
      f.Args.FieldOr(0, 0) > 0 ? "F" + std::to_string(f.Args.FieldOr(0, 0)) : f.RoleField("PK08");
  if (target == "F0") return;
  std::string value = c >= 1 ? std::to_string(c) : std::string();
  // A second argument of 2 leaves the field empty for carton texts that begin with "#"; another
  // value leaves it empty when there is just one carton. Without it a single carton shows as "1".
  if (f.Args.Given(1)) {
    if (f.Args.Number[1] == 2) {
      if (Trim(cartons).rfind('#', 0) == 0) value.clear();
    } else if (c == 1) {
      value.clear();
    }
  }
  // The old subtotal is cleared rather than kept, so a row that lost its carton numbers shows
  // none.
  if (value.empty())
    editor.SetFieldText(target, "");
  else
    f.WriteFormatted(target, value);
}

}  // namespace vyr
