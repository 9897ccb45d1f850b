// Hooks a test installs one member at a time; each one's default comes back
// when the object goes, so no test leaves a hook behind.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/HookSet.h"
#include "common/datafile/DataFileHooks.h"

namespace vyr::test {

class ScopedHooks {
 public:
  ScopedHooks() = default;
  ScopedHooks(const ScopedHooks&) = delete;
  ScopedHooks& operator=(const ScopedHooks&) = delete;
  ~ScopedHooks() { Reset(); }

  template <class Set, class Hook>
  void Install(Hook Set::*member, std::type_identity_t<Hook> hook) {
    InstallHook(member, std::move(hook));
    resets_.push_back([member] { InstallHook(member, Hook{}); });
  }

  // Puts back the defaults of every hook installed so far.
  void Reset() {
    for (auto reset = resets_.rbegin(); reset != resets_.rend(); ++reset) (*reset)();
    resets_.clear();
  }

 private:
  std::vector<std::function<void()>> resets_;
};

// Puts back the defaults of the hooks InstallDataFileServices installs.
inline void ResetDataFileServices() {
  InstallHook(&DataFileHooks::MakeWorkTables, {});
  InstallHook(&DataFileHooks::ReadDBDToFolder, {});
  InstallHook(&DataFileHooks::SaveFolderToDBD, {});
  InstallHook(&DataFileHooks::WriteDBDFile, {});
}

}  // namespace vyr::test
