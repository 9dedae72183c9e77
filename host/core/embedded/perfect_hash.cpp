#include "core/embedded/perfect_hash.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace brenvale {

std::uint64_t perfect_hash_key(std::string_view key, std::uint64_t seed) {
  // FNV-1a over the bytes, then a strong finaliser so that nearby seeds give
  // unrelated slots.
  std::uint64_t h = 0xcbf29ce484222325ULL ^ (seed * 0x9e3779b97f4a7c15ULL);
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  h ^= h >> 31;
  return h;
}

namespace {
// Slot seeds live apart from bucket seeds so the two hashes never coincide.
constexpr std::uint64_t slot_seed(std::uint32_t displacement) {
  return (std::uint64_t{1} << 32) | displacement;
}
}  // namespace

std::size_t perfect_hash_slot(std::string_view key, std::uint64_t bucket_seed,
                              std::span<const std::uint32_t> displacements,
                              std::size_t slot_count) {
  if (displacements.empty() || slot_count == 0) return 0;
  std::size_t bucket = perfect_hash_key(key, bucket_seed) % displacements.size();
  return perfect_hash_key(key, slot_seed(displacements[bucket])) % slot_count;
}

namespace {

// One attempt with a given table size; false when some bucket finds no seed.
bool try_layout(const std::vector<std::string>& keys, std::uint64_t bucket_seed,
                std::size_t slot_count, PerfectHashLayout& out) {
  const std::size_t bucket_count = std::max<std::size_t>(1, (keys.size() + 2) / 3);
  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    buckets[perfect_hash_key(keys[i], bucket_seed) % bucket_count].push_back(i);
  }
  std::vector<std::size_t> order(bucket_count);
  std::iota(order.begin(), order.end(), 0);
  // Largest buckets first, while the table is still empty.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  std::vector<bool> taken(slot_count, false);
  std::vector<std::uint32_t> displacements(bucket_count, 0);
  std::vector<std::size_t> slot_of_key(keys.size(), 0);
  std::vector<std::size_t> slots;
  constexpr std::uint32_t kMaxTries = 1u << 20;
  for (std::size_t b : order) {
    if (buckets[b].empty()) continue;
    bool placed = false;
    for (std::uint32_t d = 1; d < kMaxTries && !placed; ++d) {
      slots.clear();
      placed = true;
      for (std::size_t k : buckets[b]) {
        std::size_t s = perfect_hash_key(keys[k], slot_seed(d)) % slot_count;
        if (taken[s] || std::find(slots.begin(), slots.end(), s) != slots.end()) {
          placed = false;
          break;
        }
        slots.push_back(s);
      }
      if (placed) {
        displacements[b] = d;
        for (std::size_t j = 0; j < slots.size(); ++j) {
          taken[slots[j]] = true;
          slot_of_key[buckets[b][j]] = slots[j];
        }
      }
    }
    if (!placed) return false;
  }
  out.bucket_seed = bucket_seed;
  out.displacements = std::move(displacements);
  out.slot_count = slot_count;
  out.slot_of_key = std::move(slot_of_key);
  return true;
}

}  // namespace

PerfectHashLayout build_perfect_hash(const std::vector<std::string>& keys) {
  std::vector<std::string> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    throw std::invalid_argument("perfect hash: duplicate key");
  }
  PerfectHashLayout layout;
  if (keys.empty()) return layout;
  // Start minimal; grow the table a little and reseed if a bucket gets stuck.
  std::size_t slot_count = keys.size();
  for (std::uint64_t attempt = 0;; ++attempt) {
    if (try_layout(keys, attempt, slot_count, layout)) return layout;
    slot_count += std::max<std::size_t>(1, slot_count / 16);
  }
}

}  // namespace brenvale
