/*
 * Writes a sample's frames as JSON for drawing. The frames are cut into width nearly equal spans,
 * and each span gives its least and greatest frame.
 */
#include "store/sample_columns.h"

#include <algorithm>

#include "base/json_writer.h"

namespace vorp {

std::string sampleColumnsJson(std::uint64_t sampleId, const Frames& frames, std::size_t width) {
  JsonWriter out;
  out.beginObject();
  out.key("sampleId").value(sampleId);
  std::size_t length = frameCount(frames);
  out.key("frameCount").value(length);
  out.key("columns").beginArray();
  if (length > 0) {
    for (std::size_t n = 0; n < width; ++n) {
      std::size_t from = n * length / width;
      // Example: with 2 frames and width 4, column 0 would span 0 to 0, so it is widened to frame
      // 0.
      std::size_t to = std::max((n + 1) * length / width, from + 1);
      auto [least, greatest] = std::minmax_element(frames->begin() + from, frames->begin() + to);
      out.value(static_cast<int>(*least)).value(static_cast<int>(*greatest));
    }
  }
  out.endArray();
  out.endObject();
  return out.take();
}

}  // namespace vorp
