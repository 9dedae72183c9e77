// A minimal perfect hash over a fixed key set (hash and displace): every key
// falls into a bucket by one hash; each bucket carries a seed chosen at build
// time so that its keys land on free slots of the table. A lookup is two
// hashes and one string compare. Used by the build-time generator of the
// embedded file table and by the lookup at run time, so both sides agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale {

std::uint64_t perfect_hash_key(std::string_view key, std::uint64_t seed);

struct PerfectHashLayout {
  std::uint64_t bucket_seed = 0;             // seed of the bucket hash
  std::vector<std::uint32_t> displacements;  // one slot seed per bucket
  std::size_t slot_count = 0;                // table size (>= key count)
  std::vector<std::size_t> slot_of_key;      // where each input key went
};

// The slot a key maps to (only meaningful for keys of the set; others must be
// compared with the slot's key). `displacements` empty means an empty table.
std::size_t perfect_hash_slot(std::string_view key, std::uint64_t bucket_seed,
                              std::span<const std::uint32_t> displacements, std::size_t slot_count);

// Builds a layout for distinct keys. Throws std::invalid_argument on a
// duplicate key.
PerfectHashLayout build_perfect_hash(const std::vector<std::string>& keys);

}  // namespace brenvale
