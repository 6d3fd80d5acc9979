// The splices between two lists of ids: the common start and end stay, a middle that is the old one turned by
// one place is one moved object, anything else is replaced as a whole.
#include "store/list_diff.h"

#include <algorithm>
#include <unordered_map>

namespace vorp {

namespace {

bool sameIds(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

ListDiff diffIds(std::span<const std::uint64_t> before, std::span<const std::uint64_t> after) {
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  auto oldMiddle = before.subspan(head, before.size() - head - tail);
  auto newMiddle = after.subspan(head, after.size() - head - tail);

  ListDiff diff;
  diff.oldIndex.resize(after.size());
  for (std::size_t i = 0; i < head; ++i) diff.oldIndex[i] = i;
  for (std::size_t i = 0; i < tail; ++i) diff.oldIndex[after.size() - 1 - i] = before.size() - 1 - i;
  if (oldMiddle.empty() && newMiddle.empty()) return diff;

  auto last = newMiddle.size() - 1;
  bool sameLength = oldMiddle.size() == newMiddle.size() && newMiddle.size() > 1;
  if (sameLength && newMiddle[last] == oldMiddle[0] && sameIds(newMiddle.first(last), oldMiddle.subspan(1))) {
    // The first object moved behind the others.
    diff.splices = {{head, 1, {}}, {head + last, 0, {oldMiddle[0]}}};
    for (std::size_t i = 0; i < last; ++i) diff.oldIndex[head + i] = head + i + 1;
    diff.oldIndex[head + last] = head;
    return diff;
  }
  if (sameLength && newMiddle[0] == oldMiddle[last] && sameIds(newMiddle.subspan(1), oldMiddle.first(last))) {
    // The last object moved before the others.
    diff.splices = {{head + last, 1, {}}, {head, 0, {oldMiddle[last]}}};
    diff.oldIndex[head] = head + last;
    for (std::size_t i = 1; i <= last; ++i) diff.oldIndex[head + i] = head + i - 1;
    return diff;
  }

  diff.splices = {{head, oldMiddle.size(), {newMiddle.begin(), newMiddle.end()}}};
  std::unordered_map<std::uint64_t, std::size_t> removed;
  for (std::size_t i = 0; i < oldMiddle.size(); ++i) removed.emplace(oldMiddle[i], head + i);
  for (std::size_t i = 0; i < newMiddle.size(); ++i)
    if (auto found = removed.find(newMiddle[i]); found != removed.end())
      diff.oldIndex[head + i] = found->second;
  return diff;
}

}  // namespace vorp
