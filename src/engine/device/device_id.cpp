/*
 * Reads the id kept in the data folder and, when the file is absent or fails the format check,
 * makes one from random digits and stores it there. The made id also stays in a process-wide
 * string, so later calls agree on it even when storing fails.
 */
#include "engine/device/device_id.h"

#include "engine/device/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

namespace Engine::DeviceId {

namespace device_id_cpp {

bool IsId(const std::string& text)
{
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string MakeId()
{
    std::random_device device;
    std::string id;
    static constexpr char digits[] = "0123456789abcdef";
    // The low four bits of each draw pick one digit, so 32 draws give 128 bits; a draw ending in
    // binary 1011 adds "b".
    for (int i = 0; i < 32; ++i)
        id += digits[device() & 0xF];
    return id;
}

/// Written beside, synced and renamed, readable by its owner only.
bool Store(const std::filesystem::path& file, const std::string& id)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // A short write counts as failure. The sync comes before the rename, so the final name is not
    // given to content still waiting to reach the disk.
    const bool written = ::write(fd, id.data(), id.size()) == static_cast<ssize_t>(id.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::string& ProcessId()
{
    static std::string id;
    return id;
}

}  // namespace device_id_cpp

std::string Get()
{
    const std::filesystem::path file = DataFolder::Path() / "device_id";
    std::string kept;
    if (std::ifstream in(file); in && std::getline(in, kept) && device_id_cpp::IsId(kept))
        return kept;
    std::string& process = device_id_cpp::ProcessId();
    if (process.empty())
        process = device_id_cpp::MakeId();
    // The result is ignored: after a failure the next call finds no valid file and tries to store
    // the same id again.
    device_id_cpp::Store(file, process);
    return process;
}

}  // namespace Engine::DeviceId
