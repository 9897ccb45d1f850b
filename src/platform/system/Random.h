// The injectable random source (serial numbers, temporary names), so that
// tests get the same numbers every run.
#pragma once

#include <cstdint>
#include <memory>

namespace vyr {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A number from 0 to bound - 1 (0 when bound is 0).
  virtual std::uint32_t Next(std::uint32_t bound) = 0;
};

RandomSource& CurrentRandom();
// Installs a source; nullptr returns to the system's random source.
void InstallRandom(std::shared_ptr<RandomSource> source);

inline std::uint32_t RandomNumber(std::uint32_t bound) { return CurrentRandom().Next(bound); }

}  // namespace vyr
