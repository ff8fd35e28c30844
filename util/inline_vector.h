// A vector that keeps its first N elements inside itself and only goes to the heap beyond them.
//
// The story queries hand back short lists (the hatreds of one character, the events of one
// frame) thousands of times per solve; with the elements inline, asking costs no allocation.
// Holds trivially copyable values only (pointers, ids), which keeps copying a plain memcpy.
// Iterators are pointers and are invalidated by growth, as with std::vector.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace qh::util {

template <class T, std::size_t N>
class InlineVector {
  static_assert(std::is_trivially_copyable_v<T>, "InlineVector holds plain values only");
  static_assert(N > 0);

 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;

  InlineVector() = default;
  InlineVector(std::initializer_list<T> items) { Append(items.begin(), items.size()); }
  InlineVector(const InlineVector& other) { Append(other.data(), other.size()); }
  InlineVector(InlineVector&& other) noexcept { Take(other); }
  InlineVector& operator=(const InlineVector& other) {
    if (this != &other) {
      size_ = 0;
      Append(other.data(), other.size());
    }
    return *this;
  }
  InlineVector& operator=(InlineVector&& other) noexcept {
    if (this != &other) {
      Release();
      Take(other);
    }
    return *this;
  }
  ~InlineVector() { Release(); }

  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }

  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  const T* cbegin() const { return data_; }
  const T* cend() const { return data_ + size_; }

  T& operator[](std::size_t i) {
    assert(i < size_);
    return data_[i];
  }
  const T& operator[](std::size_t i) const {
    assert(i < size_);
    return data_[i];
  }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }

  void push_back(const T& value) {
    if (size_ == capacity_) Grow(size_ + 1);
    data_[size_++] = value;
  }
  void pop_back() {
    assert(size_ > 0);
    --size_;
  }
  void clear() { size_ = 0; }
  void reserve(std::size_t n) {
    if (n > capacity_) Grow(n);
  }

  // Removes [first, last) and returns the position after the removed range.
  T* erase(const T* first, const T* last) {
    T* at = data_ + (first - data_);
    const std::size_t removed = static_cast<std::size_t>(last - first);
    std::memmove(at, last, static_cast<std::size_t>(end() - last) * sizeof(T));
    size_ -= removed;
    return at;
  }
  T* erase(const T* at) { return erase(at, at + 1); }

  bool operator==(const InlineVector& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

 private:
  bool OnHeap() const { return data_ != inline_; }

  void Append(const T* items, std::size_t n) {
    reserve(size_ + n);
    if (n > 0) std::memcpy(data_ + size_, items, n * sizeof(T));
    size_ += n;
  }

  void Grow(std::size_t atLeast) {
    const std::size_t capacity = std::max(atLeast, capacity_ * 2);
    T* bigger = static_cast<T*>(::operator new(capacity * sizeof(T)));
    if (size_ > 0) std::memcpy(bigger, data_, size_ * sizeof(T));
    Release();
    data_ = bigger;
    capacity_ = capacity;
  }

  void Release() {
    if (OnHeap()) ::operator delete(data_);
    data_ = inline_;
    capacity_ = N;
  }

  // Leaves `other` empty and inline.
  void Take(InlineVector& other) {
    if (other.OnHeap()) {
      data_ = other.data_;
      capacity_ = other.capacity_;
      size_ = other.size_;
    } else {
      data_ = inline_;
      capacity_ = N;
      size_ = other.size_;
      if (size_ > 0) std::memcpy(inline_, other.inline_, size_ * sizeof(T));
    }
    other.data_ = other.inline_;
    other.capacity_ = N;
    other.size_ = 0;
  }

  T* data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
  T inline_[N];
};

// As std::erase_if for std::vector: removes the elements for which `pred` holds, keeping the
// order of the others, and returns how many went.
template <class T, std::size_t N, class P>
std::size_t erase_if(InlineVector<T, N>& v, P pred) {
  T* kept = std::remove_if(v.begin(), v.end(), pred);
  const std::size_t removed = static_cast<std::size_t>(v.end() - kept);
  v.erase(kept, v.end());
  return removed;
}

}  // namespace qh::util
