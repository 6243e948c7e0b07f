#pragma once

#include <cstdint>
#include <string_view>

namespace wp {

// FNV-1a, 32 bits: a quick hash for the short texts the programs look up
// (call signs, record keys), taken a byte at a time.

inline constexpr uint32_t kFnvStart = 2166136261u;

/// The hash `hash` of some bytes, followed by `c`.
inline uint32_t fnv_step(uint32_t hash, char c) { return (hash ^ static_cast<unsigned char>(c)) * 16777619u; }

inline uint32_t fnv_hash(std::string_view bytes) {
  uint32_t hash = kFnvStart;
  for (char c : bytes) hash = fnv_step(hash, c);
  return hash;
}

}  // namespace wp
