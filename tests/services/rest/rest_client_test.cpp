/*
 * Tests the RestClient layer beneath the service clients, from building URLs, queries and JSON
 * bodies up to real requests against a loopback server. The first tests call the helpers directly
 * or build results by hand from a status code, two failure flags and a body, which needs no
 * server. The fixture tests then send requests and step frames until the task is done, comparing
 * what the server received with what the result reports. RestClient keeps its JSON settings, load
 * counters and the flag for uncounted requests as shared static state, so a test that changes them
 * has to leave them as it found them.
 */
#include "services/rest/rest_client.h"

#include "engine/base/describe.h"
#include "engine/http/http_request.h"

#include "support/engine_test.h"
#include "support/http/loopback_server.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace RestClientTestRecords {

// The request body of these tests. Its optional member shows the difference between a value of
// zero, which is written, and an absent value, which is not.
struct CharacterForm {
    std::string characterName;
    std::int32_t level = 0;
    std::optional<std::int32_t> guildId;  ///< Left out when absent.
};

// The answer type. Its defaults are deliberately unlike zero or empty text, so a test can tell a
// member that was never read ("unset", 7) from one that was read.
struct CharacterAnswer {
    std::string characterName = "unset";
    std::int32_t level = 7;
    std::vector<std::string> titles;
};

}  // namespace RestClientTestRecords

// The expected JSON texts below list the members in the order given here, so reordering the fields
// would break those comparisons.
DESCRIBE_RECORD(RestClientTestRecords::CharacterForm, FIELDS(characterName, level, guildId));
DESCRIBE_RECORD(RestClientTestRecords::CharacterAnswer, FIELDS(characterName, level, titles));

