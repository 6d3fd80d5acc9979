// Grouping SFZ regions by root key and choosing one region per group by its lovel.
#include "import/sfz_choice.h"

#include <cmath>
#include <map>

namespace vorp {
namespace {

std::optional<int> digitValue(char c, int base) {
  int value = 0;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  else
    return std::nullopt;
  return value < base ? std::optional<int>(value) : std::nullopt;
}

// True when rank `a` is at least rank `b`; none is the top rank.
bool ranksAtLeast(const std::optional<double>& a, const std::optional<double>& b) {
  if (!a) return true;
  if (!b) return false;
  return *a >= *b;
}

// The order of the groups: key numbers ascending, then NaN, then no key.
struct GroupOrder {
  bool operator()(const std::optional<double>& a, const std::optional<double>& b) const {
    return classOf(a) != classOf(b) ? classOf(a) < classOf(b) : classOf(a) == 0 && *a < *b;
  }
  static int classOf(const std::optional<double>& key) { return !key ? 2 : std::isnan(*key) ? 1 : 0; }
};

}  // namespace

std::optional<double> sfzLovelRank(const std::optional<std::string>& lovel) {
  if (!lovel) return std::nullopt;
  std::string_view text = *lovel;
  double sign = 1;
  if (text.starts_with('+') || text.starts_with('-')) {
    if (text.front() == '-') sign = -1;
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  double value = 0;
  std::size_t digits = 0;
  for (; digits < text.size(); ++digits) {
    auto digit = digitValue(text[digits], base);
    if (!digit) break;
    value = value * base + *digit;
  }
  if (digits == 0) return std::nullopt;
  return sign * value;
}

std::vector<SfzRegion> chooseSfzRegions(const std::vector<SfzRegion>& regions) {
  std::map<std::optional<double>, const SfzRegion*, GroupOrder> chosen;
  for (const auto& region : regions) {
    auto [place, inserted] = chosen.try_emplace(region.pitchKeycenter, &region);
    if (!inserted && ranksAtLeast(sfzLovelRank(region.lovel), sfzLovelRank(place->second->lovel)))
      place->second = &region;
  }
  std::vector<SfzRegion> out;
  out.reserve(chosen.size());
  for (const auto& [key, region] : chosen) out.push_back(*region);
  return out;
}

}  // namespace vorp
