#pragma once

#include "game/character/save_files.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace Korvane {

/// Puts several save files of one folder on the disk as one step, so that a crash leaves either all the new files or
/// all the old ones (an item moved between a character and a storage is then never lost or doubled). Each file is
/// first written whole to a hidden name beside it; a journal naming them is written last; then every file is renamed
/// over its target and the journal removed. A journal left by a crash is finished by FinishInterrupted, which must
/// run before the folder's files are read or listed. The file contents are not touched.
namespace SaveFileCommit {

using File = std::pair<std::filesystem::path, std::vector<uint8_t>>;
using WriteFunction = std::function<void(const std::filesystem::path&, const std::vector<uint8_t>&)>;

/// The journal's name in the folder; it does not end in ".sav".
inline constexpr const char* JournalName = ".save-commit";

/// A set whose journal was written but whose files could not all be put in place: it is committed, some of its
/// targets may have changed, and it is finished by the next set of its folder or the next FinishInterrupted.
class NotInPlace : public SaveFileError {
public:
    using SaveFileError::SaveFileError;
};

/// All files must be in one folder. `write` replaces one file whole and throws on failure; on a failure before the
/// commit nothing of the targets has changed and the exception is passed on; after it, NotInPlace is thrown. A
/// commit of the folder that is not yet wholly in place is finished first; when it still cannot be, this set fails
/// untouched. A single file is written without a journal. Other processes saving into the folder are kept out
/// meanwhile.
void WriteTogether(const std::vector<File>& files, const WriteFunction& write);
/// Completes a commit whose journal was written, or clears the hidden files of one that was not.
void FinishInterrupted(const std::filesystem::path& folder);

}  // namespace SaveFileCommit

}  // namespace Korvane
