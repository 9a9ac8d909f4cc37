#pragma once

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace Engine::Testing {

/// A loopback static web server over a fresh site folder, with the manifest written by tools/make_catalog.py, as an
/// operator would serve a remote catalog. Counts the requests per path; a path may be made to answer cut short (a
/// length announced and never sent) or with other bytes than the file. Header-only: the test links lib::httplib.
class CatalogServer {
public:
    CatalogServer()
    {
        std::random_device random;
        _site = std::filesystem::temp_directory_path() / ("dravel-site-" + std::to_string(random()));
        std::filesystem::create_directories(_site);
        _server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request.matches[1].str(), response);
        });
        _server.set_keep_alive_max_count(1);  // closes at once on stop
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0)
            throw std::runtime_error("no loopback port");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CatalogServer()
    {
        Release();
        _server.stop();
        _thread.join();
        std::error_code error;
        std::filesystem::remove_all(_site, error);
    }
    CatalogServer(const CatalogServer&) = delete;
    CatalogServer& operator=(const CatalogServer&) = delete;

    const std::filesystem::path& Site() const { return _site; }
    std::string Url(const std::string& path = "catalog.json") const
    {
        return "http://127.0.0.1:" + std::to_string(_port) + "/" + path;
    }

    void WriteFile(const std::string& key, const std::string& bytes)
    {
        const std::filesystem::path file = _site / key;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    /// Runs the repository's manifest writer over the site.
    void MakeManifest()
    {
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        const std::string tool = (std::filesystem::path(source != nullptr ? source : ".") / "tools/make_catalog.py");
        const std::string command = "python3 '" + tool + "' '" + _site.string() + "' > /dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("make_catalog.py failed");
    }

    int Requests(const std::string& path)
    {
        std::lock_guard lock(_mutex);
        return _requests[path];
    }
    int TotalRequests()
    {
        std::lock_guard lock(_mutex);
        int total = 0;
        for (const auto& [path, count] : _requests)
            total += count;
        return total;
    }
    void CutShort(const std::string& path)
    {
        std::lock_guard lock(_mutex);
        _cutShort.insert(path);
    }
    /// Sends the path's file in small pieces with pauses, so that a download of it lasts many frames.
    void Throttle(const std::string& path)
    {
        std::lock_guard lock(_mutex);
        _throttled.insert(path);
    }
    /// Sends the first piece of the path's file (`firstPiece` bytes, or the whole file when shorter) and holds the rest
    /// back until `Release`, so that a download of it is seen part-way however fast the machine is, or stalls.
    void Hold(const std::string& path, std::size_t firstPiece = 16384)
    {
        std::lock_guard lock(_mutex);
        _held[path] = firstPiece;
        _released = false;
    }
    void Release()
    {
        {
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _release.notify_all();
    }
    /// Serves `bytes` for the path in place of the file (the manifest keeps the file's size and digest).
    void Spoil(const std::string& path, std::string bytes)
    {
        std::lock_guard lock(_mutex);
        _spoiled[path] = std::move(bytes);
    }

private:
    void Serve(const std::string& path, httplib::Response& response)
    {
        std::lock_guard lock(_mutex);
        ++_requests[path];
        if (const auto spoiled = _spoiled.find(path); spoiled != _spoiled.end()) {
            response.set_content(spoiled->second, "application/octet-stream");
            return;
        }
        std::ifstream stream(_site / path, std::ios::binary);
        if (path.find("..") != std::string::npos || !stream) {
            response.status = 404;
            return;
        }
        std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        if (_throttled.contains(path)) {
            response.set_content_provider(bytes.size(), "application/octet-stream",
                                          [bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              std::this_thread::sleep_for(std::chrono::milliseconds(3));
                                              const std::size_t piece =
                                                  std::min<std::size_t>(16384, bytes.size() - offset);
                                              sink.write(bytes.data() + offset, piece);
                                              return true;
                                          });
            return;
        }
        if (const auto held = _held.find(path); held != _held.end()) {
            const std::size_t first = std::min(held->second, bytes.size());
            response.set_content_provider(
                bytes.size(), "application/octet-stream",
                [this, bytes, first](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset > 0) {
                        std::unique_lock lock(_mutex);
                        _release.wait(lock, [this] { return _released; });
                    }
                    const std::size_t piece = offset > 0 ? bytes.size() - offset : first;
                    sink.write(bytes.data() + offset, piece);
                    return true;
                });
            return;
        }
        if (_cutShort.contains(path)) {
            const std::size_t half = bytes.size() / 2;
            response.set_content_provider(bytes.size(), "application/octet-stream",
                                          [bytes, half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              if (offset >= half)
                                                  return false;  // drops the connection before the rest
                                              sink.write(bytes.data(), half);
                                              return true;
                                          });
            return;
        }
        response.set_content(bytes, "application/octet-stream");
    }

    std::filesystem::path _site;
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::map<std::string, int> _requests;
    std::set<std::string> _cutShort;
    std::set<std::string> _throttled;
    std::map<std::string, std::size_t> _held;
    std::condition_variable _release;
    bool _released = true;
    std::map<std::string, std::string> _spoiled;
};

}  // namespace Engine::Testing
