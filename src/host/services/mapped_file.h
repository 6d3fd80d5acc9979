// A regular file mapped read-only as the bytes of a FileBytes, with the checks that catch a file changed
// under the mapping: a page that vanished as the file shrank, or a new size or modification time.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "host/services/file_descriptor.h"
#include "platform/file_bytes.h"

namespace vorp {

// Maps the open file, whose status is `info`, and takes the descriptor over; none, with the descriptor left
// open, when the file cannot be mapped or guarded (the caller then reads it). `shown` names the file in the
// failure text.
std::unique_ptr<FileBytes::Holder> mapForReading(FileDescriptor& file, const struct stat& info,
                                                 const std::string& shown);

}  // namespace vorp
