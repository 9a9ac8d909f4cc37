#include "engine/scene/scene_services.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

#include <algorithm>

namespace Engine {

SceneServiceList::SceneServiceList(Phase phase, Make make, Run run, Loaded loaded, SharedWith shared)
    : _phase(phase), _make(std::move(make)), _run(std::move(run)), _loaded(loaded), _shared(shared)
{}

Object& SceneServiceList::Of(Scene& scene)
{
    Hook();
    if (Object* found = Find(&scene))
        return *found;
    if (Scene* other = _shared != nullptr ? _shared(scene) : nullptr; other != nullptr && other != &scene) {
        Object& service = Of(*other);
        _entries.push_back({Ref<Scene>(scene), Ref<Object>(service)});
        return service;
    }
    Object& service = _make(scene);
    _entries.push_back({Ref<Scene>(scene), Ref<Object>(service)});
    return service;
}

Object* SceneServiceList::Find(const Scene* scene) const noexcept
{
    if (scene == nullptr)
        return nullptr;
    for (const Entry& entry : _entries)
        if (entry.scene.Get() == scene)
            return entry.service.Get();
    return nullptr;
}

void SceneServiceList::Hook()
{
    if (_hooked)
        return;
    _hooked = true;
    FrameLoop::AddPhaseHandler(_phase, *this, [this] { RunAll(); });
    if (_loaded != nullptr)
        SceneManager::SceneLoaded().AddListener(*this,
                                                [loaded = _loaded](Scene& scene, LoadSceneMode) { loaded(scene); });
    SceneManager::SceneUnloaded().AddListener(*this, [this](Scene& scene) { Drop(scene); });
}

void SceneServiceList::Drop(const Scene& scene) noexcept
{
    auto found =
        std::find_if(_entries.begin(), _entries.end(), [&](const Entry& entry) { return entry.scene.Get() == &scene; });
    if (found == _entries.end())
        return;
    // Out of the list first, so that nothing finds the service while it goes.
    Ref<Object> service = std::move(found->service);
    _entries.erase(found);
    Release(std::move(service));
}

void SceneServiceList::Release(Ref<Object> service) noexcept
{
    Object* object = service.Get();
    if (object == nullptr)
        return;
    for (const Entry& entry : _entries)
        if (entry.service.Get() == object)
            return;
    Dispose(*object);
}

void SceneServiceList::RunAll()
{
    // A service whose scene went without unloading goes with it.
    for (std::size_t i = 0; i < _entries.size();) {
        if (_entries[i].scene) {
            ++i;
            continue;
        }
        Ref<Object> service = std::move(_entries[i].service);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        Release(std::move(service));
    }
    // A pass may unload a scene (and so dispose its service): walk a copy, skipping what died meanwhile. A shared
    // service runs once. A pass may even unload the scene of the service that runs it (a trigger that takes the
    // player to another map fires inside the physics step): the pin keeps that service's memory until its pass has
    // returned.
    _running.clear();
    for (const Entry& entry : _entries)
        if (std::find(_running.begin(), _running.end(), entry.service) == _running.end())
            _running.push_back(entry.service);
    for (const Ref<Object>& service : _running) {
        if (Object* object = service.Get()) {
            const Pin running(*object);
            _run(*object);
        }
    }
    _running.clear();
}

void SceneServiceList::Reset() noexcept
{
    std::vector<Entry> entries = std::move(_entries);
    _entries.clear();
    for (Entry& entry : entries)
        if (Object* object = entry.service.Get())
            Dispose(*object);
    if (_hooked) {
        FrameLoop::RemovePhaseHandlers(*this);
        SceneManager::SceneLoaded().RemoveListeners(*this);
        SceneManager::SceneUnloaded().RemoveListeners(*this);
    }
    _hooked = false;
}

}  // namespace Engine
