// Overwriting a file where it is, for the files that cannot be replaced by a new one: those in a folder that
// takes no new files, and those with more than one name (replacing one name would part it from the others).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorp {

// Room for the new contents is made first, so that a disk that cannot hold them fails the write before a
// byte of the old contents changes; the write fails the same way, before anything changes, when the new size
// passes the process's file size limit. False, with nothing changed, where the file system cannot make room
// ahead of the write. Throws HostFailure with the write services' texts.
bool overwriteInPlace(const std::string& path, const std::string& shown, std::span<const std::uint8_t> bytes);

}  // namespace vorp
