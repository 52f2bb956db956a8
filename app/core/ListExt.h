#pragma once
// Three list operations shared by the popup stack and the gun's effect list.

#include <cassert>
#include <vector>

namespace quelmar::ListExt {

// The last element, or T's empty value when the list is absent or empty.
template <typename T>
T GetLastItem(const std::vector<T>* list) {
  if (list == nullptr || list->empty()) return T{};
  return list->back();
}
template <typename T>
T GetLastItem(const std::vector<T>& list) {
  return GetLastItem(&list);
}

// Removes the last element; nothing when the list is absent or empty.
template <typename T>
void RemoveLast(std::vector<T>* list) {
  if (list == nullptr || list->empty()) return;
  list->pop_back();
}
template <typename T>
void RemoveLast(std::vector<T>& list) {
  RemoveLast(&list);
}

// Moves the last element into `index` and drops the last slot: O(1), order not kept. `index` must be
// valid.
template <typename T>
void RemoveBySwap(std::vector<T>& list, std::size_t index) {
  assert(index < list.size());
  if (index != list.size() - 1) list[index] = std::move(list.back());
  list.pop_back();
}

}  // namespace quelmar::ListExt
