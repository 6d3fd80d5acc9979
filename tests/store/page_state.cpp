// Applying updates to a whole snapshot: plain members replaced, list changes spliced by id.
#include "store/page_state.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace vorp {

namespace {

using Json = nlohmann::json;

// Every refusal in this file goes through here, so a caller sees one std::runtime_error whose
// message begins with the same words, whichever check failed.
[[noreturn]] void misfit(const std::string& what) {
  throw std::runtime_error("the update does not fit: " + what);
}

// `item` put in place of `old` (null for an object new to its list).
using ApplyItem = Json (*)(const Json& old, const Json& item);

// Used for card tabs and samples: the item as sent replaces the old object whole, and the old one
// is not read.
Json replaceItem(const Json&, const Json& item) {
  return item;
}

// Rebuilds a list from a change of the form {length, splices, items}. Each splice [at, count,
// id...] removes count places at `at` and puts placeholders for the listed ids there. An object
// that a splice removed is kept by id, so a move costs no resent object. For example, ids
// [a,b,c,d] with splices [[0,1],[2,0,a]] give [b,c,d], then [b,c,a,d], and a is filled from the
// removed objects.
Json applyListChange(const Json& list, const Json& change, ApplyItem apply) {
  // Each place holds an object, or for an object put in by a splice, its id until it is found.
  struct Place {
    std::optional<Json> object;
    // Holds the object's id as well, so that a placeholder can be matched against removed objects
    // and items.
    std::uint64_t id = 0;
  };
  std::vector<Place> places;
  for (const auto& object : list) places.push_back({object, object.at("id").get<std::uint64_t>()});
  // Keyed by id. emplace keeps the first object removed under an id if the same id is removed
  // twice.
  std::map<std::uint64_t, Json> removed;
  for (const auto& splice : change.value("splices", Json::array())) {
    auto at = splice.at(0).get<std::size_t>();
    auto count = splice.at(1).get<std::size_t>();
    // at equal to the size with count 0 is an append. For example, the splice [29,0,id] on 29 tabs
    // adds a 30th.
    if (at + count > places.size()) misfit("a splice past the end of its list");
    for (std::size_t i = at; i < at + count; ++i)
      if (places[i].object) removed.emplace(places[i].id, *places[i].object);
    places.erase(places.begin() + static_cast<std::ptrdiff_t>(at),
                 places.begin() + static_cast<std::ptrdiff_t>(at + count));
    std::vector<Place> inserted;
    for (std::size_t i = 2; i < splice.size(); ++i)
      inserted.push_back({std::nullopt, splice[i].get<std::uint64_t>()});
    places.insert(places.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
  }
  // Placeholders are resolved only after every splice has run. With [[2,0,a],[0,1]], a is still at
  // 0 when its placeholder goes in, and it is removed by the later splice, yet it is still found
  // here.
  for (auto& place : places) {
    if (place.object) continue;
    if (auto found = removed.find(place.id); found != removed.end()) place.object = found->second;
  }
  // Item indexes count places in the list after the splices. An item gets the old object only when
  // its place holds a real object with the same id; otherwise apply sees null and builds the
  // object from the item alone.
  for (const auto& entry : change.value("items", Json::array())) {
    auto index = entry.at(0).get<std::size_t>();
    const auto& item = entry.at(1);
    if (index >= places.size()) misfit("an item past the end of its list");
    auto& place = places[index];
    bool known = place.object && place.id == item.at("id").get<std::uint64_t>();
    place.object = apply(known ? *place.object : Json(), item);
    // The id is taken from the result, so a later item at the same index is compared with the
    // object that now stands there.
    place.id = place.object->at("id").get<std::uint64_t>();
  }
  // The length is checked after both splices and items, against the length the sender reports.
  if (places.size() != change.at("length").get<std::size_t>()) misfit("a list of another length");
  Json result = Json::array();
  for (auto& place : places) {
    // A placeholder that matched no removed object and got no item has no object to show.
    if (!place.object) misfit("an id without its object: " + std::to_string(place.id));
    result.push_back(std::move(*place.object));
  }
  return result;
}

// A change whose samples member is an array is a whole waveform and replaces the old one.
// Otherwise every member except samples comes from the change as sent. The samples are then either
// a list change applied to the old samples, or, when the member is absent, the old samples kept.
Json applyWaveform(const Json& old, const Json& change) {
  if (change.contains("samples") && change["samples"].is_array()) return change;
  // A partial change needs the old waveform, and that is null when the place was new or held
  // another id.
  if (old.is_null()) misfit("a change of a waveform that the page does not hold");
  Json result = change;
  result["samples"] = change.contains("samples")
                          ? applyListChange(old["samples"], change["samples"], replaceItem)
                          : old["samples"];
  return result;
}

}  // namespace

// The base must equal the held revision. "cards" is a list change, and a selectedCard object whose
// waveforms is not an array changes only the shown card's waveforms. Every other member, including
// revision, a null selectedCard or a whole card, replaces the held value.
Json applyUpdate(const Json& state, const Json& update) {
  if (update.at("base") != state.at("revision")) misfit("it builds on another revision");
  Json result = state;
  for (const auto& [name, value] : update.items()) {
    if (name == "base") continue;
    if (name == "cards") {
      result[name] = applyListChange(state[name], value, replaceItem);
    } else if (name == "selectedCard" && value.is_object() && !value.at("waveforms").is_array()) {
      const auto& held = state[name];
      // The ids must match, so a partial change is never laid over a different card.
      if (!held.is_object() || held.at("id") != value.at("id"))
        misfit("a change of a card the page does not show");
      // The held card's other members stay as they were; only its waveforms list is rebuilt.
      result[name]["waveforms"] = applyListChange(held["waveforms"], value["waveforms"], applyWaveform);
    } else {
      result[name] = value;
    }
  }
  return result;
}

}  // namespace vorp
