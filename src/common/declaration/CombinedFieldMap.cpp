#include "common/declaration/CombinedFieldMap.h"

#include <array>

#include "common/Global.h"

namespace vyr {

namespace {

struct BodyRole {
  int Index;
  const char* ExportHalf;
};

constexpr std::array<BodyRole, 6> kBodyRoles{{
    {2, "F126"},   // invoice unit price
    {4, "F129"},   // invoice total in foreign currency
    {5, "F128"},   // declared FOB value in foreign currency
    {26, "F127"},  // statistical method
    {28, "F125"},  // declared FOB value in NT dollars
    {32, "F129"},
}};

struct HeaderRole {
  bool Ez;  // EZ family, else EY
  int Index;
  std::int32_t ExportHalf;
};

constexpr std::array<HeaderRole, 18> kHeaderRoles{{
    {false, 0, 16246},   // currency
    {false, 1, 16248},   // exchange rate
    {false, 2, 16252},   // freight
    {false, 3, 16250},   // insurance
    {false, 8, 16242},   // total for the amount in words
    {false, 9, 16294},   // invoice FOB in foreign currency
    {false, 10, 16244},  // invoice FOB in NT dollars
    {false, 24, 16260},  // price term
    {false, 25, 16254},  // additions
    {false, 26, 16256},  // deductions
    {false, 31, 16292},  // export check total
    {false, 41, 16258},  // storage place code
    {false, 48, 16242},  // declared total in foreign currency
    {false, 85, 16272},  // seller's country
    {false, 88, 16262},  // MAWB
    {false, 89, 16264},  // HAWB
    {false, 94, 16232},  // voyage or flight
    {true, 55, 16268},   // foreign firm name
}};

int& HeaderRoleOf(RoleFieldNumbers& roles, const HeaderRole& role) {
  return role.Ez ? roles.EZ[static_cast<std::size_t>(role.Index)]
                 : roles.EY[static_cast<std::size_t>(role.Index)];
}

// The master form's own values of the switched roles, kept while the export
// half is in use.
struct SavedRoles {
  std::array<std::string, kBodyRoles.size()> Body;
  std::array<int, kHeaderRoles.size()> Header{};
};

SavedRoles& Saved() {
  static SavedRoles saved;
  return saved;
}

}  // namespace

bool IsCombinedIEDeclType(const std::string& declType) { return declType == "TA"; }

DeclarationValueFieldNumbers& DeclarationValueFields() {
  static DeclarationValueFieldNumbers fields;
  return fields;
}

void UseExportHalfFieldMap() {
  RoleFieldNumbers& roles = Global.Roles;
  if (roles.FieldMapMode != "E") {
    for (std::size_t i = 0; i < kBodyRoles.size(); ++i)
      Saved().Body[i] = roles.IV[static_cast<std::size_t>(kBodyRoles[i].Index)];
    for (std::size_t i = 0; i < kHeaderRoles.size(); ++i)
      Saved().Header[i] = HeaderRoleOf(roles, kHeaderRoles[i]);
  }
  for (const BodyRole& role : kBodyRoles) roles.IV[static_cast<std::size_t>(role.Index)] = role.ExportHalf;
  for (const HeaderRole& role : kHeaderRoles) HeaderRoleOf(roles, role) = role.ExportHalf;
  DeclarationValueFields() = {16242, 10296, 10298, 16288, 16290, 16284};
  roles.FieldMapMode = "E";
}

void UseMainFieldMap() {
  RoleFieldNumbers& roles = Global.Roles;
  if (roles.FieldMapMode == "E") {
    for (std::size_t i = 0; i < kBodyRoles.size(); ++i)
      roles.IV[static_cast<std::size_t>(kBodyRoles[i].Index)] = Saved().Body[i];
    for (std::size_t i = 0; i < kHeaderRoles.size(); ++i)
      HeaderRoleOf(roles, kHeaderRoles[i]) = Saved().Header[i];
  }
  DeclarationValueFields() = DeclarationValueFieldNumbers{};
  roles.FieldMapMode = "O";
}

void MainWindowFieldMapNotice(const std::string&, const std::string&, const std::string&,
                              const std::string&) {}

}  // namespace vyr
