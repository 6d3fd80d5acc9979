// Assembles small SoundFont banks byte by byte for the reader's tests: instruments made of zones of
// generators, sample headers over appended sample data, and raw chunks and lists for banks that lie.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorp::test {

using SfBytes = std::vector<std::uint8_t>;

inline void putU16(SfBytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void putU32(SfBytes& out, std::uint32_t value) {
  putU16(out, static_cast<std::uint16_t>(value));
  putU16(out, static_cast<std::uint16_t>(value >> 16));
}
inline void putText(SfBytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}
// A 20-byte name field: the text cut or padded with zero bytes.
inline void putName(SfBytes& out, std::string_view name) {
  for (std::size_t i = 0; i < 20; ++i)
    out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
}

// An id, the body's size and the body.
inline SfBytes chunk(std::string_view id, const SfBytes& body) {
  SfBytes out;
  putText(out, id);
  putU32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// A RIFF or LIST chunk: its type, then the children.
inline SfBytes list(std::string_view id, std::string_view type, const std::vector<SfBytes>& children) {
  SfBytes body;
  putText(body, type);
  for (const auto& child : children) body.insert(body.end(), child.begin(), child.end());
  return chunk(id, body);
}

struct Sf2Gen {
  std::uint16_t op = 0;
  std::int16_t amount = 0;
};

namespace gen {
inline Sf2Gen keyRange(int low, int high) {
  return {43, static_cast<std::int16_t>(high << 8 | low)};
}
inline Sf2Gen sampleID(int id) {
  return {53, static_cast<std::int16_t>(id)};
}
}  // namespace gen

// Positions are absolute, in sample points from the start of the sample data.
struct Sf2Header {
  std::string name = "sample";
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t loopStart = 0;
  std::uint32_t loopEnd = 0;
  std::uint32_t sampleRate = 44100;
  std::uint8_t originalPitch = 60;
  std::int8_t pitchCorrection = 0;
};

class Sf2Builder {
 public:
  using Zone = std::vector<Sf2Gen>;

  Sf2Builder& instrument(std::string name, std::vector<Zone> zones) {
    instruments_.push_back({std::move(name), std::move(zones)});
    return *this;
  }

  // Appends the frames to the sample data and a header over them with positions relative to the frames
  // (the end defaults to their count); answers the header's sample ID.
  int sample(const std::vector<std::int16_t>& frames, Sf2Header header = {}) {
    auto base = static_cast<std::uint32_t>(data_.size());
    if (header.end == 0) header.end = static_cast<std::uint32_t>(frames.size());
    header.start += base;
    header.end += base;
    header.loopStart += base;
    header.loopEnd += base;
    data_.insert(data_.end(), frames.begin(), frames.end());
    return this->header(header);
  }
  // A header as given, positions absolute.
  int header(Sf2Header header) {
    headers_.push_back(std::move(header));
    return static_cast<int>(headers_.size() - 1);
  }

  // Leaves a chunk out, or writes another body for it.
  Sf2Builder& omit(std::string id) {
    omitted_.insert(std::move(id));
    return *this;
  }
  Sf2Builder& replace(std::string id, SfBytes body) {
    replaced_[std::move(id)] = std::move(body);
    return *this;
  }

  SfBytes build() const {
    std::map<std::string, SfBytes> body;
    for (auto& [id, content] : bodies()) body[id] = replaced_.count(id) ? replaced_.at(id) : content;
    auto present = [&](const std::string& id) { return !omitted_.count(id); };
    std::vector<SfBytes> sdta, pdta;
    if (present("smpl")) sdta.push_back(chunk("smpl", body["smpl"]));
    pdta.push_back(chunk("phdr", SfBytes(38, 0)));
    for (const char* id : {"inst", "ibag", "igen", "shdr"}) {
      if (id == std::string_view("igen")) pdta.push_back(chunk("imod", SfBytes(10, 0)));
      if (present(id)) pdta.push_back(chunk(id, body[id]));
    }
    SfBytes version;
    putU16(version, 2);
    putU16(version, 1);
    return list("RIFF", "sfbk",
                {list("LIST", "INFO", {chunk("ifil", version)}), list("LIST", "sdta", sdta),
                 list("LIST", "pdta", pdta)});
  }

 private:
  // The bodies of the instrument and sample chunks, as (id, body).
  std::vector<std::pair<std::string, SfBytes>> bodies() const {
    SfBytes inst, ibag, igen, shdr, smpl;
    std::uint16_t bagCount = 0, genCount = 0;
    for (const auto& [name, zones] : instruments_) {
      putName(inst, name);
      putU16(inst, bagCount);
      for (const auto& zone : zones) {
        putU16(ibag, genCount);
        putU16(ibag, 0);
        ++bagCount;
        for (const auto& g : zone) {
          putU16(igen, g.op);
          putU16(igen, static_cast<std::uint16_t>(g.amount));
          ++genCount;
        }
      }
    }
    putName(inst, "EOI");
    putU16(inst, bagCount);
    putU16(ibag, genCount);
    putU16(ibag, 0);
    putU32(igen, 0);
    for (const auto& h : headers_) putHeader(shdr, h);
    putHeader(shdr, Sf2Header{"EOS", 0, 0, 0, 0, 0, 0, 0});
    for (auto value : data_) putU16(smpl, static_cast<std::uint16_t>(value));
    return {{"smpl", smpl}, {"inst", inst}, {"ibag", ibag}, {"igen", igen}, {"shdr", shdr}};
  }

  static void putHeader(SfBytes& out, const Sf2Header& h) {
    putName(out, h.name);
    putU32(out, h.start);
    putU32(out, h.end);
    putU32(out, h.loopStart);
    putU32(out, h.loopEnd);
    putU32(out, h.sampleRate);
    out.push_back(h.originalPitch);
    out.push_back(static_cast<std::uint8_t>(h.pitchCorrection));
    putU16(out, 0);
    putU16(out, 1);
  }

  struct Instrument {
    std::string name;
    std::vector<Zone> zones;
  };
  std::vector<Instrument> instruments_;
  std::vector<Sf2Header> headers_;
  std::vector<std::int16_t> data_;
  std::set<std::string> omitted_;
  std::map<std::string, SfBytes> replaced_;
};

}  // namespace vorp::test
