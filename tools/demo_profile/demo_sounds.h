// Generated sounds for the demo profile: decaying tones as frames and as 16-bit mono WAV files.
#pragma once

#include "model/frames.h"
#include "platform/host_services.h"

namespace vorp {

// A tone of the MIDI key, `seconds` long at `rate` Hz, with a few harmonics and a slow decay.
FrameList demoTone(double key, double seconds, double rate, double brightness);

// The frames as a 16-bit mono PCM WAV file.
Bytes wavFile(const FrameList& frames, double rate);

}  // namespace vorp
