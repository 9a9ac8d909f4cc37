/*
 * Carries sent requests over libcurl, side by side on one multi handle that a single routine
 * advances each frame. StartTransfer copies the address and method into hop fields, because a
 * redirect ends one hop and starts the next on a fresh handle. Advance collects the finished
 * handles and passes them to Complete, which follows a redirect or stores the response through
 * Finish. The shared pump keeps plain pointers to the transfers in flight, so a transfer must stay
 * at its address until ReleaseTransfer has taken it off the list.
 */
#include "engine/http/http_transfer.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/wait.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Engine::Detail {

namespace http_transfer_cpp {

// Ten redirects are followed; the eleventh ends the request as a connection failure.
constexpr int maxRedirects = 10;
// Bounds the scan in ErrorTextOf, so it must cover the longest text libcurl may write; the
// assertion stops the build if libcurl's size grows past it.
constexpr std::size_t errorTextSize = 256;
static_assert(CURL_ERROR_SIZE <= errorTextSize);

/// The one transfer pump of the process: every request in flight, advanced once per frame.
struct Pump {
    // If this throws, the static in ThePump stays unbuilt and the next call tries again.
    Pump()
    {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("the web transport could not be set up");
        multi = curl_multi_init();
        if (multi == nullptr)
            throw std::runtime_error("the web transport could not be set up");
    }
    Pump(const Pump&) = delete;
    Pump& operator=(const Pump&) = delete;
    ~Pump() { curl_multi_cleanup(multi); }

    CURLM* multi = nullptr;
    // Not owned. StartHop adds a transfer once and ReleaseTransfer removes it, also from the
    // destructor, so no entry outlives its transfer.
    std::vector<HttpTransfer*> active;
    // True while a pump routine is under way, so that EnsurePumpRuns does not start a second one.
    bool running = false;
    std::uint64_t generation = 0;  ///< Bumped by a reset, so that a pump routine from before it stops.
    std::string extraCaFile;
    std::string systemCaPath;
    bool systemCaPathRead = false;
};

Pump& ThePump()
{
    static Pump pump;
    return pump;
}

void Advance();

/// Runs while transfers are in flight; one step per frame.
Task<> RunPump(std::uint64_t generation)
{
    // A guard rather than a plain assignment, so the flag is also cleared when the routine is
    // cancelled or left by an exception. The generation test protects a newer routine: if one from
    // generation 0 ends after a reset to 1, the flag now belongs to generation 1 and is left
    // alone.
    struct Running {
        std::uint64_t generation;
        ~Running()
        {
            if (ThePump().generation == generation)
                ThePump().running = false;
        }
    } running{generation};
    while (!ThePump().active.empty() && ThePump().generation == generation) {
        co_await Wait::NextFrame();
        Advance();
    }
}

void EnsurePumpRuns()
{
    Pump& pump = ThePump();
    // With nothing in flight no routine is started, for example when the first step inside
    // StartTransfer already finished the request.
    if (pump.running || pump.active.empty())
        return;
    pump.running = true;
    RunPump(pump.generation).Forget();
}

// libcurl calls this with each decoded piece of the body. Returning anything but the full byte
// count aborts the transfer, and Complete then prefers sinkError to libcurl's own, less specific
// text.
std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const std::size_t bytes = size * count;
    // An answer that cannot be kept ends the transfer as a connection failure saying why.
    if (transfer.bodyLimit >= 0 &&
        static_cast<std::uint64_t>(transfer.bodyBytes) + bytes > static_cast<std::uint64_t>(transfer.bodyLimit)) {
        // The whole piece is refused before any of it is kept: with a limit of 100 and 90 bytes
        // held, a piece of 16 would make 106 and fails. A negative bodyLimit means no limit.
        transfer.sinkError = "the answer is longer than " + std::to_string(transfer.bodyLimit) + " bytes";
        return CURL_WRITEFUNC_ERROR;
    }
    if (transfer.file != nullptr) {
        if (std::fwrite(data, 1, bytes, transfer.file) != bytes) {
            transfer.sinkError = "the answer could not be written to " + transfer.bodyFile;
            return CURL_WRITEFUNC_ERROR;
        }
    } else {
        // An exception must not pass through libcurl's C code, so a failed allocation is turned
        // into an error return here.
        try {
            transfer.hopBody.append(data, bytes);
        } catch (...) {
            transfer.sinkError = "the answer does not fit in memory";
            return CURL_WRITEFUNC_ERROR;
        }
    }
    // Counts decoded bytes, unlike received, so a compressed answer is held to its unpacked size.
    transfer.bodyBytes += static_cast<std::int64_t>(bytes);
    return bytes;
}

