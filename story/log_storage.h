// Where a story's event log lives, and the indexes that let a query read only the events that
// concern it.
//
// Events are stored in chunks that never move, so a reference to an appended event stays valid
// while later events are appended (the rules fill an event's details after appending it, and
// walk lists of events while appending more). A solve of the usual size fits the first chunk.
//
// Beside the events, the log links, as each event is appended, every event to the next one of
// its source, of its target and of its frame, and notes which event types it holds. A query
// about one character walks that character's events, in log order; a query about one frame
// walks that frame's; a query whose answer needs an event of a type the log never held gives
// its starting answer at once. The links are built from frame, type, source and target, which
// are fixed when the event is appended: the log hands out its events read-only, and only the
// detail fields of an event just appended are written, through the reference that push_back
// and Append return.
//
// `BasicEventLog<E>` is written over any record with those four fields; the story's log is
// `EventLog` (records.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "story/vocabulary.h"
#include "util/enum.h"

namespace qh::story {

// A set of event types, fixed at compile time where a query names the types it waits for.
class EventTypes {
 public:
  constexpr EventTypes() = default;
  constexpr EventTypes(std::initializer_list<ET> types) {
    for (ET t : types) Add(t);
  }
  constexpr void Add(ET type) {
    const auto t = static_cast<std::uint32_t>(type);
    if (t < kTypes) words_[t / 64] |= std::uint64_t{1} << (t % 64);
  }
  constexpr bool Contains(ET type) const {
    const auto t = static_cast<std::uint32_t>(type);
    return t < kTypes && (words_[t / 64] >> (t % 64) & 1u) != 0;
  }
  constexpr bool Meets(const EventTypes& o) const {
    return (words_[0] & o.words_[0]) != 0 || (words_[1] & o.words_[1]) != 0;
  }
  constexpr void Clear() { words_ = {}; }

 private:
  static constexpr std::uint32_t kTypes = static_cast<std::uint32_t>(util::EnumCount<ET>());
  static_assert(kTypes <= 128, "two words hold every event type");
  std::array<std::uint64_t, 2> words_{};
};

template <class E>
class BasicEventLog {
  struct Entry;

 public:
  using value_type = E;
  using size_type = std::size_t;

  // Log order, read-only.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = E;
    using difference_type = std::ptrdiff_t;
    using pointer = const E*;
    using reference = const E&;

    const_iterator() = default;
    explicit const_iterator(const Entry* at) : at_(at) {}
    const E& operator*() const { return *at_->event; }
    const E* operator->() const { return at_->event; }
    const E& operator[](difference_type n) const { return *at_[n].event; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++at_;
      return t;
    }
    const_iterator& operator--() {
      --at_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator t = *this;
      --at_;
      return t;
    }
    const_iterator& operator+=(difference_type n) {
      at_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      at_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }
    auto operator<=>(const const_iterator& o) const { return at_ <=> o.at_; }

   private:
    const Entry* at_ = nullptr;
  };
  using iterator = const_iterator;

  BasicEventLog() = default;
  BasicEventLog(const BasicEventLog& other) { CopyFrom(other); }
  BasicEventLog(BasicEventLog&& other) noexcept { Swap(other); }
  BasicEventLog& operator=(const BasicEventLog& other) {
    if (this != &other) {
      clear();
      CopyFrom(other);
    }
    return *this;
  }
  BasicEventLog& operator=(BasicEventLog&& other) noexcept {
    if (this != &other) {
      clear();
      Swap(other);
    }
    return *this;
  }
  ~BasicEventLog() { FreeAll(); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return const_iterator(entries_.data()); }
  const_iterator end() const { return const_iterator(entries_.data() + entries_.size()); }
  const E& operator[](std::size_t i) const { return *entries_[i].event; }
  const E& front() const { return *entries_.front().event; }
  const E& back() const { return *entries_.back().event; }

  // Appends the event and returns it, so that its detail fields can be filled in. Its frame,
  // type, source and target are indexed now and must not change afterwards.
  E& push_back(E event) {
    E* stored = std::construct_at(NextSlot(), std::move(event));
    Link(stored);
    return *stored;
  }
  E& Append(int frame, ET type, ActorId source, ActorId target) {
    E* stored = std::construct_at(NextSlot());
    stored->frame = frame;
    stored->type = type;
    stored->source = source;
    stored->target = target;
    Link(stored);
    return *stored;
  }
  // Only at the end: the log grows, it is never rewritten.
  template <class It>
  void insert(const_iterator at, It first, It last) {
    assert(at == end() && "the event log only grows at its end");
    (void)at;
    for (; first != last; ++first) push_back(*first);
  }
  void clear() {
    FreeAll();
    actorHead_ = actorTail_ = Ends<kActors>();
    frameHead_ = frameTail_ = Ends<kFrames>();
    otherFramesHead_ = otherFramesTail_ = kEnd;
    types_.Clear();
    for (EventTypes& t : actorTypes_) t.Clear();
    inFrameOrder_ = true;
  }

