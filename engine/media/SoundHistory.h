#pragma once
// The most recent sound starts, oldest first, in a ring that reuses its entries: once it has filled, a
// start overwrites the oldest in place and allocates nothing (an address reuses the old one's storage).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/media/SoundGroup.h"

namespace engine {

struct PlayedSound {
  std::int64_t handle = 0;
  std::string address;
  bool loop = false;
  double startTime = 0;
  SoundGroup group = SoundGroup::Effects;
  float volume = 1.0f;
};

class SoundHistory {
 public:
  explicit SoundHistory(std::size_t limit) : _limit(limit) { _ring.reserve(limit); }

  std::size_t size() const { return _ring.size(); }
  bool empty() const { return _ring.empty(); }
  std::size_t limit() const { return _limit; }
  // 0 is the oldest kept.
  const PlayedSound& operator[](std::size_t index) const { return _ring[(_start + index) % _ring.size()]; }
  const PlayedSound& front() const { return (*this)[0]; }
  const PlayedSound& back() const { return (*this)[_ring.size() - 1]; }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PlayedSound;
    using difference_type = std::ptrdiff_t;
    using pointer = const PlayedSound*;
    using reference = const PlayedSound&;
    const_iterator(const SoundHistory* history, std::size_t index) : _history(history), _index(index) {}
    reference operator*() const { return (*_history)[_index]; }
    pointer operator->() const { return &(*_history)[_index]; }
    const_iterator& operator++() {
      ++_index;
      return *this;
    }
    const_iterator operator++(int) {
      auto copy = *this;
      ++_index;
      return copy;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a._index == b._index; }

   private:
    const SoundHistory* _history;
    std::size_t _index;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, _ring.size()}; }

  // The entry for a new start, to be filled in: a fresh one until the ring is full, then the oldest.
  PlayedSound& Next() {
    if (_ring.size() < _limit) return _ring.emplace_back();
    PlayedSound& reused = _ring[_start];
    _start = (_start + 1) % _limit;
    return reused;
  }
  void clear() {
    _ring.clear();
    _start = 0;
  }

 private:
  std::vector<PlayedSound> _ring;
  std::size_t _start = 0;  // the oldest entry once the ring is full
  std::size_t _limit;
};

}  // namespace engine
