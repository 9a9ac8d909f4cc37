// Answers of the database service: the first byte picks the operation whose record reads the rest. Reading ends in a
// record or in a reason, never in a crash; a record that was read writes JSON that reads back to the same JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/object_io.h"
#include "game/character/building_save_data.h"
#include "game/character/mail.h"
#include "game/character/player_character_data.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "services/mmo/database/database_rest_client.h"

namespace Korvane::fuzz_database_answers {

template <class TResp>
std::string Written(const TResp& response)
{
    Engine::WriteContext context(Engine::ReadMode::Lenient);
    return Engine::Json::Write(Engine::WriteOf(response, context));
}

template <class TResp>
void Check(const std::string& body)
{
    TResp once;
    if (DatabaseAnswers::Read(body, once))
        return;
    const std::string written = Written(once);
    TResp twice;
    if (DatabaseAnswers::Read(written, twice) || Written(twice) != written)
        std::abort();
}

using Reader = void (*)(const std::string&);

template <class TResp>
void Add(std::vector<Reader>& list)
{
    if constexpr (!std::is_void_v<TResp>)
        list.push_back(&Check<TResp>);
}

const std::vector<Reader>& Readers()
{
    static const std::vector<Reader> readers = [] {
        std::vector<Reader> list;
#define FUZZ_DATABASE_READER(Name, Path, Request, Response) Add<Response>(list);
#define FUZZ_DATABASE_NO_ARGUMENT(Name, Path)
        KORVANE_DATABASE_OPERATIONS(FUZZ_DATABASE_READER, FUZZ_DATABASE_NO_ARGUMENT)
#undef FUZZ_DATABASE_READER
#undef FUZZ_DATABASE_NO_ARGUMENT
        return list;
    }();
    return readers;
}

}  // namespace Korvane::fuzz_database_answers

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Korvane::fuzz_database_answers;
    if (size == 0)
        return 0;
    const std::vector<Reader>& readers = Readers();
    readers[data[0] % readers.size()](std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
