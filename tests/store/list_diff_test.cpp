// The splices between two id lists, checked by applying them, and where each object stood before.
#include "store/list_diff.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorp {
namespace {

using Ids = std::vector<std::uint64_t>;

// Replays the splices in order on a copy; each splice's `at` indexes the list as changed by the
// earlier splices. In "moved up", removing at 3 gives {1, 2, 3, 5}, and inserting 4 at 1 then
// gives {1, 4, 2, 3, 5}.
Ids applied(Ids ids, const std::vector<Splice>& splices) {
  for (const auto& splice : splices) {
    auto at = ids.begin() + static_cast<std::ptrdiff_t>(splice.at);
    at = ids.erase(at, at + static_cast<std::ptrdiff_t>(splice.removed));
    ids.insert(at, splice.inserted.begin(), splice.inserted.end());
  }
  return ids;
}

struct DiffCase {
  const char* title;
  Ids before;
  Ids after;
  std::vector<Splice> splices;
};

class ListDiffTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(ListDiffTest, SplicesTurnTheOldListIntoTheNewOne) {
  const auto& [title, before, after, splices] = GetParam();
  // Each case must both match the expected splices and, when replayed, turn `before` into `after`.
  auto diff = diffIds(before, after);
  EXPECT_EQ(diff.splices, splices) << title;
  EXPECT_EQ(applied(before, diff.splices), after) << title;
  // oldIndex holds, for each position in the new list, the old position of the same id, or nothing
  // if the id is new; find takes the first match, so the ids in each case are unique.
  ASSERT_EQ(diff.oldIndex.size(), after.size());
  for (std::size_t at = 0; at < after.size(); ++at) {
    auto old = std::find(before.begin(), before.end(), after[at]);
    if (old == before.end()) {
      EXPECT_FALSE(diff.oldIndex[at]) << title << " at " << at;
    } else {
      EXPECT_EQ(diff.oldIndex[at], static_cast<std::size_t>(old - before.begin())) << title << " at " << at;
    }
  }
}

// A single move becomes a removal plus an insertion, while reversing the list or shifting every
// element becomes one splice that replaces the whole list; for example, {1, 2, 3} to {2, 3, 4} is
// one splice of three elements, not a removal plus an append.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListDiffTest,
    ::testing::Values(DiffCase{"no change", {1, 2, 3}, {1, 2, 3}, {}}, DiffCase{"both empty", {}, {}, {}},
                      DiffCase{"appended", {1, 2}, {1, 2, 3}, {{2, 0, {3}}}},
                      DiffCase{"first of an empty list", {}, {7}, {{0, 0, {7}}}},
                      DiffCase{"put in the middle", {1, 2, 3}, {1, 9, 2, 3}, {{1, 0, {9}}}},
                      DiffCase{"removed from the middle", {1, 2, 3}, {1, 3}, {{1, 1, {}}}},
                      DiffCase{"all removed", {1, 2}, {}, {{0, 2, {}}}},
                      DiffCase{"moved down", {1, 2, 3, 4, 5}, {1, 3, 4, 2, 5}, {{1, 1, {}}, {3, 0, {2}}}},
                      DiffCase{"moved up", {1, 2, 3, 4, 5}, {1, 4, 2, 3, 5}, {{3, 1, {}}, {1, 0, {4}}}},
                      DiffCase{"two swapped", {1, 2}, {2, 1}, {{0, 1, {}}, {1, 0, {1}}}},
                      DiffCase{"replaced", {1, 2, 3}, {1, 8, 3}, {{1, 1, {8}}}},
                      DiffCase{"reversed", {1, 2, 3, 4}, {4, 3, 2, 1}, {{0, 4, {4, 3, 2, 1}}}},
                      DiffCase{"removed and added", {1, 2, 3}, {2, 3, 4}, {{0, 3, {2, 3, 4}}}}));

}  // namespace
}  // namespace vorp