  // The same events in the same order.
  bool operator==(const BasicEventLog& o) const { return size() == o.size() && std::equal(begin(), end(), o.begin()); }

  // True while no event was appended with a frame earlier than the one before it: then the
  // events of frames up to any f are a prefix of the log.
  bool InFrameOrder() const { return inFrameOrder_; }

  // Whether the log may hold an event of that type: false only when it holds none.
  bool MayHave(ET type) const { return walkEveryEvent_ || !util::IsDefined(type) || types_.Contains(type); }
  // Whether it may hold an event of one of those types naming `id` as source or target.
  bool MayHaveAbout(ActorId id, const EventTypes& types) const {
    const auto a = static_cast<std::int32_t>(id);
    return walkEveryEvent_ || a < 0 || a >= kActors || actorTypes_[static_cast<std::size_t>(a)].Meets(types);
  }

  // The walks below call f(event) in log order; f may return true to end the walk.

  // Every event of frames up to and including `frame`.
  template <class F>
  void ForEachUntil(int frame, F&& f) const {
    for (const Entry& entry : entries_) {
      const E& e = *entry.event;
      if (e.frame > frame) {
        if (inFrameOrder_ && !walkEveryEvent_) return;
        continue;
      }
      if (Visit(f, e)) return;
    }
  }

  // The events of frames up to and including `frame` with `id` as source or target.
  template <class F>
  void ForEachAboutUntil(ActorId id, int frame, F&& f) const {
    if (walkEveryEvent_) {
      ForEachUntil(frame, f);
      return;
    }
    const auto a = static_cast<std::int32_t>(id);
    if (a < 0 || a >= kActors) {
      ForEachUntil(frame, [&](const E& e) { return (e.source == id || e.target == id) && Visit(f, e); });
      return;
    }
    for (std::uint32_t i = actorHead_[static_cast<std::size_t>(a)]; i != kEnd;) {
      const Entry& entry = entries_[i];
      const E& e = *entry.event;
      if (e.frame > frame) {
        if (inFrameOrder_) return;
      } else if (Visit(f, e)) {
        return;
      }
      i = e.source == id ? entry.nextBySource : entry.nextByTarget;
    }
  }

  // The events of exactly that frame.
  template <class F>
  void ForEachAt(int frame, F&& f) const {
    const std::int64_t slot = std::int64_t{frame} - kFirstFrame;
    if (walkEveryEvent_ || slot < 0 || slot >= kFrames) {
      const std::uint32_t first = walkEveryEvent_ ? (entries_.empty() ? kEnd : 0u) : otherFramesHead_;
      for (std::uint32_t i = first; i != kEnd; i = walkEveryEvent_ ? Following(i) : entries_[i].nextInFrame)
        if (entries_[i].event->frame == frame && Visit(f, *entries_[i].event)) return;
      return;
    }
    for (std::uint32_t i = frameHead_[static_cast<std::size_t>(slot)]; i != kEnd; i = entries_[i].nextInFrame)
      if (Visit(f, *entries_[i].event)) return;
  }

  // For the tests that hold the indexes to the plain folds: every walk up to a frame visits
  // every event of those frames (a walk about one character too: its fold must pass over the
  // events of others itself) and MayHave answers true, so that each query computes its answer
  // the long way, exactly as its definition reads.
  void WalkEveryEvent(bool on) { walkEveryEvent_ = on; }
  bool WalksEveryEvent() const { return walkEveryEvent_; }

 private:
  static constexpr std::uint32_t kEnd = 0xFFFFFFFFu;
  static constexpr int kActors = util::EnumCount<ActorId>();
  // Toolbox facts sit at frame -1; a level has at most a handful of frames. Events of other
  // frames (only hand-built logs have them) share one list.
  static constexpr int kFirstFrame = -1;
  static constexpr int kFrames = 8;
  static constexpr std::size_t kFirstChunk = 32;
  static constexpr std::size_t kChunks = 24;  // each twice the one before: far beyond any story

  struct Entry {
    E* event = nullptr;
    std::uint32_t nextBySource = kEnd;
    std::uint32_t nextByTarget = kEnd;
    std::uint32_t nextInFrame = kEnd;
  };

  template <class F>
  static bool Visit(F& f, const E& e) {
    if constexpr (std::is_same_v<decltype(f(e)), bool>) {
      return f(e);
    } else {
      f(e);
      return false;
    }
  }

  std::uint32_t Following(std::uint32_t i) const { return i + 1 < entries_.size() ? i + 1 : kEnd; }

