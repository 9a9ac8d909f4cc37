// Compiled once per CASE by the engine/base tests: case 0 must compile, every other case must be refused.
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <span>
#include <string>
#include <string_view>

class Lamp : public Engine::Object {
public:
    Engine::Task<> Burn(int seconds) { co_await Engine::Wait::Seconds(seconds); }
};

#if CASE == 0
Engine::Task<int> Fine(std::string name, int count, Engine::Ref<Lamp> lamp)
{
    co_return static_cast<int>(name.size()) + count + (lamp ? 1 : 0);
}
void Use()
{
    Fine("x", 1, {}).Forget();
    Lamp lamp;
    lamp.Burn(1).Forget();
    auto noCaptures = []() -> Engine::Task<> { co_return; };
    noCaptures().Forget();
}
#elif CASE == 1
Engine::Task<> Bad(const std::string& name)
{
    co_return;
}
#elif CASE == 2
Engine::Task<> Bad(std::string&& name)
{
    co_return;
}
#elif CASE == 3
Engine::Task<> Bad(int value, int& out)
{
    co_return;
}
#elif CASE == 4
Engine::Task<> Bad(std::string_view name)
{
    co_return;
}
#elif CASE == 5
Engine::Task<> Bad(std::span<const int> values)
{
    co_return;
}
#elif CASE == 6
void Bad()
{
    int captured = 0;
    auto routine = [captured]() -> Engine::Task<> { co_return; };
    routine().Forget();
}
#elif CASE == 7
template <class F>
Engine::Task<> Bad(F callback)
{
    co_return;
}
void Use()
{
    Bad([] {}).Forget();
}
#elif CASE == 8
class Plain {
public:
    Engine::Task<> Bad() { co_return; }  // `this` may be gone when it resumes: only Objects are pinned
};
#endif
