// A set of hooks that several subsystems fill: each member is installed on
// its own, so a subsystem that installs one hook never resets the hooks
// another subsystem installed.
#pragma once

#include <type_traits>
#include <utility>

namespace vyr {

template <class Set>
class HookSet {
 public:
  explicit HookSet(Set defaults = {}) : defaults_(defaults), installed_(std::move(defaults)) {}

  const Set& Installed() const { return installed_; }

  // Installs one member; the others stay as they are. An empty hook puts
  // that member's default back.
  template <class Hook>
  void Install(Hook Set::*member, std::type_identity_t<Hook> hook) {
    installed_.*member = hook ? std::move(hook) : defaults_.*member;
  }

 private:
  Set defaults_;
  Set installed_;
};

// The one set of each kind; each set's own file defines its specialisation.
template <class Set>
HookSet<Set>& HooksOf();

// Installs one hook of a set: InstallHook(&DataFileHooks::WriteDBDFile, fake).
template <class Set, class Hook>
void InstallHook(Hook Set::*member, std::type_identity_t<Hook> hook) {
  HooksOf<Set>().Install(member, std::move(hook));
}

}  // namespace vyr
