/*
 * Random numbers come from one replaceable process-wide source, by default a Mersenne Twister
 * seeded once from random_device when the source is created.
 */
#include "platform/system/Random.h"

#include <random>

namespace vyr {
namespace {

class SystemRandom : public RandomSource {
 public:
  std::uint32_t Next(std::uint32_t bound) override {
    if (bound == 0) return 0;
    // The distribution includes both ends; without the check above, bound 0 would wrap to the full
    // 32-bit range.
    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(engine_);
  }

 private:
  std::mt19937 engine_{std::random_device{}()};
};

std::shared_ptr<RandomSource>& InstalledRandom() {
  static std::shared_ptr<RandomSource> source = std::make_shared<SystemRandom>();
  return source;
}

}  // namespace

RandomSource& CurrentRandom() { return *InstalledRandom(); }

void InstallRandom(std::shared_ptr<RandomSource> source) {
  InstalledRandom() = source ? std::move(source) : std::make_shared<SystemRandom>();
}

}  // namespace vyr
