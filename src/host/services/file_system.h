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

// No file larger than this is read: 4 GiB and 8 bytes. No RIFF file (a WAV file or a SoundFont bank) is
// larger, its size field counting 32 bits after an 8-byte header, and card images, card dumps and settings
// files are far smaller.
inline constexpr std::uint64_t kLargestReadFile = (std::uint64_t{1} << 32) + 8;

// The whole file, which must be a regular file of at most kLargestReadFile bytes.
Bytes readWholeFile(const std::string& path, const std::string& shown);

// The same into `bytes`, whose room is reused.
Bytes readWholeFileInto(const std::string& path, const std::string& shown, Bytes bytes);

// The bytes from `offset` put into `into`, as many as fit and the file holds, with the file's size; the file
// must be one readWholeFile would read.
FileRange readPartOfFile(const std::string& path, const std::string& shown, std::uint64_t offset,
                         std::span<std::uint8_t> into);

// The same, mapped read-only when it has at least `smallestMapped` bytes and the system can map it.
FileBytes mapWholeFile(const std::string& path, const std::string& shown, std::size_t smallestMapped);

// Replaces the file as a whole: the new bytes go to a temporary file in the same folder, which is flushed to
// the disk and renamed over the target. A reader sees the old bytes or the new ones, never a mix, and a
// failed write leaves the old file as it was. The target keeps its owner (where the writer may give it) and
// its permission bits; a link is written through, not replaced. A file with several names, or one in a
// folder that takes no new files, is overwritten in place once room for the new bytes is made.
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
