// A story's actor records, and the index that finds who stands in a frame without reading the
// records of every other frame.
//
// The records keep their order (it decides which of two records is found first, and so many
// tie-breaks). Beside them, each record is linked to the next record of its frame and to the next
// record of its id, and each frame knows which ids have a record standing in a slot (anchor 0 or
// more), so that asking whether somebody stands in a frame who does not costs nothing. Records change only through the
// operations below: appended, moved to another slot, fixed, or sorted as a whole; id and frame
// never change once a record is in.
//
// `BasicActorList<A>` is written over any record with id, frame, anchor and fixedToFrame; the
// story's list is `ActorList` (records.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "story/vocabulary.h"
#include "util/enum.h"
#include "util/stable_sort.h"

namespace qh::story {

template <class A>
class BasicActorList {
 public:
  using value_type = A;
  using size_type = std::size_t;
  using const_iterator = const A*;
  using iterator = const A*;

  BasicActorList() = default;
  BasicActorList(std::initializer_list<A> records) { Assign(std::vector<A>(records)); }
  BasicActorList& operator=(const std::vector<A>& records) {
    Assign(records);
    return *this;
  }

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const A* data() const { return records_.data(); }
  const A* begin() const { return records_.data(); }
  const A* end() const { return records_.data() + records_.size(); }
  const A& operator[](std::size_t i) const { return records_[i]; }
  const A& front() const { return records_.front(); }
  const A& back() const { return records_.back(); }
  std::size_t capacity() const { return records_.capacity(); }
  void reserve(std::size_t n) {
    records_.reserve(n);
    next_.reserve(n);
  }
  bool operator==(const BasicActorList& o) const { return records_ == o.records_; }

  void push_back(const A& record) {
    records_.push_back(record);
    next_.push_back(Next{});
    Link(records_.size() - 1);
  }
  void SetAnchor(std::size_t i, int anchor) {
    A& record = records_[i];
    const bool stood = record.anchor >= 0;
    record.anchor = anchor;
    if ((anchor >= 0) != stood) Restand(record.frame, record.id);
  }
  void SetFixed(std::size_t i, bool fixed) { records_[i].fixedToFrame = fixed; }
  // Reorders the records as a whole (a stable sort by `less`) and indexes them anew.
  template <class Less>
  void StableSort(Less less) {
    util::StableSort(records_.begin(), records_.end(), less);
    Reindex();
  }

  // Whether the index knows who stands in that frame (FirstStanding answers).
  bool Indexes(int frame, ActorId id) const {
    const auto a = static_cast<std::int32_t>(id);
    return !walkEveryRecord_ && !overflow_ && Slot(frame) >= 0 && a >= 0 && a < kActors;
  }
  // The first record (in list order) of `id` standing in a slot of that frame; null for none.
  const A* FirstStanding(int frame, ActorId id) const {
    const std::uint16_t at =
        firstStanding_[static_cast<std::size_t>(Slot(frame))][static_cast<std::size_t>(static_cast<std::int32_t>(id))];
    return at == kNoRecord ? nullptr : &records_[at];
  }

  // Whether some record of `id` in that frame may stand in a slot: false only when none does.
  bool MayStand(int frame, ActorId id) const {
    const int slot = Slot(frame);
    const auto a = static_cast<std::int32_t>(id);
    if (walkEveryRecord_ || slot < 0 || a < 0 || a >= kActors) return true;
    return (standing_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(a) / 64] >> (a % 64) & 1u) != 0;
  }

