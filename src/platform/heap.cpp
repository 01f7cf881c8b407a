/*
 * Keeps the heap's free and held byte ranges in two maps keyed by linear start; the bytes of a
 * block are never touched. The two take methods cut a piece from a free run and record it as held,
 * and release gives it back and merges it with its neighbours, so the two maps together cover the
 * heap exactly.
 */
#include "platform/heap.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

Heap::Heap(std::uint32_t bytes) { reset(bytes); }

void Heap::reset(std::uint32_t bytes) {
  if (bytes > kMaxBytes) throw std::invalid_argument("heap larger than conventional memory");
  size_ = bytes;
  free_.clear();
  held_.clear();
  lastStart_ = lastEnd_ = 0;
  if (bytes > 0) free_.emplace(kStart, bytes);
}

std::optional<FarPtr> Heap::take(std::uint32_t bytes) {
  if (bytes == 0 || bytes > kMaxBlock) return std::nullopt;
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    auto [start, length] = *it;
    if (length < bytes) continue;
    free_.erase(it);
    if (length > bytes) free_.emplace(start + bytes, length - bytes);
    held_.emplace(start, bytes);
    return FarPtr::fromLinear(start);
  }
  return std::nullopt;
}

std::optional<FarPtr> Heap::takeHighestWithinPage(std::uint32_t bytes, std::uint32_t pageBytes) {
  if (bytes == 0 || bytes > kMaxBlock || bytes > pageBytes) return std::nullopt;
  for (auto it = free_.rbegin(); it != free_.rend(); ++it) {
    const auto [start, length] = *it;
    if (length < bytes) continue;
    std::uint32_t at = start + length - bytes;
    // Start of the page that holds the block's last byte. With 64 KB pages, a free run 0x10000 to
    // 0x27FFF and 0x9000 bytes wanted, at is 0x1F000 and pageStart 0x20000, so the block moves
    // down to 0x17000.
    const std::uint32_t pageStart = (at + bytes - 1) / pageBytes * pageBytes;
    if (at < pageStart) at = pageStart - bytes;  // end the block at the page boundary instead
    if (at < start) continue;
    // The base of the next reverse iterator is the forward iterator to this same run, which erase
    // needs.
    free_.erase(std::next(it).base());
    if (at > start) free_.emplace(start, at - start);
    if (at + bytes < start + length) free_.emplace(at + bytes, start + length - at - bytes);
    held_.emplace(at, bytes);
    return FarPtr::fromLinear(at);
  }
  return std::nullopt;
}

void Heap::release(FarPtr block, std::uint32_t bytes) {
  const std::uint32_t start = block.linear();
  auto held = held_.find(start);
  // Checked before anything changes, so a refused release leaves both maps as they were.
  if (held == held_.end() || held->second != bytes) {
    throw std::logic_error("release of a block that is not held with that size");
  }
  held_.erase(held);
  lastStart_ = lastEnd_ = 0;
  std::uint32_t begin = start;
  std::uint32_t end = start + bytes;
  auto next = free_.lower_bound(start);
  if (next != free_.end() && next->first == end) {
    end += next->second;
    // The iterator moves on to the run after the merged one, so its predecessor is still the run
    // just below the block.
    next = free_.erase(next);
  }
  if (next != free_.begin()) {
    auto previous = std::prev(next);
    if (previous->first + previous->second == begin) {
      begin = previous->first;
      free_.erase(previous);
    }
  }
  free_.emplace(begin, end - begin);
}

std::int32_t Heap::largestFree() const {
  std::uint32_t largest = 0;
  for (const auto& [start, length] : free_) largest = std::max(largest, length);
  return static_cast<std::int32_t>(largest);
}

bool Heap::holds(std::uint32_t linear, std::uint32_t count) const {
  if (linear >= lastStart_ && static_cast<std::uint64_t>(linear) + count <= lastEnd_) return true;
  // The last block that starts at or below linear is the only one that can contain it, as held
  // blocks never overlap.
  auto it = held_.upper_bound(linear);
  if (it == held_.begin()) return false;
  --it;
  const std::uint64_t end = static_cast<std::uint64_t>(it->first) + it->second;
  if (linear < it->first || static_cast<std::uint64_t>(linear) + count > end) return false;
  lastStart_ = it->first;
  lastEnd_ = static_cast<std::uint32_t>(end);
  return true;
}

}  // namespace platform
