// Small containers with the platform's names. Stack<T> is an ordered list with push/pop at
// the end, index access and removal of the first occurrence of a value. Deque and Map are
// the standard ones under the platform's names.
#pragma once
#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace mojo {

template <typename T>
class Stack {
 public:
  Stack() = default;
  Stack(std::initializer_list<T> items) : items_(items) {}

  int Length() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }

  void Push(const T& v) { items_.push_back(v); }
  void Push(T&& v) { items_.push_back(std::move(v)); }
  void Add(const T& v) { Push(v); }
  // Pop and Top of an empty stack give a default value.
  T Pop() {
    if (items_.empty()) return T{};
    T v = std::move(items_.back());
    items_.pop_back();
    return v;
  }
  T Top() const { return items_.empty() ? T{} : items_.back(); }

  // Index access; Get outside the stack gives a default value, Set ignores it.
  T Get(int i) const { return i >= 0 && i < Length() ? items_[i] : T{}; }
  void Set(int i, const T& v) {
    if (i >= 0 && i < Length()) items_[i] = v;
  }
  T& operator[](int i) { return items_[static_cast<size_t>(i)]; }
  const T& operator[](int i) const { return items_[static_cast<size_t>(i)]; }

  int FindIndex(const T& v) const {
    auto it = std::find(items_.begin(), items_.end(), v);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  bool Contains(const T& v) const { return FindIndex(v) >= 0; }
  // Removes the first occurrence; false when v is not there.
  bool Remove(const T& v) {
    int i = FindIndex(v);
    if (i < 0) return false;
    items_.erase(items_.begin() + i);
    return true;
  }
  int RemoveEach(const T& v) {
    auto n = std::erase(items_, v);
    return static_cast<int>(n);
  }
  void Erase(int i) {
    if (i >= 0 && i < Length()) items_.erase(items_.begin() + i);
  }
  void Insert(int i, const T& v) {
    i = std::clamp(i, 0, Length());
    items_.insert(items_.begin() + i, v);
  }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<T>& Items() { return items_; }
  const std::vector<T>& Items() const { return items_; }

 private:
  std::vector<T> items_;
};

template <typename T>
using Deque = std::deque<T>;
template <typename K, typename V>
using Map = std::map<K, V>;

}  // namespace mojo
