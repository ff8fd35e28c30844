// Insertion-ordered sets with slot reuse.
//
// Every set of actors the story model and the rules build or walk has this order: members are
// visited in the order of their slots; adding a member already present changes nothing;
// removing a member frees its slot, and the next new member takes the most recently freed slot
// before any new slot at the end. Many tie-breaks of the rules (who acts first, which event is
// written first) follow from this order, so it must never be replaced by a sorted or hashed set.
//
// OrderedSet<T> holds any comparable value; ActorSet is the same contract for ActorId with
// fixed storage and no allocation, because the rules build thousands of them per solve.
#pragma once

#include <array>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "story/vocabulary.h"

namespace qh::story {

template <class T>
class OrderedSet {
 public:
  OrderedSet() = default;
  OrderedSet(std::initializer_list<T> items) {
    for (const T& item : items) Add(item);
  }

  // Returns false when the value was already present.
  bool Add(const T& value) {
    if (Contains(value)) return false;
    if (!free_.empty()) {
      const std::size_t slot = free_.back();
      free_.pop_back();
      slots_[slot] = value;
      used_[slot] = true;
    } else {
      slots_.push_back(value);
      used_.push_back(true);
    }
    ++count_;
    return true;
  }

  bool Remove(const T& value) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (used_[i] && slots_[i] == value) {
        used_[i] = false;
        slots_[i] = T{};
        free_.push_back(i);
        --count_;
        return true;
      }
    }
    return false;
  }

  bool Contains(const T& value) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (used_[i] && slots_[i] == value) return true;
    return false;
  }

  void Clear() {
    slots_.clear();
    used_.clear();
    free_.clear();
    count_ = 0;
  }

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    Iterator() = default;
    Iterator(const OrderedSet* set, std::size_t i) : set_(set), i_(i) { Skip(); }
    const T& operator*() const { return set_->slots_[i_]; }
    Iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

   private:
    void Skip() {
      while (i_ < set_->slots_.size() && !set_->used_[i_]) ++i_;
    }
    const OrderedSet* set_ = nullptr;
    std::size_t i_ = 0;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, slots_.size()); }

  std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

  // Equal members in equal iteration order.
  bool operator==(const OrderedSet& o) const { return ToVector() == o.ToVector(); }

 private:
  std::vector<T> slots_;
  std::vector<bool> used_;
  std::vector<std::size_t> free_;
  int count_ = 0;
};

class ActorSet {
 public:
  static constexpr int kCapacity = util::EnumCount<ActorId>();

  ActorSet() = default;
  ActorSet(std::initializer_list<ActorId> ids) {
    for (ActorId id : ids) Add(id);
  }

  bool Add(ActorId id) {
    if (!InRange(id) || members_.test(Index(id))) return false;
    std::uint8_t slot;
    if (freeCount_ > 0) {
      slot = free_[--freeCount_];
    } else {
      slot = touched_++;
    }
    slots_[slot] = static_cast<std::uint8_t>(id);
    occupied_.set(slot);
    members_.set(Index(id));
    ++count_;
    return true;
  }

  bool Remove(ActorId id) {
    if (!InRange(id) || !members_.test(Index(id))) return false;
    for (std::uint8_t slot = 0; slot < touched_; ++slot) {
      if (occupied_.test(slot) && slots_[slot] == static_cast<std::uint8_t>(id)) {
        occupied_.reset(slot);
        members_.reset(Index(id));
        free_[freeCount_++] = slot;
        --count_;
        return true;
      }
    }
    assert(false && "member bit without a slot");
    return false;
  }

  bool Contains(ActorId id) const { return InRange(id) && members_.test(Index(id)); }

  void Clear() { *this = ActorSet(); }

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }

  // The first member in iteration order; None for an empty set.
  ActorId First() const {
    for (std::uint8_t slot = 0; slot < touched_; ++slot)
      if (occupied_.test(slot)) return static_cast<ActorId>(slots_[slot]);
    return ActorId::None;
  }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ActorId;
    using difference_type = std::ptrdiff_t;
    using pointer = const ActorId*;
    using reference = ActorId;
    Iterator() = default;
    Iterator(const ActorSet* set, std::uint8_t i) : set_(set), i_(i) { Skip(); }
    ActorId operator*() const { return static_cast<ActorId>(set_->slots_[i_]); }
    Iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

   private:
    void Skip() {
      while (i_ < set_->touched_ && !set_->occupied_.test(i_)) ++i_;
    }
    const ActorSet* set_ = nullptr;
    std::uint8_t i_ = 0;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, touched_); }

  std::vector<ActorId> ToVector() const { return std::vector<ActorId>(begin(), end()); }

  bool operator==(const ActorSet& o) const { return ToVector() == o.ToVector(); }

 private:
  static bool InRange(ActorId id) {
    const auto v = static_cast<std::int32_t>(id);
    const bool ok = v >= 0 && v < kCapacity;
    assert(ok && "ActorId outside the vocabulary");
    return ok;
  }
  static std::size_t Index(ActorId id) { return static_cast<std::size_t>(id); }

  // Ids fit a byte: the set stays small enough to be built and copied by the thousand.
  static_assert(kCapacity <= 256);
  std::array<std::uint8_t, kCapacity> slots_{};
  std::array<std::uint8_t, kCapacity> free_{};
  std::bitset<kCapacity> occupied_;
  std::bitset<kCapacity> members_;
  std::uint8_t touched_ = 0;
  std::uint8_t freeCount_ = 0;
  std::uint8_t count_ = 0;
};

}  // namespace qh::story
