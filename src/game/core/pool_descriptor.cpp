/*
 * Keeps a pooled copy in step with PoolSystem: it raises the authored events and returns the copy
 * at once or after a delay. A counter raised at each handout tells a delayed return whether the
 * copy is still in the same use.
 */
#include "game/core/pool_descriptor.h"

#include "engine/base/describe.h"
#include "engine/base/numbers.h"
#include "engine/base/task.h"
#include "engine/base/wait.h"
#include "game/core/pool_system.h"

namespace Korvane {

void PoolDescriptor::InitPrefab()
{
    onInitPrefab.Invoke();
}

void PoolDescriptor::OnGetInstance()
{
    // Counted before the event, so a delayed PushBack started during it records the new use.
    ++_handOuts;
    onGetInstance.Invoke();
}

void PoolDescriptor::PushBack()
{
    const Engine::Ref<IPoolDescriptor> self(*this);
    // Tested before OnPushBack, so returning an idle copy again does not raise onPushBack a second
    // time.
    if (PoolSystem::IsIdle(self))
        return;
    OnPushBack();
    PoolSystem::PushBack(self);
}

void PoolDescriptor::PushBack(float delay)
{
    PushBackLater(Engine::Ref<PoolDescriptor>(*this), delay, _handOuts).Forget();
}

void PoolDescriptor::OnPushBack()
{
    onPushBack.Invoke();
}

Engine::Task<> PoolDescriptor::PushBackLater(Engine::Ref<PoolDescriptor> self, float delay, uint64_t handOut)
{
    const int32_t milliseconds = Engine::Numbers::ToInt(static_cast<double>(delay) * 1000.0);
    co_await Engine::Wait::Milliseconds(milliseconds > 0 ? milliseconds : 0);
    // A wait outlives its use: the copy may be gone, back in its pool, or serving someone else by now.
    if (!self || self->_handOuts != handOut)
        co_return;
    // If the copy went back early and was not handed out again, its number still matches; the idle
    // test in PushBack then ends the call.
    self->PushBack();
}

DESCRIBE(PoolDescriptor, Engine::Component, FIELDS(poolSize, onInitPrefab, onGetInstance, onPushBack));

}  // namespace Korvane
