#include "engine/device/large_pages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include <fstream>
#include <iterator>

#include "engine/device/environment.h"

namespace Engine::LargePages {

namespace {

constexpr std::string_view settingsVariable = "GLIBC_TUNABLES";
constexpr std::string_view heapSetting = "glibc.malloc.hugetlb";
constexpr std::string_view kernelFile = "/sys/kernel/mm/transparent_hugepage/enabled";

// A sanitizer's own allocator takes the heap's place, and other C libraries read no such settings: starting again
// would only cost time.
constexpr bool restartHelps()
{
#if defined(__linux__) && defined(__GLIBC__)
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return false;
#endif
#endif
    return true;
#else
    return false;
#endif
}

}  // namespace

KernelPolicy ParseKernelPolicy(std::string_view enabledFile)
{
    const std::size_t open = enabledFile.find('[');
    const std::size_t close = enabledFile.find(']', open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return KernelPolicy::Unknown;
    const std::string_view chosen = enabledFile.substr(open + 1, close - open - 1);
    if (chosen == "never")
        return KernelPolicy::Never;
    if (chosen == "madvise")
        return KernelPolicy::WhenAsked;
    if (chosen == "always")
        return KernelPolicy::Always;
    return KernelPolicy::Unknown;
}

KernelPolicy ReadKernelPolicy()
{
    std::ifstream file{std::string(kernelFile)};
    if (!file)
        return KernelPolicy::Unknown;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return ParseKernelPolicy(text);
}

std::optional<std::string> SettingsToStartWith(std::optional<std::string_view> current, KernelPolicy policy)
{
    if (policy != KernelPolicy::WhenAsked)
        return std::nullopt;
    std::string settings;
    if (current && !current->empty()) {
        if (current->find(heapSetting) != std::string_view::npos)
            return std::nullopt;
        settings.append(*current).push_back(':');
    }
    settings.append(heapSetting).append("=1");
    return settings;
}

void StartOnLargePagesIfUseful(char** argv)
{
    if constexpr (!restartHelps())
        return;
    if (argv == nullptr || argv[0] == nullptr)
        return;
    const std::optional<std::string> current = ProcessEnvironment::Get(settingsVariable);
    const std::optional<std::string> settings = SettingsToStartWith(current, ReadKernelPolicy());
    if (!settings || !ProcessEnvironment::Set(settingsVariable, *settings))
        return;
    // By the program's own path where it still has one, so that the process keeps its name ("exe" otherwise).
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && std::filesystem::is_regular_file(self, error))
        execv(self.c_str(), argv);
    execv("/proc/self/exe", argv);
    // Still here: the program goes on as it is, and what it starts later sees the environment it was given.
    if (current)
        ProcessEnvironment::Set(settingsVariable, *current);
    else
        ProcessEnvironment::Unset(settingsVariable);
}

void PutCodeOnLargePages()
{
#if defined(__linux__)
    if (ReadKernelPolicy() == KernelPolicy::Never)
        return;
    struct Range {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
    } code;
    // The first object listed is the program itself.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& range = *static_cast<Range*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type == PT_LOAD && (header.p_flags & PF_X) != 0) {
                    range.begin = info->dlpi_addr + header.p_vaddr;
                    range.end = range.begin + header.p_memsz;
                    break;
                }
            }
            return 1;
        },
        &code);
    constexpr std::uintptr_t largePage = std::uintptr_t{2} << 20;
    const std::uintptr_t begin = (code.begin + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t end = code.end & ~(largePage - 1);
    if (end <= begin)
        return;
#if !defined(MADV_COLLAPSE)
    constexpr int MADV_COLLAPSE = 25;
#endif
    // Collapsing now costs a few milliseconds; where the kernel cannot, it may still do so later in the background.
    if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_COLLAPSE) != 0)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace Engine::LargePages
