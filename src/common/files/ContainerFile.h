// What the readers and writers of the container files (.DBD data files, .DBT
// master forms, .DBL sub-form libraries) share: the file handle they work on
// and the limit of a stored text.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace vyr {

// A file descriptor of a file opened for reading or writing; the caller opens
// and closes it.
using FileHandle = int;

// A text is stored behind a signed 16-bit length, so 32767 bytes is the most
// one string field can hold.
inline constexpr std::int32_t kMaxContainerStringBytes = 32767;

// The buffer of a reader or writer: its first size, and the room kept free
// beyond the bytes it holds.
inline constexpr std::size_t kContainerStartCapacity = 4096;
inline constexpr std::size_t kContainerGrowthMargin = 100;

// The files are little-endian and integers and numbers are read straight into
// their variables, as the files were always read.
static_assert(std::endian::native == std::endian::little, "container files are read on little-endian hosts");

}  // namespace vyr
