// Reference-database lookups of the line-item editor: a body field's value
// is the key of a row in a reference table (firms, customers' goods, tariff
// codes, code tables), and the row's columns fill other fields of the body
// row. The local mode walks the table with a cursor, the shared mode asks
// the server with bound queries; both read the same definition.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/HookSet.h"
#include "editors/formula/LookupDefinition.h"
#include "platform/db/Variant.h"
#include "platform/system/DateTime.h"

namespace vyr {

class BodyEditor;
class BodyFormula;
class DataSet;
class Query;
class Table;

// What the search and add windows of a key that was not found are given and
// give back.
struct ReferencePickRequest {
  enum class Kind { Search, Add, Tariff } Mode = Kind::Search;
  std::string Database;  // alias, folder or "" for the main database
  std::string Table;
  std::string KeyField;
  std::string Key;       // in: the key typed; out: the key chosen
  std::string Customer;  // goods tables
  TDateTime Date = 0;    // tariffs: the import or declaration date
  // Tariffs, out: the StartDate ("yyyy/mm/dd") of the row the tariff
  // window chose; empty when the window names no row.
  std::string StartDate;
};

struct BodyLookupHooks {
  // Shows the window of the request; true when a row was chosen. Not
  // installed: nothing is chosen.
  std::function<bool(ReferencePickRequest&)> PickReference;
};
template <>
HookSet<BodyLookupHooks>& HooksOf<BodyLookupHooks>();
const BodyLookupHooks& InstalledBodyLookupHooks();

// The lookup state of one editor: its open reference tables, the answers
// that silence repeated warnings and the preferential-tariff choices.
class RefLookupSession {
 public:
  static constexpr int kMostSlots = 10;

  explicit RefLookupSession(BodyEditor& editor);
  ~RefLookupSession();
  RefLookupSession(const RefLookupSession&) = delete;
  RefLookupSession& operator=(const RefLookupSession&) = delete;

  // The lookup of the field's value into the current row. True when the
  // row was filled, the field has no lookup or nothing could be looked up;
  // false when the key was not found (the windows of a missing key open only
  // with allowDialog).
  bool LookupRefDB(const std::string& fieldName, bool overwrite, bool allowDialog = true);

  // The open slot of the definition's table (reused when the same table was
  // opened before with the same access), or -1 with the reason shown. A
  // failing open gives its slot back. With IsZVNTaiwan a writable open of
  // GOODS_FELMAR answers kGoodsQuerySlot instead (see OpenGoodsQuery).
  int OpenRefTable(const BodyLookupDefinition& definition, bool readOnly);
  int SlotCount() const { return static_cast<int>(slots_.size()); }
  // The writable rows of a slot opened with readOnly false (a cursor, or
  // the live query of kGoodsQuerySlot); null otherwise.
  DataSet* SlotRows(int slot);
  void ReleaseSlots();

  // The customer-goods query: a live query of the header customer's rows of
  // GOODS_FELMAR whose item code begins with the first five bytes of
  // CurrentItemCode, kept apart from the ten slots. It is run afresh on
  // every open and lives until ReleaseGoodsQuery.
  static constexpr int kGoodsQuerySlot = 99;
  void ReleaseGoodsQuery();
  // The item code the write-back works on (with IsZVNTaiwan); while empty
  // the goods query keeps every item code.
  std::string CurrentItemCode;
  // The table of an open slot as the database spells it, and its database
  // (alias, folder or "" for the main one).
  const std::string& SlotTableName(int slot) const;
  const std::string& SlotDatabase(int slot) const;
  // The slot's row whose columns hold the values, read again (a row added
  // meanwhile is found); a text is bound as its column's kind. Null when
  // there is no such row or the table cannot be read.
  DataSet* QueryRefByKeys(int slot, const std::vector<std::pair<std::string, Variant>>& keys);