/// Counts the bytes as they come over the wire, before any decompression, like the announced length.
int ReportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<HttpTransfer*>(user);
    // libcurl reports 0 while the length is unknown; skipping it keeps the -1 that StartHop set.
    if (total > 0)
        transfer.expected = static_cast<std::int64_t>(total);
    transfer.received = static_cast<std::int64_t>(now);
    // Any other result would make libcurl abort the transfer.
    return 0;
}

/// The system's certificate folder, kept when a test adds its own authority file.
const std::string& SystemCaPath(CURL* easy)
{
    Pump& pump = ThePump();
    // Asked once per process, and before Configure sets a folder of its own on the handle, so the
    // answer is libcurl's built-in default.
    if (!pump.systemCaPathRead) {
        pump.systemCaPathRead = true;
        char* path = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_CAPATH, &path) == CURLE_OK && path != nullptr)
            pump.systemCaPath = path;
        else
            pump.systemCaPath = "/etc/ssl/certs";
    }
    return pump.systemCaPath;
}

void AppendHeader(curl_slist*& list, const std::string& line)
{
    // On failure libcurl returns null and leaves the old list intact, so list is replaced only on
    // success and the caller can still free it.
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown == nullptr)
        throw std::bad_alloc();
    list = grown;
}

// Builds the header list for the current hop. The caller owns the result and must keep it until
// the handle is gone, because libcurl does not copy it.
curl_slist* BuildHeaders(const HttpTransfer& transfer)
{
    curl_slist* list = nullptr;
    try {
        bool hasExpect = false;
        for (const auto& [name, value] : transfer.headers) {
            if (transfer.hopDropsCredentials && IsCredentialHeader(name))
                continue;
            // The type given with the body wins over a "Content-Type" header, so the request does
            // not carry two. Without a body the header goes out as set.
            if (transfer.hopHasBody && name.size() == 12 && strncasecmp(name.c_str(), "Content-Type", 12) == 0)
                continue;
            // A caller's own "Expect" header is kept, and the empty one below is then left out.
            hasExpect = hasExpect || (name.size() == 6 && strncasecmp(name.c_str(), "Expect", 6) == 0);
            // An empty value is written "Name;", which the transport sends as "Name:" with nothing after it.
            AppendHeader(list, value.empty() ? name + ";" : name + ": " + value);
        }
        if (transfer.hopHasBody) {
            AppendHeader(list, "Content-Type: " + transfer.contentType);
            if (!hasExpect)
                AppendHeader(list, "Expect:");  // send the body at once, without a round trip first
        }
    } catch (...) {
        curl_slist_free_all(list);
        throw;
    }
    return list;
}

// Turns a libcurl error into an exception, which StartTransfer and FollowRedirect catch and report
// as a failed request.
void Check(CURLcode code)
{
    if (code != CURLE_OK)
        throw std::runtime_error(curl_easy_strerror(code));
}

/// Sets up one hop on a fresh or reset handle.
void Configure(HttpTransfer& transfer, CURL* easy)
{
    // libcurl copies string options such as this one, but keeps the plain pointers set below for
    // the error buffer, callback data, body and header list. What those point to must stay in
    // place until ReleaseHop.
    Check(curl_easy_setopt(easy, CURLOPT_URL, transfer.hopUrl.c_str()));
    Check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    // FollowRedirect handles redirects instead, so that it can check the target, drop credentials
    // and count the hops.
    Check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
    // Keeps libcurl from using signals, which would affect the whole process.
    Check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    // Lets Advance find the transfer that belongs to a finished handle.
    Check(curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer));
    Check(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText.data()));
    Check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &ReceiveBody));
    Check(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer));
    // Progress reports are off by default; without this ReportProgress would not be called.
    Check(curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L));
    Check(curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &ReportProgress));
    Check(curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer));
    Check(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));
    // Requests have no time-out of their own, but the transport gives up connecting after 300 s unless told
    // otherwise; its largest limit (about 24 days) is as good as none. What the system itself allows an unanswered
    // connection attempt still holds.
    Check(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::numeric_limits<int>::max())));
    // Checks the certificate chain; the next option checks that the certificate matches the host
    // name.
    Check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    Check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!transfer.extraCaFile.empty()) {
        const std::string systemPath = SystemCaPath(easy);
        // Setting the folder as well keeps the system's authorities usable beside the extra file,
        // which takes the place of libcurl's default bundle.
        Check(curl_easy_setopt(easy, CURLOPT_CAPATH, systemPath.c_str()));
        Check(curl_easy_setopt(easy, CURLOPT_CAINFO, transfer.extraCaFile.c_str()));
    }

    const std::string method(HttpMethodName(transfer.hopMethod));
    if (transfer.hopHasBody) {
        const std::string& body = *transfer.body;
        // The explicit size lets a body hold NUL bytes; otherwise libcurl would measure it as a C
        // string.
        Check(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())));
        // Not copied by libcurl, so the body stays in the transfer for the whole hop and is still
        // there for a 307 or 308 to send again. This option also selects POST, hence the method
        // override for PUT and PATCH.
        Check(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data()));
        if (transfer.hopMethod != HttpMethod::Post)
            Check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str()));
    } else {
        // DELETE is set up as a GET whose method name is then replaced, which sends it without a
        // body.
        Check(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
        if (transfer.hopMethod != HttpMethod::Get)
            Check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str()));
    }

    curl_slist* headers = BuildHeaders(transfer);
    // Stored before the option is set, so ReleaseHop frees the list even if that call fails.
    transfer.headerList = headers;
    Check(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers));
}

