// The position rules of a sample, each position giving the message of its first rule that holds, and the
// label of its source.
#include "model/sample.h"

#include "model/notes.h"

namespace vorp {

// Rules are tried in order and the first that holds gives the message; start may equal loopStart
// but not end.
std::optional<std::string> Sample::startError() const {
  if (start >= end) return "Start should be before end";
  if (isLooped() && start > loopStart) return "Start should be before loop start";
  if (isLooped() && start > loopEnd) return "Start should be beforeloop end";
  return std::nullopt;
}

std::optional<std::string> Sample::endError() const {
  if (end <= start) return "End should be after start";
  if (isLooped() && end < loopStart) return "End should be after loop start";
  if (isLooped() && end < loopEnd) return "End should be after loop end";
  return std::nullopt;
}

std::optional<std::string> Sample::loopStartError() const {
  // Loop positions are not judged at all while loopMode is 0.
  if (!isLooped()) return std::nullopt;
  if (loopStart >= loopEnd) return "Loop start should be before loop end";
  if (loopStart >= end) return "Loop start should be before end";
  if (loopStart < start) return "Loop start should be after start";
  return std::nullopt;
}

std::optional<std::string> Sample::loopEndError() const {
  if (!isLooped()) return std::nullopt;
  // loopEnd may equal end; loopEnd equal to loopStart is reported by loopStartError, not here.
  if (loopEnd > end) return "Loop end should be before end";
  if (loopEnd < loopStart) return "Loop end should be after loop start";
  return std::nullopt;
}

bool Sample::hasSamplePositionError() const {
  // Every rule is a comparison, so a NaN position satisfies none of them and gives no error.
  return startError() || endError() || loopStartError() || loopEndError();
}

bool Sample::hasError() const {
  // A sample without frames is an error even when its positions are fine.
  return frames() == 0 || hasSamplePositionError();
}

std::string Sample::sourceLabel() const {
  if (!source) return "-";
  // A file name without a dot gives an empty label, since fileStem returns empty text then; only a
  // path ending in a separator gives "Unnamed".
  if (source->type() == "audio") return fileStem(source->filepath()).value_or("Unnamed");
  if (source->type() == "sf2") {
    // For example "bank.sf2 / Zone 3 / Velocity 127"; missing members read "undefined".
    return source->filepath() + " / Zone " + source->memberText("zone") + " / Velocity " +
           source->memberText("velocity");
  }
  return "-";
}

}  // namespace vorp
