#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::Testing {

/// A folder for the running test under the system's temporary folder, named by the process and the test, so
/// that tests run side by side (ctest -j, or two build folders at once) never share one. It is neither made nor
/// removed here. The names of parameterised tests hold '/', which is replaced, so the folder is one level deep and
/// removing it leaves nothing behind.
inline std::filesystem::path ScratchFolder(std::string_view prefix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name(prefix);
    name += "-" + std::to_string(::getpid());
    if (test != nullptr)
        name += std::string("-") + test->test_suite_name() + "." + test->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return std::filesystem::temp_directory_path() / name;
}

/// A scratch folder (see above) that exists while this object lives and goes, with all it holds, when it ends.
class ScopedScratchFolder {
public:
    explicit ScopedScratchFolder(std::string_view prefix) : _path(ScratchFolder(prefix))
    {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScopedScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScopedScratchFolder(const ScopedScratchFolder&) = delete;
    ScopedScratchFolder& operator=(const ScopedScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace Engine::Testing