/// Closes the answer's file, flushed and synced, so that what it holds is on the disk once the transfer is done.
bool CloseBodyFile(HttpTransfer& transfer) noexcept
{
    if (transfer.file == nullptr)
        return true;
    // A failed flush skips the sync, but the file is still closed on the next line and the failure
    // is remembered in ok.
    bool ok = std::fflush(transfer.file) == 0 && ::fsync(::fileno(transfer.file)) == 0;
    ok = std::fclose(transfer.file) == 0 && ok;
    transfer.file = nullptr;
    return ok;
}

// Resets what the previous hop left, then opens a new handle and adds it to the multi handle. It
// may throw halfway: the caller must then call Finish, directly or through FailTransfer, to free
// what was already stored in the transfer.
void StartHop(HttpTransfer& transfer)
{
    Pump& pump = ThePump();
    transfer.hopBody.clear();
    transfer.bodyBytes = 0;
    transfer.sinkError.clear();
    // The previous hop's file is closed before the same path is opened again, which empties it, so
    // the body of a redirect answer does not end up before the final one.
    CloseBodyFile(transfer);
    if (!transfer.bodyFile.empty()) {
        transfer.file = std::fopen(transfer.bodyFile.c_str(), "wb");  // each hop starts the file anew
        if (transfer.file == nullptr)
            throw std::runtime_error("the answer cannot be written to " + transfer.bodyFile);
        std::setvbuf(transfer.file, nullptr, _IONBF, 0);  // the transport's pieces go to the disk as they come
    }
    transfer.received = 0;
    transfer.expected = -1;
    transfer.errorText.fill('\0');
    CURL* easy = curl_easy_init();
    if (easy == nullptr)
        throw std::runtime_error("the web transport has no room for another request");
    // Stored before Configure, which may throw, so that the handle is not lost.
    transfer.easy = easy;
    Configure(transfer, easy);
    const CURLMcode added = curl_multi_add_handle(pump.multi, easy);
    if (added != CURLM_OK)
        throw std::runtime_error(curl_multi_strerror(added));
    // After a redirect the transfer is still listed; a second entry would count it twice in
    // InFlightCount.
    if (std::find(pump.active.begin(), pump.active.end(), &transfer) == pump.active.end())
        pump.active.push_back(&transfer);
}

/// Frees the handles of the current hop, keeping the transfer on the pump's list.
void ReleaseHop(HttpTransfer& transfer) noexcept
{
    if (transfer.easy != nullptr) {
        // libcurl requires a handle to leave the multi handle before it is cleaned up. The header
        // list is freed last because the handle refers to it until then.
        curl_multi_remove_handle(ThePump().multi, static_cast<CURL*>(transfer.easy));
        curl_easy_cleanup(static_cast<CURL*>(transfer.easy));
        transfer.easy = nullptr;
    }
    curl_slist_free_all(static_cast<curl_slist*>(transfer.headerList));
    transfer.headerList = nullptr;
}

// Two addresses count as the same host only if all three parts match, so moving from https to http
// on one host is a change.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(const Origin&) const = default;
};

