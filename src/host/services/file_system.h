// The file services' work on the disk, as blocking calls for a worker thread (or, for the quick ones, the
// loop).
//
// `path` is what the system is given; `shown` is the path as the caller passed it, which the failure texts
// name. Every failure is a HostFailure with the text of file_failures.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/host_services.h"

namespace vorp {

Bytes readWholeFile(const std::string& path, const std::string& shown);

// Replaces the file as a whole: the new bytes go to a temporary file in the same folder, which is flushed to
// the disk and renamed over the target. A reader sees the old bytes or the new ones, never a mix, and a
// failed write leaves the old file as it was. The target keeps its permission bits; a link is written
// through, not replaced.
void replaceFileContents(const std::string& path, const std::string& shown,
                         std::span<const std::uint8_t> bytes);

// The folder's entries in the system's order, without "." and ".."; names that are not UTF-8 and entries that
// cannot be examined are left out.
std::vector<DirectoryEntry> listFolder(const std::string& path, const std::string& shown);

// True when the path, links followed, leads to something.
bool pathLeadsSomewhere(const std::string& path);

// Removes a file or link (never a link's target), or a folder when empty.
void removeEntry(const std::string& path, const std::string& shown);

}  // namespace vorp
