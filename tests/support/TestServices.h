// Fakes of the injectable services and a fixture that installs them, with a
// fresh program-wide state and a scratch folder for every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/system/Clock.h"
#include "platform/system/Random.h"
#include "support/ScriptedUiPort.h"

namespace vyr::test {

// A clock that stands still until a wait moves it on.
class ManualClock : public Clock {
 public:
  explicit ManualClock(TDateTime now) : now_(now) {}
  TDateTime Now() override { return now_; }
  void Wait(std::chrono::milliseconds duration) override {
    now_ += duration.count() / 86400000.0;
    ++Waits;
  }
  void Set(TDateTime now) { now_ = now; }
  int Waits = 0;

 private:
  TDateTime now_;
};

// Answers 0, 1, 2 ... (each below its bound).
class SequenceRandom : public RandomSource {
 public:
  std::uint32_t Next(std::uint32_t bound) override { return bound == 0 ? 0 : next_++ % bound; }

 private:
  std::uint32_t next_ = 0;
};

// 2026-12-13 12:00 as a day count.
inline constexpr TDateTime kTestNow = 46369.5;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh folder for this test, as a Big5 folder text ending with "/".
  std::string Folder() const { return folder_; }
  std::filesystem::path FolderPath() const { return path_; }
  // Writes a file (bytes as given) under the test folder and returns its Big5 path.
  std::string WriteFile(const std::string& name, const std::string& bytes = "x") const;

  std::shared_ptr<ScriptedUiPort> ui = std::make_shared<ScriptedUiPort>();
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kTestNow);

 private:
  std::filesystem::path path_;
  std::string folder_;
};

}  // namespace vyr::test
