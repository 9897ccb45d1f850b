// The most heap a piece of work holds at once, measured through
// AddressSanitizer's allocator (the test build's); a build without it
// measures nothing.
#pragma once

#include <cstddef>
#include <functional>

namespace vyr::test {

// True when the heap can be measured in this build.
bool HeapMeasured();

// Runs work and returns the most bytes the heap held above what it held
// before, at any moment of the work.
std::size_t PeakHeapGrowth(const std::function<void()>& work);

}  // namespace vyr::test