// Gives nothing when the address cannot be parsed or lacks a scheme or host; FollowRedirect then
// refuses the target, or drops credentials if it is the current address.
std::optional<Origin> OriginOf(const std::string& url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    Origin origin;
    const auto part = [&parsed](CURLUPart which, std::string& out, unsigned flags) {
        char* text = nullptr;
        const bool found = curl_url_get(parsed.get(), which, &text, flags) == CURLUE_OK && text != nullptr;
        if (found)
            out = text;
        // Freed whether or not the part was found; curl_free accepts null.
        curl_free(text);
        return found;
    };
    if (!part(CURLUPART_SCHEME, origin.scheme, 0) || !part(CURLUPART_HOST, origin.host, 0))
        return std::nullopt;
    // Fills in the scheme's usual port, so an https address without a port equals the same one
    // with 443.
    part(CURLUPART_PORT, origin.port, CURLU_DEFAULT_PORT);
    std::transform(origin.host.begin(), origin.host.end(), origin.host.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return origin;
}

// The one place where a transfer becomes done. It also frees the handle and takes the transfer off
// the active list, so callers must read what they need from the handle first and must not loop
// directly over that list.
void Finish(HttpTransfer& transfer, HttpOutcome outcome, std::int64_t status, std::string body, std::string error)
{
    transfer.response.outcome = outcome;
    transfer.response.status = status;
    transfer.response.body = std::move(body);
    transfer.response.error = std::move(error);
    transfer.done = true;
    ReleaseTransfer(transfer);
}

std::string ErrorTextOf(const HttpTransfer& transfer, CURLcode code)
{
    // The buffer's text tells more than the general text for the code, but libcurl may leave it
    // empty.
    const std::string detail(transfer.errorText.data(), strnlen(transfer.errorText.data(), errorTextSize));
    return detail.empty() ? std::string(curl_easy_strerror(code)) : detail;
}

/// Follows a redirect answer, if it is one; false when the answer is the final one.
bool FollowRedirect(HttpTransfer& transfer, long status)
{
    // Other 3xx answers, such as 304, are final and count as completed because they are below 400.
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return false;
    char* location = nullptr;
    // libcurl gives the target as an absolute address, even for a relative "Location". Without
    // that header there is nothing to follow and the answer is treated as final.
    if (curl_easy_getinfo(static_cast<CURL*>(transfer.easy), CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        location == nullptr)
        return false;
    // Copied because the text belongs to the handle, which ReleaseHop frees before the address is
    // used again.
    const std::string next(location);
    const std::optional<Origin> from = OriginOf(transfer.hopUrl);
    const std::optional<Origin> to = OriginOf(next);
    if (!to || (to->scheme != "http" && to->scheme != "https")) {
        Finish(transfer, HttpOutcome::ConnectionFailure, status, {}, "refused a redirect to " + next);
        return true;
    }
    if (++transfer.redirects > maxRedirects) {
        Finish(transfer, HttpOutcome::ConnectionFailure, status, {}, "too many redirects");
        return true;
    }
    // An unreadable current address counts as another host, so credentials are dropped in case of
    // doubt.
    if (!from || !(*from == *to))
        transfer.hopDropsCredentials = true;  // and never regained, even on the way back
    // A 303, and a 301 or 302 after a POST, continue as a GET without the body, as browsers do.
    if (status == 303 || ((status == 301 || status == 302) && transfer.hopMethod == HttpMethod::Post)) {
        // A 307 or 308 keeps method and body, and so does a 301 or 302 after a PUT or PATCH.
        transfer.hopMethod = HttpMethod::Get;
        transfer.hopHasBody = false;
    }
    // Must come before StartHop, which overwrites the handle pointer; the transfer stays listed,
    // so it remains in flight between hops.
    ReleaseHop(transfer);
    transfer.hopUrl = next;
    try {
        StartHop(transfer);
    } catch (const std::exception& error) {
        Finish(transfer, HttpOutcome::ConnectionFailure, 0, {}, error.what());
    }
    return true;
}

// Handles one finished hop. The order matters: a transport error is reported before any redirect
// is considered, and the file is closed only once the answer is known to be final.
void Complete(HttpTransfer& transfer, CURLcode code)
{
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(transfer.easy), CURLINFO_RESPONSE_CODE, &status);
    curl_off_t received = 0;
    // Takes the final count from the handle, as the last progress report may have come before the
    // last bytes.
    if (curl_easy_getinfo(static_cast<CURL*>(transfer.easy), CURLINFO_SIZE_DOWNLOAD_T, &received) == CURLE_OK)
        transfer.received = static_cast<std::int64_t>(received);
    if (code != CURLE_OK) {
        Finish(transfer, HttpOutcome::ConnectionFailure, status, {},
               transfer.sinkError.empty() ? ErrorTextOf(transfer, code) : transfer.sinkError);
        return;
    }
    if (FollowRedirect(transfer, status))
        return;
    // A full disk may show only at the flush or sync, so success is not reported until the file is
    // closed.
    if (!CloseBodyFile(transfer)) {
        Finish(transfer, HttpOutcome::ConnectionFailure, status, {},
               "the answer could not be written to " + transfer.bodyFile);
        return;
    }
    const HttpOutcome outcome = status >= 400 ? HttpOutcome::ProtocolFailure : HttpOutcome::Completed;
    // When the answer went to a file, hopBody is still empty and so is the response's body.
    Finish(transfer, outcome, status, std::move(transfer.hopBody), {});
}

// Moves every transfer on by one step without waiting for the network. It runs once per frame from
// RunPump, and also from StartTransfer, where it advances the other requests too.
void Advance()
{
    Pump& pump = ThePump();
    int running = 0;
    const CURLMcode performed = curl_multi_perform(pump.multi, &running);
    if (performed != CURLM_OK) {
        // The whole transport failed: every transfer ends, each with the reason.
        const std::vector<HttpTransfer*> failing = pump.active;
        for (HttpTransfer* transfer : failing)
            FailTransfer(*transfer, curl_multi_strerror(performed));
        return;
    }
    // Results are gathered first and handled afterwards: Complete removes handles from the multi
    // handle, which makes libcurl's message pointers invalid, and may add new ones for redirects.
    std::vector<std::pair<HttpTransfer*, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(pump.multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        if (owner != nullptr)
            finished.emplace_back(static_cast<HttpTransfer*>(owner), message->data.result);
    }
    for (const auto& [transfer, code] : finished)
        Complete(*transfer, code);
}

/// A reset ends every transfer in flight; their requests read as failed.
void ResetPump()
{
    Pump& pump = ThePump();
    // Copied for the same reason as in Advance, since each failure shortens the active list.
    const std::vector<HttpTransfer*> aborted = pump.active;
    for (HttpTransfer* transfer : aborted)
        FailTransfer(*transfer, "the request was aborted");
    pump.running = false;
    // A routine left from before the reset no longer matches and stops at its next check, while a
    // request sent afterwards can start a new one.
    ++pump.generation;
    pump.extraCaFile.clear();
}

const ProcessReset::Registration registration{"web requests", &ResetPump};

}  // namespace http_transfer_cpp