  // Copies the found row's pairs into the current row (see the .cpp).
  bool ApplyReferenceRecord(DataSet& record, const BodyLookupDefinition& definition,
                            const std::string& fieldName, bool overwrite);
  // The duty rate of the found tariff row for the tariff column ("1"
  // special, "2" second column, "3" normal, "0" after a preference): a plain
  // number for the quantity side, a percentage with "%" for the price side,
  // empty when the other side applies or no rate is given.
  std::string ComputeDutyRate(DataSet& tariff, const std::string& column, bool priceSide);

  // The formula engine that reruns the row's formulas after a lookup (FI31)
  // and the header values; null: no rerun.
  BodyFormula* Formula = nullptr;
  bool LookupsEnabled = true;
  // The data file's kind ("I" import), its import and declaration dates and
  // declaration kind (EY27), taken from the formula engine's parameters
  // when one is attached.
  std::string IEType;
  TDateTime ImportDate = 0, DeclarationDate = 0;
  std::string DeclarationKind;
  // The tariff hint collected by the last lookup, and whether it shows;
  // each lookup that decides it counts HintRuns up, so that the editor's
  // notice panel follows the last one.
  std::string HintText;
  bool HintVisible = false;
  int HintRuns = 0;
  // The Mode of the tariff found last; later checks read it.
  std::string CurrentTariffMode;
  // An import's tariff row found by a lookup: its Mode is kept and may ask
  // for inspection mode 8 (switch FM48).
  void TakeTariffMode(const std::string& code, const std::string& mode);
  // Preference answers for the rest of the editor's life.
  bool AnsweredForAll = false;
  bool AllUsePreference = false;

  // Emptied by the sum pass: the once-only warning memory (the validity
  // warning is due again), and at its end the codes already reported.
  void ResetWarnings();
  void ForgetReportedCodes();
  // The data file's kind and dates from the attached formula engine.
  void TakeParameters();
  // The customer of the header (role EY93), the key the goods records are
  // found and written back under.
  std::string Customer() const;

 private:
  struct Slot;
  Slot* SlotAt(int slot) const;
  int OpenGoodsQuery(const std::string& text, const std::string& database, const std::string& table);
  DataSet* FindRow(Slot& slot, const std::vector<std::string>& columns,
                   const std::vector<std::string>& values, bool& failed);
  DataSet* FindTariff(Slot& slot, const std::string& code, bool& exists);
  DataSet* FindByKey(Slot& slot, const std::string& column, const std::string& key);
  bool WarnCCCodeOutOfValidity(const std::string& code);
  void ApplyCountryPreference(DataSet& tariff, bool priceSide, std::string& column, double& rate,
                              bool& rateSet);
  void SetBusinessTax(const std::string& code);
  std::string RoleField(const char* code) const;
  TDateTime ReferenceDate() const;
  DataSet* FindBound(Slot& slot, const std::vector<std::string>& names, const std::vector<Variant>& bound,
                     bool& failed);

  BodyEditor& editor_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::unique_ptr<Slot> goodsQuery_;
  std::string ptMark_;
  bool validityNoToAll_ = false;
  std::string warnedOutsideDates_, warnedPtWithout_;
  std::string lowCountries_;
  bool lowCountriesLoaded_ = false;
  std::string businessCode_, businessMark_;
  std::vector<std::string> businessPrefixes_;
  bool businessPrefixesRead_ = false;
};

// A looked-up value combined with the text already in the field by the
// definition's mode (TakeLookupMatchMode).
std::string CombineLookupValue(int mode, const std::string& value, const std::string& current);

// The session of the editor (made on first use).
RefLookupSession& LookupSessionOf(BodyEditor& editor);

// Installs the editor's lookup and its write-back into the line-item
// editor's tool hooks and
// the formula engine's forced lookup (operation 55).
void InstallBodyLookupHooks();
void AttachFormulaLookups(BodyFormula& formula);

}  // namespace vyr
