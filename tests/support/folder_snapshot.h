#pragma once

// What a folder holds, to compare it before and after a run.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::testing {

/// Every entry under a folder: its path relative to the folder (UTF-8, '/' between the names)
/// and its content. Two snapshots of a folder are equal when nothing in it was written.
using Snapshot = std::map<std::string, std::string>;

/// The content that a snapshot gives a folder, when folders are listed.
inline constexpr std::string_view kFolderContent = "<folder>";

enum class Listing {
  Files,            // the regular files (and links)
  FilesAndFolders,  // the folders too, as kFolderContent, so that a folder made or removed shows
};

/// The entries under `folder` that `listing` names, recursively. A symbolic link is not
/// followed: its content is "<link to TARGET>". `leftOut` holds paths relative to the folder that
/// are left out with everything below them: what a run leaves there by design (the lock file,
/// the FSH tool's work folder). Fails the test when the folder cannot be listed.
Snapshot TakeSnapshot(const std::filesystem::path& folder, Listing listing = Listing::Files,
                      const std::vector<std::filesystem::path>& leftOut = {});

/// `snapshot` with the times in the install record (InstallRecordFile(), as the snapshot names
/// it) written as "<time>": two runs of the same work that end in different seconds leave equal
/// snapshots, while the rest of the record (its entries and fingerprints) is still compared.
Snapshot WithoutRecordTimes(Snapshot snapshot);

/// The names whose content differs between the two, and those that only one of them has.
std::set<std::string> ChangedNames(const Snapshot& before, const Snapshot& after);

/// The names one a line, for a failure message.
std::string ListNames(const std::set<std::string>& names);

/// Readable differences between two snapshots (missing, changed and extra entries, with their
/// sizes), for failure messages; empty when they are equal.
std::string DescribeDifferences(const Snapshot& expected, const Snapshot& actual);

}  // namespace kestrova::testing
