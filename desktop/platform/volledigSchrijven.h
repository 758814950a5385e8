// Writes that finish: a write(2) may take fewer bytes than asked or be
// interrupted by a signal, so these repeat until every byte is written or
// the system reports an error. On failure errno holds the reason (EIO when
// the system wrote nothing without saying why). Plain system calls that log
// nothing, so a writing thread may use them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace VolledigSchrijven {

// Appends the bytes at the file descriptor's position.
bool schrijf(int fd, const void* data, std::size_t aantal);

// Writes the bytes at `positie`, leaving the descriptor's position alone.
bool schrijfOp(int fd, std::uint64_t positie, const void* data, std::size_t aantal);

}  // namespace VolledigSchrijven
