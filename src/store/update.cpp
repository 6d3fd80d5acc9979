// The update of one turn of the loop: what differs between the state and what the page holds (the mirror),
// found from the commands' marks and the lists' ids, so that its cost follows the change and not the card.
// Building it moves the mirror on to the state and clears the marks.
#include <algorithm>
#include <cmath>

#include "store/app_store.h"
#include "store/list_diff.h"
#include "store/snapshot_writers.h"

namespace vorp {

namespace {

// Equal low keys; a top key that is not a number gives one that is not either, and that stays the same.
bool sameKey(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

template <typename Object, typename Id>
std::vector<std::uint64_t> idsOf(const std::vector<Object>& objects, Id&& id) {
  std::vector<std::uint64_t> ids;
  ids.reserve(objects.size());
  for (const auto& object : objects) ids.push_back(id(object));
  return ids;
}

template <typename Object>
std::vector<std::uint64_t> idsOf(const std::vector<Object>& objects) {
  return idsOf(objects, [](const Object& object) { return object.id; });
}

SentWaveform sentWaveformOf(const Waveform& waveform) {
  SentWaveform sent{WaveformMembers::of(waveform), idsOf(waveform.samples), {}};
  sent.lowKeys.reserve(waveform.samples.size());
  for (std::size_t i = 0; i < waveform.samples.size(); ++i) sent.lowKeys.push_back(lowKeyAt(waveform, i));
  return sent;
}

// What an update says of one waveform of the selected card.
struct WaveformPlan {
  std::size_t index = 0;
  bool isNew = false;
  std::vector<Splice> sampleSplices;
  std::vector<std::size_t> samples;  // positions of the samples to send, ascending
  bool samplesChanged() const { return !sampleSplices.empty() || !samples.empty(); }
};

// What an update says of the selected card when it is the one the page holds.
struct CardPlan {
  std::vector<Splice> splices;
  std::vector<WaveformPlan> waveforms;
  bool changed() const { return !splices.empty() || !waveforms.empty(); }
};

// Which of the waveform's samples go, and how their list changed; `sent` moves on to the waveform.
// False when nothing of the waveform changed.
bool planWaveform(const Waveform& waveform, SentWaveform& sent, const WaveformMarks* marks,
                  WaveformPlan& plan) {
  auto membersBefore = sent.members;
  if ((marks && marks->reordered) || waveform.samples.size() != sent.sampleIds.size()) {
    auto now = sentWaveformOf(waveform);
    auto diff = diffIds(sent.sampleIds, now.sampleIds);
    for (std::size_t at = 0; at < now.sampleIds.size(); ++at) {
      auto old = diff.oldIndex[at];
      if (!old || !sameKey(sent.lowKeys[*old], now.lowKeys[at]) ||
          (marks && marks->setSamples.contains(now.sampleIds[at])))
        plan.samples.push_back(at);
    }
    plan.sampleSplices = std::move(diff.splices);
    sent = std::move(now);
  } else if (marks && !marks->setSamples.empty()) {
    sent.members = WaveformMembers::of(waveform);
    // Without a reorder each sample is still where the command found it.
    for (auto [id, index] : marks->setSamples)
      if (index < waveform.samples.size() && waveform.samples[index].id == id) plan.samples.push_back(index);
    std::sort(plan.samples.begin(), plan.samples.end());
  } else {
    sent.members.name = waveform.name;
  }
  return !(sent.members == membersBefore) || plan.samplesChanged();
}

// Plans the card change against the waveforms the page holds, and moves them on to the card's.
CardPlan planCard(const Card& card, std::vector<SentWaveform>& sent, const ChangeMarks& marks) {
  auto diff = diffIds(idsOf(sent, [](const SentWaveform& waveform) { return waveform.members.id; }),
                      idsOf(card.waveforms));
  CardPlan plan{std::move(diff.splices), {}};
  std::vector<SentWaveform> next;
  next.reserve(card.waveforms.size());
  for (std::size_t at = 0; at < card.waveforms.size(); ++at) {
    const auto& waveform = card.waveforms[at];
    auto old = diff.oldIndex[at];
    WaveformPlan waveformPlan;
    waveformPlan.index = at;
    if (!old) {
      next.push_back(sentWaveformOf(waveform));
      waveformPlan.isNew = true;
      plan.waveforms.push_back(std::move(waveformPlan));
      continue;
    }
    next.push_back(std::move(sent[*old]));
    auto found = marks.find(waveform.id);
    if (planWaveform(waveform, next.back(), found == marks.end() ? nullptr : &found->second, waveformPlan))
      plan.waveforms.push_back(std::move(waveformPlan));
  }
  sent = std::move(next);
  return plan;
}

// Card::hasErrors, with each waveform's error state as the updates last judged it.
bool errorsOfSentCard(const Card& card, const std::vector<SentWaveform>& sent) {
  return card.idError() || card.name.empty() || card.waveforms.empty() ||
         std::any_of(sent.begin(), sent.end(),
                     [](const SentWaveform& waveform) { return waveform.members.hasError; });
}

template <typename WriteItem>
void writeListChange(JsonWriter& out, std::size_t length, const std::vector<Splice>& splices,
                     const std::vector<std::size_t>& items, WriteItem&& writeItem) {
  out.beginObject();
  out.key("length").value(length);
  if (!splices.empty()) {
    out.key("splices").beginArray();
    for (const auto& splice : splices) {
      out.beginArray();
      out.value(splice.at).value(splice.removed);
      for (auto id : splice.inserted) out.value(id);
      out.endArray();
    }
    out.endArray();
  }
  if (!items.empty()) {
    out.key("items").beginArray();
    for (std::size_t index = 0; index < items.size(); ++index) {
      out.beginArray();
      out.value(items[index]);
      writeItem(out, index);
      out.endArray();
    }
    out.endArray();
  }
  out.endObject();
}

void writeWaveformChange(JsonWriter& out, const Waveform& waveform, const SentWaveform& sent,
                         const WaveformPlan& plan) {
  if (plan.isNew) {
    writeWaveform(out, waveform, sent.members);
    return;
  }
  out.beginObject();
  writeWaveformMembers(out, sent.members);
  if (plan.samplesChanged()) {
    out.key("samples");
    writeListChange(out, waveform.samples.size(), plan.sampleSplices, plan.samples,
                    [&](JsonWriter& item, std::size_t i) {
                      auto at = plan.samples[i];
                      writeSample(item, waveform.samples[at], sent.lowKeys[at]);
                    });
  }
  out.endObject();
}

}  // namespace

std::string AppStore::updateJson() {
  JsonWriter out;
  out.beginObject();
  out.key("revision").value(revision_);
  out.key("base").value(sentRevision_);
  sentRevision_ = revision_;
  auto marks = std::move(marks_);
  marks_.clear();

  // The selected card first: its waveforms' error states decide the card's.
  auto* card = selectedCard();
  bool selectedErrors = false;
  if (!card) {
    if (mirror_.selectedCardId) out.key("selectedCard").null();
    mirror_.selectedCardId.reset();
    mirror_.waveforms.clear();
  } else if (mirror_.selectedCardId != card->id) {
    mirror_.selectedCardId = card->id;
    mirror_.waveforms.clear();
    std::vector<WaveformMembers> members;
    for (const auto& waveform : card->waveforms) {
      mirror_.waveforms.push_back(sentWaveformOf(waveform));
      members.push_back(mirror_.waveforms.back().members);
    }
    out.key("selectedCard");
    writeSelectedCard(out, *card, members);
  } else if (auto plan = planCard(*card, mirror_.waveforms, marks); plan.changed()) {
    std::vector<std::size_t> items;
    for (const auto& waveform : plan.waveforms) items.push_back(waveform.index);
    out.key("selectedCard").beginObject();
    out.key("id").value(card->id);
    out.key("waveforms");
    writeListChange(out, card->waveforms.size(), plan.splices, items, [&](JsonWriter& item, std::size_t i) {
      auto at = plan.waveforms[i].index;
      writeWaveformChange(item, card->waveforms[at], mirror_.waveforms[at], plan.waveforms[i]);
    });
    out.endObject();
  }
  if (card) selectedErrors = errorsOfSentCard(*card, mirror_.waveforms);

  // Tab summaries: the ones opened or changed go.
  std::vector<std::uint64_t> cardIds;
  std::vector<std::string> summaries;
  for (const auto& open : cards_) {
    cardIds.push_back(open->id);
    bool errors = open.get() == card ? selectedErrors : cardHasErrors(*open);
    summaries.push_back(jsonText([&](JsonWriter& text) { writeCardSummary(text, *open, errors); }));
  }
  auto cardsDiff = diffIds(mirror_.cardIds, cardIds);
  std::vector<std::size_t> changedCards;
  for (std::size_t at = 0; at < cardIds.size(); ++at) {
    auto old = cardsDiff.oldIndex[at];
    if (!old || mirror_.cardSummaries[*old] != summaries[at]) changedCards.push_back(at);
  }
  if (!cardsDiff.splices.empty() || !changedCards.empty()) {
    out.key("cards");
    writeListChange(out, cards_.size(), cardsDiff.splices, changedCards,
                    [&](JsonWriter& item, std::size_t i) {
                      const auto& open = *cards_[changedCards[i]];
                      writeCardSummary(item, open, &open == card ? selectedErrors : cardHasErrors(open));
                    });
  }
  mirror_.cardIds = std::move(cardIds);
  mirror_.cardSummaries = std::move(summaries);

  for (const auto& [name, write] : plainMembers(selectedErrors)) {
    auto text = jsonText(write);
    auto sent = mirror_.members.find(name);
    if (sent != mirror_.members.end() && sent->second == text) continue;
    out.key(name);
    write(out);
    mirror_.members.insert_or_assign(std::string(name), std::move(text));
  }
  out.endObject();
  return out.take();
}

void AppStore::markSampleSet(std::size_t index) {
  if (auto* waveform = selectedWaveform())
    marks_[waveform->id].setSamples.emplace(waveform->samples.at(index).id, index);
}

void AppStore::markSamplesReordered() {
  if (auto* waveform = selectedWaveform()) marks_[waveform->id].reordered = true;
}

}  // namespace vorp
