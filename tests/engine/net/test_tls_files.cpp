#include "engine/net/test_tls_files.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Engine::Testing {

namespace test_tls_files {

// The pair is made once per process in a folder of its own, which goes when the process ends.
struct Files {
    std::filesystem::path dir;
    pid_t owner = ::getpid();
    std::string certificate;
    std::string key;

    Files()
    {
        dir = std::filesystem::temp_directory_path() / ("dravel-net-tls-" + std::to_string(owner));
        std::filesystem::create_directories(dir);
        certificate = (dir / "cert.pem").string();
        key = (dir / "key.pem").string();
        std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=localhost -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
            key + "' -out '" + certificate + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
            throw std::runtime_error("could not make a test certificate with openssl");
        }
    }
    ~Files()
    {
        // A forked child that exits normally must not take the folder from its parent.
        if (::getpid() != owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
};

const Files& Get()
{
    static Files files;
    return files;
}

}  // namespace test_tls_files

const std::string& TestCertificatePath()
{
    return test_tls_files::Get().certificate;
}
const std::string& TestKeyPath()
{
    return test_tls_files::Get().key;
}

}  // namespace Engine::Testing
