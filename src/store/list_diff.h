// How a list of objects, known by their ids, changed: the splices that turn the old order into the new one,
// kept small for the changes commands make (objects added or removed together, one object moved), and
// where each object of the new list stood in the old one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vorp {

struct Splice {
  std::size_t at = 0;
  std::size_t removed = 0;
  std::vector<std::uint64_t> inserted;
  bool operator==(const Splice&) const = default;
};

struct ListDiff {
  // Applied in order to the old list, they give the new one.
  std::vector<Splice> splices;
  // For each position of the new list, the object's position in the old list; none for a new object.
  std::vector<std::optional<std::size_t>> oldIndex;
};

ListDiff diffIds(std::span<const std::uint64_t> before, std::span<const std::uint64_t> after);

}  // namespace vorp