  static std::size_t ChunkCapacity(std::size_t chunk) { return kFirstChunk << chunk; }

  // Room for the next event, in its chunk.
  E* NextSlot() {
    const std::size_t i = entries_.size();
    // Chunk k holds events kFirstChunk * (2^k - 1) up to twice that.
    const std::size_t chunk = static_cast<std::size_t>(std::bit_width(i / kFirstChunk + 1)) - 1;
    assert(chunk < kChunks);
    const std::size_t offset = i - kFirstChunk * ((std::size_t{1} << chunk) - 1);
    if (offset == 0) {
      chunks_[chunk] = std::allocator<E>().allocate(ChunkCapacity(chunk));
      if (entries_.capacity() == 0) entries_.reserve(kFirstChunk);
    }
    return chunks_[chunk] + offset;
  }

  // Enters the event just constructed in NextSlot's place, and appends it to the lists of its
  // source, its target and its frame.
  void Link(E* e) {
    const auto i = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(Entry{e});
    if (i > 0 && e->frame < entries_[i - 1].event->frame) inFrameOrder_ = false;
    types_.Add(e->type);
    // An id outside the vocabulary has no list: walks about it read the whole log.
    auto linkActor = [&](ActorId id) {
      const auto a = static_cast<std::int32_t>(id);
      if (a < 0 || a >= kActors) return;
      const auto slot = static_cast<std::size_t>(a);
      actorTypes_[slot].Add(e->type);
      if (actorTail_[slot] == kEnd) {
        actorHead_[slot] = i;
      } else {
        Entry& last = entries_[actorTail_[slot]];
        (last.event->source == id ? last.nextBySource : last.nextByTarget) = i;
      }
      actorTail_[slot] = i;
    };
    linkActor(e->source);
    if (e->target != e->source) linkActor(e->target);
    const std::int64_t slot = std::int64_t{e->frame} - kFirstFrame;
    std::uint32_t* head = &otherFramesHead_;
    std::uint32_t* tail = &otherFramesTail_;
    if (slot >= 0 && slot < kFrames) {
      head = &frameHead_[static_cast<std::size_t>(slot)];
      tail = &frameTail_[static_cast<std::size_t>(slot)];
    }
    if (*tail == kEnd) *head = i;
    else entries_[*tail].nextInFrame = i;
    *tail = i;
  }

  void CopyFrom(const BasicEventLog& other) {
    walkEveryEvent_ = other.walkEveryEvent_;
    for (const Entry& entry : other.entries_) push_back(*entry.event);
  }

  void Swap(BasicEventLog& other) noexcept {
    std::swap(chunks_, other.chunks_);
    std::swap(entries_, other.entries_);
    std::swap(actorHead_, other.actorHead_);
    std::swap(actorTail_, other.actorTail_);
    std::swap(frameHead_, other.frameHead_);
    std::swap(frameTail_, other.frameTail_);
    std::swap(otherFramesHead_, other.otherFramesHead_);
    std::swap(otherFramesTail_, other.otherFramesTail_);
    std::swap(types_, other.types_);
    std::swap(actorTypes_, other.actorTypes_);
    std::swap(inFrameOrder_, other.inFrameOrder_);
    std::swap(walkEveryEvent_, other.walkEveryEvent_);
  }

  void FreeAll() {
    std::size_t left = entries_.size();
    for (std::size_t c = 0; c < kChunks && chunks_[c] != nullptr; ++c) {
      const std::size_t used = std::min(left, ChunkCapacity(c));
      std::destroy_n(chunks_[c], used);
      left -= used;
      std::allocator<E>().deallocate(chunks_[c], ChunkCapacity(c));
      chunks_[c] = nullptr;
    }
    entries_.clear();
  }

  template <std::size_t N>
  static constexpr std::array<std::uint32_t, N> Ends() {
    std::array<std::uint32_t, N> a{};
    a.fill(kEnd);
    return a;
  }

  std::array<E*, kChunks> chunks_{};
  std::vector<Entry> entries_;
  std::array<std::uint32_t, kActors> actorHead_ = Ends<kActors>();
  std::array<std::uint32_t, kActors> actorTail_ = Ends<kActors>();
  std::array<std::uint32_t, kFrames> frameHead_ = Ends<kFrames>();
  std::array<std::uint32_t, kFrames> frameTail_ = Ends<kFrames>();
  std::uint32_t otherFramesHead_ = kEnd;
  std::uint32_t otherFramesTail_ = kEnd;
  EventTypes types_;                             // the types the log holds
  std::array<EventTypes, kActors> actorTypes_{};  // and those of the events naming each id
  bool inFrameOrder_ = true;
  bool walkEveryEvent_ = false;
};

}  // namespace qh::story
