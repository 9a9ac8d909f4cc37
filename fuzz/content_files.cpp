// Any bytes as a content data file: the catalog reads them as one data asset (its references resolve against the
// real content folder, found beside the build or in DRAVEL_CONTENT_DIR) and either gives the asset or throws an
// AssetError. Nothing else may escape, and the asset given is released once.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_catalog.h"

namespace fuzz_content_files {

std::filesystem::path ContentRoot()
{
    if (const char* given = std::getenv("DRAVEL_CONTENT_DIR"))
        return given;
    // build/<preset>/fuzz/fuzz_content_files
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path() /
           "content";
}

/// The folder the input is written into, read before the real content: made at the first input, and removed with
/// all it holds when the program ends by itself (after its runs or its time); a crash, which ends it at once, leaves
/// it behind.
class InputFolder {
public:
    InputFolder() : _path(std::filesystem::temp_directory_path() / ("fuzz_content_files-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(_path / "data");
    }
    ~InputFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    InputFolder(const InputFolder&) = delete;
    InputFolder& operator=(const InputFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

const std::filesystem::path& InputRoot()
{
    static const InputFolder folder;
    return folder.Path();
}

}  // namespace fuzz_content_files

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_content_files;
    static const std::filesystem::path content = ContentRoot();
    {
        std::ofstream out(InputRoot() / "data" / "fuzz_input.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::AssetCatalog catalog(std::vector<std::filesystem::path>{InputRoot(), content});
    try {
        Engine::Ref<Engine::Object> asset = catalog.Load("data/fuzz_input.json");
        if (!asset)
            std::abort();  // a load either gives an asset or throws
        if (!catalog.Release("data/fuzz_input.json"))
            std::abort();
    } catch (const Engine::AssetError&) {}
    return 0;
}
