#include "services/lanhost/save_file_commit.h"

#include "game/character/save_files.h"

#include "engine/base/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>

namespace Korvane {

namespace save_file_commit {

constexpr std::string_view LogTag = "SaveFiles";
constexpr std::string_view JournalHead = "DRVCOMMIT 1";
constexpr std::string_view JournalEnd = "end";
constexpr std::string_view PendingSuffix = ".commit";

// One commit or recovery at a time in this process: a recovery must not clear the files of a commit in progress.
std::mutex& CommitMutex()
{
    static std::mutex mutex;
    return mutex;
}

/// Holds the save folder against the other processes that save into it (a host and a client of one machine share
/// the default folder): their hidden files then exist only while they hold it, so a recovery never takes a set on
/// its way for the leftovers of a crash, and no two commits share the journal. Nothing is held when the folder
/// cannot be opened; writing into it fails then anyway.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder)
        : _fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        while (_fd >= 0 && ::flock(_fd, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~FolderLock()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int _fd;
};

std::filesystem::path PendingOf(const std::filesystem::path& target)
{
    return target.parent_path() / ("." + target.filename().string() + std::string(PendingSuffix));
}

void SyncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

/// The target names of a whole journal; empty when the journal is missing, cut short or not ours.
std::vector<std::string> ReadJournal(const std::filesystem::path& journal)
{
    std::ifstream in(journal, std::ios::binary);
    if (!in)
        return {};
    std::string line;
    if (!std::getline(in, line) || line != JournalHead)
        return {};
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        if (line == JournalEnd)
            return names;
        // Only plain names of this folder: a damaged journal may not rename anything elsewhere.
        if (line.empty() || line == "." || line == ".." || !SaveFiles::IsUsableId(line, "Cannot finish a save"))
            return {};
        names.push_back(line);
    }
    return {};
}

/// A save file, a file waiting for a set or the journal, written whole beside its name by another process before it
/// would have replaced it (".<name>.<pid>-<n>.tmp"): that process was cut short in the write, nothing reads the file
/// and nothing else would ever remove it. The files of this process's own writes may still be on their way.
bool IsCutShortWrite(const std::string& name)
{
    static const std::regex written(R"(\.(.+)\.(\d+)-\d+\.tmp)");
    if (!name.starts_with('.') || !name.ends_with(".tmp"))
        return false;
    std::smatch match;
    if (!std::regex_match(name, match, written) || match[2].str() == std::to_string(::getpid()))
        return false;
    std::string target = match[1].str();
    if (target == SaveFileCommit::JournalName)
        return true;
    if (target.ends_with(PendingSuffix))
        target.resize(target.size() - PendingSuffix.size());
    return target.ends_with(".sav") || SaveFiles::IsLastGoodCopy(target);
}

void ClearPending(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if ((name.size() > PendingSuffix.size() + 1 && name.front() == '.' && name.ends_with(PendingSuffix)) ||
            IsCutShortWrite(name))
            std::filesystem::remove(entry.path(), error);
    }
}

/// Renames every file that the journal names and that still waits, then drops the journal. Renaming again after a
/// crash in the middle is harmless: files already renamed no longer wait.
void Apply(const std::filesystem::path& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const std::filesystem::path target = folder / name;
        const std::filesystem::path pending = PendingOf(target);
        std::error_code error;
        if (!std::filesystem::exists(pending, error))
            continue;
        std::filesystem::rename(pending, target, error);
        if (error)
            throw SaveFileCommit::NotInPlace("cannot put " + target.string() + " in place: " + error.message());
    }
    SyncFolder(folder);
    std::error_code error;
    std::filesystem::remove(folder / SaveFileCommit::JournalName, error);
    SyncFolder(folder);
}

/// Completes a commit whose journal is whole, or drops a journal that is not; then clears the hidden files that no
/// journal names. Throws when a committed file cannot be put in place: the journal and its files then stay.
void Finish(const std::filesystem::path& folder)
{
    const std::filesystem::path journal = folder / SaveFileCommit::JournalName;
    std::error_code error;
    if (std::filesystem::exists(journal, error)) {
        const std::vector<std::string> names = ReadJournal(journal);
        if (!names.empty()) {
            Engine::Log::Info(LogTag, "Finishing a save that was cut short in {}", folder.string());
            Apply(folder, names);
        } else {
            std::filesystem::remove(journal, error);
        }
    }
    ClearPending(folder);
}

}  // namespace save_file_commit

void SaveFileCommit::WriteTogether(const std::vector<File>& files, const WriteFunction& write)
{
    if (files.empty())
        return;
    const std::filesystem::path folder = files.front().first.parent_path();
    std::lock_guard lock(save_file_commit::CommitMutex());
    const save_file_commit::FolderLock folderLock(folder);
    // A set committed before but not yet wholly in place (a rename failed) comes first: written over, its hidden
    // files would be lost to a failure of this set, or mixed with this set's by a crash. This set is then untouched.
    try {
        save_file_commit::Finish(folder);
    } catch (const NotInPlace& failure) {
        throw SaveFileError(std::string("an earlier save is not yet in place: ") + failure.what());
    }
    if (files.size() == 1) {
        write(files.front().first, files.front().second);
        return;
    }
    std::ostringstream journal;
    journal << save_file_commit::JournalHead << '\n';
    std::vector<std::string> names;
    try {
        for (const auto& [path, bytes] : files) {
            if (path.parent_path() != folder)
                throw SaveFileError("files committed together must share a folder: " + path.string());
            write(save_file_commit::PendingOf(path), bytes);
            names.push_back(path.filename().string());
            journal << names.back() << '\n';
        }
        journal << save_file_commit::JournalEnd << '\n';
        const std::string text = journal.str();
        // Once the journal is on the disk the commit has happened: a crash from here on is finished on the next load.
        write(folder / JournalName, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (...) {
        std::error_code error;
        for (const std::string& name : names)
            std::filesystem::remove(save_file_commit::PendingOf(folder / name), error);
        throw;
    }
    save_file_commit::Apply(folder, names);
}

void SaveFileCommit::FinishInterrupted(const std::filesystem::path& folder)
{
    std::lock_guard lock(save_file_commit::CommitMutex());
    const save_file_commit::FolderLock folderLock(folder);
    try {
        save_file_commit::Finish(folder);
    } catch (const SaveFileError& failure) {
        Engine::Log::Error(save_file_commit::LogTag, "{}", failure.what());
    }
}

}  // namespace Korvane