  // Calls f(position, record) for every record of exactly that frame, in list order; f may
  // return true to end the walk.
  template <class F>
  void ForEachInFrame(int frame, F&& f) const {
    const int slot = Slot(frame);
    if (walkEveryRecord_ || slot < 0) {
      for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].frame == frame && Visit(f, i)) return;
      return;
    }
    for (std::uint32_t i = frameHead_[static_cast<std::size_t>(slot)]; i != kEnd; i = next_[i].inFrame)
      if (Visit(f, i)) return;
  }

  // Calls f(id) for every id standing in a slot of that frame, in id order. Only for an indexed
  // frame (IsIndexed) of a list that is not read the plain way.
  template <class F>
  void ForEachStanding(int frame, F&& f) const {
    const auto& standing = standing_[static_cast<std::size_t>(Slot(frame))];
    for (std::size_t w = 0; w < standing.size(); ++w)
      for (std::uint64_t bits = standing[w]; bits != 0; bits &= bits - 1)
        f(static_cast<ActorId>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
  }
  bool IsIndexed(int frame) const { return !walkEveryRecord_ && Slot(frame) >= 0; }

  // The position of the first record of `id` with a frame up to `frame`, or size() for none.
  std::size_t FirstUntil(ActorId id, int frame) const {
    const auto a = static_cast<std::int32_t>(id);
    if (walkEveryRecord_ || a < 0 || a >= kActors) {
      for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].id == id && records_[i].frame <= frame) return i;
      return records_.size();
    }
    for (std::uint32_t i = idHead_[static_cast<std::size_t>(a)]; i != kEnd; i = next_[i].ofId)
      if (records_[i].frame <= frame) return i;
    return records_.size();
  }

  // For the tests that hold the index to the plain scans: every walk reads every record.
  void WalkEveryRecord(bool on) { walkEveryRecord_ = on; }

 private:
  static constexpr std::uint32_t kEnd = 0xFFFFFFFFu;
  static constexpr std::uint16_t kNoRecord = 0xFFFF;
  static constexpr int kActors = util::EnumCount<ActorId>();
  // Frames -1 up to 6 (a level has at most six) are indexed; records of other frames (hand-built
  // stories only) are found by reading the whole list.
  static constexpr int kFirstFrame = -1;
  static constexpr int kFrames = 8;

  static int Slot(int frame) {
    const std::int64_t slot = std::int64_t{frame} - kFirstFrame;
    return slot >= 0 && slot < kFrames ? static_cast<int>(slot) : -1;
  }

  template <class F>
  bool Visit(F& f, std::size_t i) const {
    if constexpr (std::is_same_v<decltype(f(i, records_[i])), bool>) {
      return f(i, records_[i]);
    } else {
      f(i, records_[i]);
      return false;
    }
  }

  void Assign(const std::vector<A>& records) {
    records_ = records;
    Reindex();
  }

  void Reindex() {
    next_.assign(records_.size(), Next{});
    frameHead_.fill(kEnd);
    frameTail_.fill(kEnd);
    idHead_.fill(kEnd);
    idTail_.fill(kEnd);
    for (auto& s : standing_) s = {};
    for (auto& f : firstStanding_) f.fill(kNoRecord);
    overflow_ = false;
    for (std::size_t i = 0; i < records_.size(); ++i) Link(i);
  }

  void Link(std::size_t i) {
    const A& record = records_[i];
    const auto at = static_cast<std::uint32_t>(i);
    if (const auto a = static_cast<std::int32_t>(record.id); a >= 0 && a < kActors) {
      const auto id = static_cast<std::size_t>(a);
      if (idTail_[id] == kEnd) idHead_[id] = at;
      else next_[idTail_[id]].ofId = at;
      idTail_[id] = at;
    }
    const int slot = Slot(record.frame);
    if (slot < 0) return;
    const auto s = static_cast<std::size_t>(slot);
    if (frameTail_[s] == kEnd) frameHead_[s] = at;
    else next_[frameTail_[s]].inFrame = at;
    frameTail_[s] = at;
    if (record.anchor >= 0 && !Stands(s, record.id)) Mark(s, record.id, i);
  }

  bool Stands(std::size_t slot, ActorId id) const {
    const auto a = static_cast<std::int32_t>(id);
    return a >= 0 && a < kActors && firstStanding_[slot][static_cast<std::size_t>(a)] != kNoRecord;
  }

  // Which record of id in the frame stands first, after one of them moved.
  void Restand(int frame, ActorId id) {
    const int slot = Slot(frame);
    if (slot < 0) return;
    std::size_t first = kNoRecord;
    for (std::uint32_t i = frameHead_[static_cast<std::size_t>(slot)]; i != kEnd; i = next_[i].inFrame)
      if (records_[i].id == id && records_[i].anchor >= 0) {
        first = i;
        break;
      }
    Mark(static_cast<std::size_t>(slot), id, first);
  }

  // `first`: the position of the first standing record, kNoRecord for none.
  void Mark(std::size_t slot, ActorId id, std::size_t first) {
    const auto a = static_cast<std::int32_t>(id);
    if (a < 0 || a >= kActors) return;
    if (first != kNoRecord && first >= kNoRecord) overflow_ = true;  // too many records to note
    firstStanding_[slot][static_cast<std::size_t>(a)] = static_cast<std::uint16_t>(first >= kNoRecord ? kNoRecord : first);
    const std::uint64_t bit = std::uint64_t{1} << (a % 64);
    std::uint64_t& word = standing_[slot][static_cast<std::size_t>(a) / 64];
    word = first != kNoRecord ? word | bit : word & ~bit;
  }

  static constexpr std::array<std::array<std::uint16_t, kActors>, kFrames> NoRecords() {
    std::array<std::array<std::uint16_t, kActors>, kFrames> a{};
    for (auto& f : a) f.fill(kNoRecord);
    return a;
  }

  template <std::size_t N>
  static constexpr std::array<std::uint32_t, N> Ends() {
    std::array<std::uint32_t, N> a{};
    a.fill(kEnd);
    return a;
  }

  // The next record of the same frame and of the same id.
  struct Next {
    std::uint32_t inFrame = kEnd;
    std::uint32_t ofId = kEnd;
  };

  std::vector<A> records_;
  std::vector<Next> next_;
  std::array<std::uint32_t, kFrames> frameHead_ = Ends<kFrames>();
  std::array<std::uint32_t, kFrames> frameTail_ = Ends<kFrames>();
  std::array<std::uint32_t, kActors> idHead_ = Ends<kActors>();
  std::array<std::uint32_t, kActors> idTail_ = Ends<kActors>();
  // Per frame, a bit per id with a record standing in a slot, and that id's first such record.
  std::array<std::array<std::uint64_t, 2>, kFrames> standing_{};
  static_assert(kActors <= 128, "two words hold every id");
  std::array<std::array<std::uint16_t, kActors>, kFrames> firstStanding_ = NoRecords();
  bool overflow_ = false;  // more records than firstStanding_ can name: it is not consulted
  bool walkEveryRecord_ = false;
};

}  // namespace qh::story
