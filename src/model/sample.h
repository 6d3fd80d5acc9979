// One key zone of a waveform: its playback fields, its frames, its source, and the position rules with their
// messages. The numeric fields are plain doubles: the model neither rounds nor checks them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/frames.h"
#include "model/sample_source.h"

namespace vorp {

// 0 no loop, 2 forward; any other value (from card dumps) is kept and counts as looped.
using LoopMode = double;

struct Sample {
  double rate = 0;
  double volume = 0;
  double detune = 0;
  double key = 0;
  double highKey = 0;
  LoopMode loopMode = 0;
  double loopStart = 0;
  double loopEnd = 0;
  double start = 0;
  double end = 0;
  std::string name = "Unnamed";
  Frames data;  // null means no frames
  std::optional<SampleSource> source;
  // Stable identity given by the store to the samples it holds; 0 until then.
  std::uint64_t id = 0;

  bool isLooped() const { return loopMode != 0; }
  std::optional<std::string> startError() const;
  std::optional<std::string> endError() const;
  std::optional<std::string> loopStartError() const;
  std::optional<std::string> loopEndError() const;
  bool hasSamplePositionError() const;
  bool hasError() const;
  std::string sourceLabel() const;
  std::size_t frames() const { return frameCount(data); }
};

}  // namespace vorp