namespace Korvane {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::LoopbackReply;
using Engine::Testing::LoopbackServer;
using Engine::Testing::ReceivedRequest;
using RestClientTestRecords::CharacterAnswer;
using RestClientTestRecords::CharacterForm;

TEST(RestClientHelpers, GetUrlJoinsWithOneSlash)
{
    struct Case {
        const char* base;
        const char* action;
        const char* joined;
    };
    for (const Case& c :
         {Case{"http://a/api/", "/users", "http://a/api/users"}, Case{"http://a/api", "users", "http://a/api/users"},
          Case{"http://a/api//", "users", "http://a/api//users"},
          Case{"http://a/api", "//Users/", "http://a/api//Users/"}, Case{"http://a/api", "", "http://a/api/"}}) {
        EXPECT_EQ(RestClient::GetUrl(c.base, c.action), c.joined) << c.base << " + " << c.action;
    }
}

// Covers both forms of query input, which treat an empty value differently: the map keeps it as
// "empty=", while the list of text pairs drops it.
TEST(RestClientHelpers, QueryStringsKeepOrderSkipAbsentAndEncodeOnce)
{
    using Map = RestClient::QueryMap;
    using Scalars = std::vector<RestQuery::Scalar>;
    struct Case {
        Map queries;
        const char* text;
    };
    // Pairs come out in the order they were given, not sorted. An empty key or a monostate value
    // removes the pair together with its separator. A list repeats its key once per element, but
    // an empty list leaves an empty piece behind, hence "?&tag=a". Keys are encoded as well as
    // values, and an empty map gives no question mark.
    const std::vector<Case> cases = {
        {Map{{"skip", std::int64_t{0}}, {"take", std::int64_t{20}}}, "?skip=0&take=20"},
        {Map{{"take", std::int64_t{20}}, {"skip", std::int64_t{0}}}, "?take=20&skip=0"},
        {Map{{"", std::int64_t{1}}, {"tag", std::string("a")}}, "?tag=a"},
        {Map{{"gone", std::monostate{}}, {"tag", std::string("a")}}, "?tag=a"},
        {Map{{"id", Scalars{std::int64_t{1}, std::int64_t{2}}}}, "?id=1&id=2"},
        {Map{{"id", Scalars{}}, {"tag", std::string("a")}}, "?&tag=a"},
        {Map{{"empty", std::string()}}, "?empty="},
        {Map{{"q", std::string("a b&c=d%")}, {"é", std::string("✓")}}, "?q=a%20b%26c%3Dd%25&%C3%A9=%E2%9C%93"},
        {Map{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestClient::GetQueryString(c.queries), c.text);

    // Of the four pairs, "b" goes for its empty value and the fourth for its empty key. The
    // remaining two are joined, with the space in "c d" encoded.
    EXPECT_EQ(RestClient::GetQueryString(RestClient::QueryPairs{{"a", "1"}, {"b", ""}, {"", "x"}, {"c d", "2"}}),
              "?a=1&c%20d=2");
    // When nothing remains after the dropping, the question mark is left out too.
    EXPECT_EQ(RestClient::GetQueryString(RestClient::QueryPairs{{"b", ""}}), "");
}

TEST(RestClientHelpers, JsonContentKeepsNamesAndLeavesOutAbsentMembers)
{
    // Called without a value, the helper still gives a JSON object, so the request has a body and
    // a content type.
    const RestClient::RequestContent none = RestClient::GetJsonContent();
    EXPECT_EQ(none.Type, "application/json");
    EXPECT_EQ(none.Data, "{}");
    // The level of 0 is written although it equals the default; only the absent guildId is left
    // out.
    EXPECT_EQ(RestClient::GetJsonContent(CharacterForm{"Ada", 0, std::nullopt}).Data,
              R"({"characterName":"Ada","level":0})");
    EXPECT_EQ(RestClient::GetJsonContent(CharacterForm{"Ada", 3, 9}).Data,
              R"({"characterName":"Ada","level":3,"guildId":9})");
    // A null pointer is written as an empty object and not as "null". A filled optional, in the
    // next check, is written like the record it holds.
    EXPECT_EQ(RestClient::GetJsonContent(std::shared_ptr<CharacterForm>()).Data, "{}");
    EXPECT_EQ(RestClient::GetJsonContent(std::optional<CharacterForm>(CharacterForm{"Bo", 1, {}})).Data,
              R"({"characterName":"Bo","level":1})");
}

TEST(RestClientHelpers, TheJsonSettingsInForceWriteAndReadEveryBody)
{
    // Checks the starting point as well as the default: a test that had left other settings behind
    // would show up here.
    EXPECT_EQ(RestClient::JsonSettings.style, Engine::Json::Style::Compact);
    // Puts the defaults back in its destructor, so the shared settings are restored however this
    // test body ends. Without it the changed style and depth would reach the tests that run later
    // in the same process.
    struct Restore {
        ~Restore() { RestClient::JsonSettings = {}; }
    } restore;
    RestClient::JsonSettings.style = Engine::Json::Style::Pretty;
    // The body is an optional, so it is dereferenced here; a form that is not null gives one.
    const std::string pretty = *RestClient::GetJsonContent(CharacterForm{"Ada", 1, std::nullopt}).Data;
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_EQ(pretty.find("guildId"), std::string::npos);  // absent members stay out in any form

    // An answer nested deeper than allowed is refused like any unreadable body, error texts included.
    RestClient::JsonSettings.maxDepth = 1;
    // Has to be registered before the result is built, because the body is read, and the failure
    // logged, in the constructor. The array inside the object is the second level, one more than
    // the limit of 1.
    Engine::Testing::ExpectLoggedError("Can't deserialize content: {\"titles\":[\"a\"]}");
    const RestClient::Result<CharacterAnswer> deep(RestClient::Result<>(
        "http://x/", "GET", {}, "", RestClient::BearerAuthHeaderSettings, 400, true, false, R"({"titles":["a"]})", ""));
    EXPECT_TRUE(deep.Content().titles.empty());
    // The error text is normally looked up in the body as well. As the body cannot be read at this
    // depth, the text falls back to the phrase for status 400.
    EXPECT_EQ(deep.Error(), "Bad Request");
}

// Builds an untyped result without sending anything. The two flags are independent of the status
// code: the caller must pass http as true for a 404 to count as an error. An error text left empty
// is derived from the body or the status.
RestClient::Result<> Built(std::int64_t code, bool http, bool network, std::string body, std::string error = {})
{
    return RestClient::Result<>("http://x/", "GET", {}, "", RestClient::BearerAuthHeaderSettings, code, http, network,
                                std::move(body), std::move(error));
}

// Shows the order in which an error text is found, using results built by hand with the HTTP error
// flag set.
TEST(RestClientResults, ErrorTextsComeFromTheBodyOrTheStatus)
{
    struct Case {
        std::int64_t code;
        const char* body;
        const char* error;
    };
    // In a readable object "error" wins over "Error", and a number is turned into text, so 17
    // gives "17". An object with neither name gives "Unknow Error", and other capitals such as
    // "ERROR" do not count. A null "error", or a body that is no object, leads to the phrase of
    // the status. A status without a phrase of its own takes that of its class: 418 gives "Client
    // Error" and 599 "Server Error", while 600 belongs to neither.
    for (const Case& c : {
             Case{404, R"({"error":"No such character"})", "No such character"},
             Case{404, "<html>missing</html>", "Not Found"},
             Case{400, R"({"message":"m","Error":"E"})", "E"},
             Case{400, R"({"Error":"E","error":"e"})", "e"},
             Case{400, R"({"ERROR":"shouting"})", "Unknow Error"},
             Case{500, "{}", "Unknow Error"},
             Case{500, "", "Internal Server Error"},
             Case{503, "null", "Service Unavailable"},
             Case{418, "<html/>", "Client Error"},
             Case{599, "<html/>", "Server Error"},
             Case{600, "<html/>", "Unknow Error"},
             Case{414, "[1]", "Request-url Too Long"},
             Case{409, R"({"error":null,"message":"later"})", "Conflict"},
             Case{422, R"({"error":17})", "17"},
         }) {
        SCOPED_TRACE(c.body);
        const RestClient::Result<> result = Built(c.code, true, false, c.body);
        EXPECT_EQ(result.Error(), c.error);
        EXPECT_TRUE(RestClientResultExtensions::IsError(result));
    }

    // A network failure keeps the text handed in. Without one it gets a fixed text, even when the
    // HTTP flag is set as well, so the network flag is looked at first.
    EXPECT_EQ(Built(0, false, true, "", "Could not connect").Error(), "Could not connect");
    EXPECT_EQ(Built(0, true, true, "").Error(), "Network Error");
    // With neither flag set the result is a success, and an "error" member in its body is plain
    // data.
    const RestClient::Result<> success = Built(200, false, false, R"({"error":"not one"})");
    EXPECT_EQ(success.Error(), "");
    EXPECT_FALSE(RestClientResultExtensions::IsError(success));
    // An error text handed in goes before a derived one; a 404 with an empty body would otherwise
    // give "Not Found".
    EXPECT_EQ(RestClient::Result<>(Built(404, true, false, "", "kept")).Error(), "kept");
}

// A typed result is built from an untyped one and reads its body while doing so. Members the
// record does not know, such as "extra", are ignored.
TEST(RestClientResults, TypedResultsReadTheBodySkippingNulls)
{
    const RestClient::Result<CharacterAnswer> read(
        Built(200, false, false, R"({"characterName":"Ada","level":null,"titles":["Scout"],"extra":1})"));
    EXPECT_EQ(read.Content().characterName, "Ada");
    EXPECT_EQ(read.Content().level, 7);  // null keeps the default
    EXPECT_EQ(read.Content().titles, std::vector<std::string>{"Scout"});

    // An HTTP error's body is read too; the flags tell the failure.
    const RestClient::Result<CharacterAnswer> failed(Built(400, true, false, R"({"error":"bad","level":2})"));
    // Content can therefore be present on a failed result, and a caller has to check for an error
    // before taking it as the answer.
    EXPECT_EQ(failed.Content().level, 2);
    EXPECT_EQ(failed.Error(), "bad");

    // A network error reads nothing and logs nothing.
    const RestClient::Result<CharacterAnswer> unreached(Built(0, false, true, "<html/>", "refused"));
    // The body given here could not be read as JSON, yet no logged error is expected, which shows
    // that it is not even tried.
    EXPECT_EQ(unreached.Content().characterName, "unset");
    EXPECT_EQ(unreached.Error(), "refused");

    // The message ends with the request's own content and its type in brackets, both empty here
    // because the result was built without a request body.
    Engine::Testing::ExpectLoggedError(
        "Can't deserialize content: <html>gone</html>, from http://x/ (GET), content:  ()");
    const RestClient::Result<CharacterAnswer> html(Built(404, true, false, "<html>gone</html>"));
    EXPECT_EQ(html.Content().characterName, "unset");
    EXPECT_EQ(html.Error(), "Not Found");
    EXPECT_EQ(html.ResponseCode(), 404);
    // The raw text stays available when it could not be read as the record.
    EXPECT_EQ(html.StringContent(), "<html>gone</html>");
}

// A success whose body is empty, cut short or of another shape than the record gives no content: never a record of
// defaults that a caller could take for the answer.
TEST(RestClientResults, ASuccessOfTheWrongShapeHasNoContent)
{
    // Registered once ahead of both loops; the text is just the common opening of the messages, as
    // the bodies in them differ.
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    // The sixth body lacks its closing brace and the last has a second document after the first.
    // Both begin like a good answer, so a reader that stopped early would accept them.
    for (const char* body : {"", "null", "42", "\"Ada\"", "[]", R"({"characterName":"Ada")", "{} {}"}) {
        SCOPED_TRACE(body);
        const RestClient::Result<CharacterAnswer> record(Built(200, false, false, body));
        // Missing content is not an error: the flags describe the transport and the status, so a
        // caller must ask both questions.
        EXPECT_FALSE(record.HasContent());
        EXPECT_FALSE(RestClientResultExtensions::IsError(record));
    }
    // For a list the single object "{}" is the wrong shape, though the same text is accepted for a
    // record at the end of this test.
    for (const char* body : {"", "null", "{}", "[1", R"({"titles":[]})", "[{}] 1"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(RestClient::Result<std::vector<CharacterAnswer>>(Built(200, false, false, body)).HasContent());
    }
    const RestClient::Result<std::vector<CharacterAnswer>> list(Built(200, false, false, R"([{"level":3}])"));
    ASSERT_TRUE(list.HasContent());
    EXPECT_EQ(list.Content().at(0).level, 3);
    // An empty object has the right shape, and its members are simply absent, so it counts as
    // content holding defaults.
    EXPECT_TRUE(RestClient::Result<CharacterAnswer>(Built(200, false, false, "{}")).HasContent());
}

// Gives each test a loopback server with its own routes and a way to wait for a task while frames
// go on.
class RestClientRequestTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The status comes from the "code" query value, so "/status?code=404" answers 404 and a
        // plain "/status" answers 200. The body holds both record members and an "error", so one
        // text serves the success and the failure cases.
        server.Route("/status", [](const ReceivedRequest& request) {
            const std::vector<std::string> codes = request.QueryValues("code");
            return LoopbackReply{.status = codes.empty() ? 200 : std::stoi(codes[0]),
                                 .body = R"({"characterName":"Ada","level":5,"error":"told"})",
                                 .contentType = "application/json"};
        });
        // The delay keeps requests under way while the counters are being read.
        server.Route("/slow", [](const ReceivedRequest&) { return LoopbackReply{.body = "{}", .delay = 60ms}; });
        server.Start();
    }

    // Steps frames until the task is done or ten seconds have passed, so a request that never
    // completes cannot keep the loop running forever. The task is taken by reference and stays
    // with the caller. The steady clock is used because a change of the system time does not move
    // it.
    template <class T>
    T Finish(Engine::Task<T>& task)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            // Gives the server and the transport time to work between frames instead of spinning.
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }

    LoopbackServer server;
};

// Runs each HTTP method through the same checks of what was received and what the result says
// about its own request.
TEST_F(RestClientRequestTest, EachMethodSendsItsHeadersAndBody)
{
    const CharacterForm form{"Ada", 0, std::nullopt};
    struct Case {
        const char* method;
        // Stored as a function so that the request starts when its turn comes in the loop, not
        // while the table is built. Requests therefore run one at a time, and LastRequest()
        // belongs to the current case.
        std::function<Engine::Task<RestClient::Result<>>()> call;
        const char* body;
        // A null pointer means that the header must be missing altogether, which is a different
        // claim from an empty one.
        const char* authorization;
        const char* apiKey;
    };
    const std::string url = server.Url("/echo");
    // A token goes out as "Bearer tok" by default, while the API key settings send the key bare in
    // another header. An empty key sends no header at all. In the second POST the text is the
    // token and not the body, so the body is the empty object.
    const std::vector<Case> cases = {
        {"GET", [&] { return RestClient::Get(url); }, "", nullptr, nullptr},
        {"GET", [&] { return RestClient::Get(url, "tok"); }, "", "Bearer tok", nullptr},
        {"DELETE", [&] { return RestClient::Delete(url, "key", RestClient::ApiKeyAuthHeaderSettings); }, "", nullptr,
         "key"},
        {"DELETE", [&] { return RestClient::Delete(url, "", RestClient::ApiKeyAuthHeaderSettings); }, "", nullptr,
         nullptr},
        {"POST", [&] { return RestClient::Post(url, form); }, R"({"characterName":"Ada","level":0})", nullptr, nullptr},
        {"POST", [&] { return RestClient::Post(url, "tok"); }, "{}", "Bearer tok", nullptr},
        {"PUT", [&] { return RestClient::Put(url, form, "tok"); }, R"({"characterName":"Ada","level":0})", "Bearer tok",
         nullptr},
        {"PATCH",
         [&] {
             // The form is a null pointer, so this also checks that a typed body without a value
             // still sends "{}".
             return RestClient::Patch(url, std::shared_ptr<CharacterForm>(), "k", RestClient::ApiKeyAuthHeaderSettings);
         },
         "{}", nullptr, "k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.body);
        Engine::Task<RestClient::Result<>> task = c.call();
        const RestClient::Result<> result = Finish(task);
        const ReceivedRequest received = server.LastRequest();
        EXPECT_EQ(received.method, c.method);
        EXPECT_EQ(received.body, c.body);
        EXPECT_EQ(received.Header("User-Agent"), RestClient::UserAgent());
        EXPECT_EQ(received.HasHeader("Authorization"), c.authorization != nullptr);
        if (c.authorization)
            EXPECT_EQ(received.Header("Authorization"), c.authorization);
        EXPECT_EQ(received.HasHeader("x-api-key"), c.apiKey != nullptr);
        if (c.apiKey)
            EXPECT_EQ(received.Header("x-api-key"), c.apiKey);
        EXPECT_EQ(result.Method(), c.method);
        EXPECT_EQ(result.Url(), url);
        EXPECT_EQ(result.ResponseCode(), 200);
        // The route answers with the body it received, so the same text is expected on the way
        // back.
        EXPECT_EQ(result.StringContent(), c.body);
        // Without a body there must be no content type either, and the result reports both as
        // absent, not as empty text.
        if (std::string(c.body).empty()) {
            EXPECT_FALSE(received.HasHeader("Content-Type"));
            EXPECT_FALSE(result.RequestContent().Type.has_value());
            EXPECT_FALSE(result.RequestContent().Data.has_value());
        } else {
            EXPECT_EQ(received.Header("Content-Type"), "application/json");
            EXPECT_EQ(result.RequestContent().Data, c.body);
        }
    }
    EXPECT_TRUE(RestClient::UserAgent().starts_with("dravel/"));
}

TEST_F(RestClientRequestTest, QueriesReachTheServerUnchanged)
{
    // The value contains the separators of a query, so it comes back whole only if it was encoded
    // once and decoded once. The monostate entry must not reach the server even as an empty key.
    Engine::Task<RestClient::Result<>> task = RestClient::Get(
        server.Url("/echo"), RestClient::QueryMap{{"name", std::string("a b&c=d")}, {"gone", std::monostate{}}});
    const RestClient::Result<> result = Finish(task);
    const ReceivedRequest received = server.LastRequest();
    EXPECT_EQ(received.QueryValues("name"), std::vector<std::string>{"a b&c=d"});
    EXPECT_TRUE(received.QueryValues("gone").empty());
    // The result reports the full address with its encoded query, not the base address passed in.
    EXPECT_EQ(result.Url(), server.Url("/echo") + "?name=a%20b%26c%3Dd");
}

// A failed request still completes its task with a result. Callers look at the flags and need no
// exception handling for a bad status or an unreachable server.
TEST_F(RestClientRequestTest, TypedOperationsReadTheAnswerAndErrorsCompleteNormally)
{
    Engine::Task<RestClient::Result<CharacterAnswer>> ok = RestClient::Get<CharacterAnswer>(server.Url("/status"));
    const RestClient::Result<CharacterAnswer> read = Finish(ok);
    EXPECT_FALSE(RestClientResultExtensions::IsError(read));
    EXPECT_EQ(read.Content().characterName, "Ada");
    EXPECT_EQ(read.Content().level, 5);

    Engine::Task<RestClient::Result<CharacterAnswer>> missing =
        RestClient::Post<CharacterAnswer>(server.Url("/status?code=404"), CharacterForm{"Bo", 1, {}}, "tok");
    const RestClient::Result<CharacterAnswer> failed = Finish(missing);
    EXPECT_TRUE(failed.IsHttpError());
    EXPECT_FALSE(failed.IsNetworkError());
    EXPECT_EQ(failed.ResponseCode(), 404);
    // The text comes from the "error" member of the answer, so it is not the phrase for 404.
    EXPECT_EQ(failed.Error(), "told");
    EXPECT_EQ(failed.Content().level, 5);
    // The token is kept on the result as it was passed in, without the scheme that the header
    // adds.
    EXPECT_EQ(failed.AuthorizationToken(), "tok");

    // Nothing listens on this port, so the connection fails and there is no status or body to
    // report.
    const std::string closed = "http://127.0.0.1:" + std::to_string(Engine::Testing::ClosedLoopbackPort()) + "/";
    Engine::Task<RestClient::Result<CharacterAnswer>> unreachable = RestClient::Delete<CharacterAnswer>(closed);
    const RestClient::Result<CharacterAnswer> network = Finish(unreachable);
    EXPECT_TRUE(network.IsNetworkError());
    EXPECT_FALSE(network.IsHttpError());
    EXPECT_TRUE(network.StringContent().empty());
    // The wording comes from the transport and may differ between platforms, so it is enough that
    // there is some.
    EXPECT_FALSE(network.Error().empty());
    EXPECT_EQ(network.Content().characterName, "unset");
}

// The counters rise when a request is started and fall when it completes. They are shared by all
// requests in the process, so the test begins by making sure that none is open.
TEST_F(RestClientRequestTest, LoadCountersFollowCountedRequests)
{
    EXPECT_EQ(RestClient::LoadCount(), 0);
    Engine::Task<RestClient::Result<>> get = RestClient::Get(server.Url("/slow"));
    Engine::Task<RestClient::Result<>> post = RestClient::Post(server.Url("/slow"), "");
    // Read before any frame is stepped, which shows that a request counts from the call itself.
    // The total is the sum over the methods, here 1 + 1.
    EXPECT_EQ(RestClient::GetLoadCount(), 1);
    EXPECT_EQ(RestClient::PostLoadCount(), 1);
    EXPECT_EQ(RestClient::LoadCount(), 2);

    // Applies to the next request alone and is then reset, as checked further down. The PATCH
    // below therefore leaves the total at 2.
    RestClient::DoNotCountNextRequest = true;
    Engine::Task<RestClient::Result<>> patch = RestClient::Patch(server.Url("/slow"), "");
    EXPECT_EQ(RestClient::PatchLoadCount(), 0);
    EXPECT_EQ(RestClient::LoadCount(), 2);

    Finish(get);
    Finish(post);
    Finish(patch);
    // Three requests have completed but two were counted. Had the uncounted one lowered the total
    // as well, it would now be -1.
    EXPECT_EQ(RestClient::LoadCount(), 0);
    EXPECT_FALSE(RestClient::DoNotCountNextRequest);

    // A request that cannot be prepared fails its task and leaves the counters as they were.
    Engine::Task<RestClient::Result<>> refused = RestClient::Put("ftp://127.0.0.1/", "");
    // Done at once, without a single frame, because the failure comes before anything is sent.
    // Stopping the test here avoids asking an unfinished task for its result.
    ASSERT_TRUE(refused.IsDone());
    // The exception is kept in the task and thrown when the result is asked for; the call to Put
    // itself returned normally.
    EXPECT_THROW(refused.GetResult(), std::invalid_argument);
    // A content type without data is refused, unlike a missing form, which the helpers turn into
    // an empty object.
    Engine::Task<RestClient::Result<>> noBody =
        RestClient::Post(server.Url("/echo"), RestClient::RequestContent{"text/plain", std::nullopt}, "", {});
    ASSERT_TRUE(noBody.IsDone());
    EXPECT_THROW(noBody.GetResult(), std::invalid_argument);
    EXPECT_EQ(RestClient::LoadCount(), 0);
}

}  // namespace
}  // namespace Korvane