// Destroying a transfer in flight aborts it and takes its pointer off the pump's list, so later
// frames do not touch it.
HttpTransfer::~HttpTransfer()
{
    ReleaseTransfer(*this);
}

void StartTransfer(HttpTransfer& transfer)
{
    // The hop fields change with redirects, while url and method keep what the caller asked for.
    transfer.hopUrl = transfer.url;
    transfer.hopMethod = transfer.method;
    transfer.hopHasBody = transfer.body.has_value();
    try {
        http_transfer_cpp::StartHop(transfer);
    } catch (const std::exception& error) {
        FailTransfer(transfer, error.what());
        return;
    }
    // Takes the first step at once rather than a frame later. The transfer may already be done
    // afterwards, so the pump is started only if something is left in flight.
    http_transfer_cpp::Advance();
    http_transfer_cpp::EnsurePumpRuns();
}

// Ends a transfer without an answer: the status is 0 and the body empty, whatever had arrived.
void FailTransfer(HttpTransfer& transfer, std::string error)
{
    http_transfer_cpp::Finish(transfer, HttpOutcome::ConnectionFailure, 0, {}, std::move(error));
}

// Can be called repeatedly, as Finish and later the destructor do: the pointers are null after the
// first call, and erasing an absent entry changes nothing.
void ReleaseTransfer(HttpTransfer& transfer) noexcept
{
    http_transfer_cpp::ReleaseHop(transfer);
    http_transfer_cpp::CloseBodyFile(transfer);
    std::vector<HttpTransfer*>& active = http_transfer_cpp::ThePump().active;
    active.erase(std::remove(active.begin(), active.end(), &transfer), active.end());
}

bool IsCredentialHeader(std::string_view name) noexcept
{
    const auto same = [name](std::string_view other) {
        // Sizes are compared first, so the comparison stays within both views, which need not end
        // in a NUL.
        return name.size() == other.size() && strncasecmp(name.data(), other.data(), name.size()) == 0;
    };
    return same("Authorization") || same("x-api-key");
}

}  // namespace Engine::Detail

namespace Engine::Http {

void SetExtraCaFile(std::string path)
{
    // Read by HttpRequest::Send, so it applies to requests sent after this call; a reset clears
    // it.
    Detail::http_transfer_cpp::ThePump().extraCaFile = std::move(path);
}

const std::string& ExtraCaFile() noexcept
{
    return Detail::http_transfer_cpp::ThePump().extraCaFile;
}

std::size_t InFlightCount() noexcept
{
    // A request that is following redirects counts once, and one that failed to start is not
    // counted.
    return Detail::http_transfer_cpp::ThePump().active.size();
}

}  // namespace Engine::Http
