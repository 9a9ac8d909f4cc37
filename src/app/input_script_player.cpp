#include "app/input_script.h"
#include "app/quit_request.h"
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/data/items/base_item.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/building_entity.h"

#include <exception>
#include <memory>
#include <string>

namespace Dravel {
namespace input_script_player_cpp {

constexpr std::string_view LogTag = "Dravel.Script";

std::string_view ExtraStateName(Korvane::ExtraMovementState state)
{
    switch (state) {
        case Korvane::ExtraMovementState::IsSprinting:
            return "sprinting";
        case Korvane::ExtraMovementState::IsWalking:
            return "walking";
        case Korvane::ExtraMovementState::IsCrouching:
            return "crouching";
        case Korvane::ExtraMovementState::IsCrawling:
            return "crawling";
        case Korvane::ExtraMovementState::IsFlying:
            return "flying";
        case Korvane::ExtraMovementState::None:
            break;
    }
    return "standing";
}

std::string ItemName(const Korvane::CharacterItem& item)
{
    const Engine::Ref<Korvane::BaseItem> data = item.GetItem();
    return data ? data->Id() : std::string("none");
}

/// One line that a scenario can read back: where the playing character is, how it moves, what it holds and shows.
void Report(const std::string& label)
{
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> character = Korvane::GameInstance::PlayingCharacterEntity();
    if (!character) {
        Engine::Log::Info(LogTag, "Report '{}': no playing character", label);
        return;
    }
    const glm::vec3 position = character->GetTransform().Position();
    const Korvane::EquipWeapons weapons = character->EquipWeapons();
    int bagAmount = 0;
    for (int index = 0; index < character->NonEquipItems().Count(); ++index)
        bagAmount += character->NonEquipItems()[index].amount;
    std::string view = "none";
    glm::vec3 eye(0.0f);
    if (const auto shooter = Engine::FindObjectOfType<Korvane::ShooterPlayerCharacterController>()) {
        view = shooter->ViewMode() == Korvane::ShooterControllerViewMode::Fps        ? "first person"
               : shooter->ViewMode() == Korvane::ShooterControllerViewMode::Shoulder ? "shoulder"
                                                                                     : "third person";
        if (shooter->CacheGameplayCameraController)
            if (const Engine::Ref<Engine::Transform> camera = shooter->CacheGameplayCameraController->CameraTransform())
                eye = camera->Position();
    }
    std::string talking = "none";
    if (character->NpcAction && character->NpcAction->CurrentNpcDialog())
        talking = character->NpcAction->CurrentNpcDialog()->Id();
    const size_t buildings = Engine::FindObjectsOfType<Korvane::BuildingEntity>().size();
    Engine::Log::Info(
        LogTag,
        "Report '{}': position ({:.2f}, {:.2f}, {:.2f}), {}, {}, view {}, weapon set {}, right hand {} "
        "ammo {}, left hand {}, bag {} items in {} entries, dialog {}, buildings {}, hp {}, camera ({:.2f}, "
        "{:.2f}, {:.2f})",
        label, position.x, position.y, position.z,
        Korvane::HasFlag(character->MovementState(), Korvane::MovementState::IsGrounded) ? "grounded" : "airborne",
        ExtraStateName(character->ExtraMovementState()), view, character->EquipWeaponSet(), ItemName(weapons.rightHand),
        weapons.rightHand.ammo, ItemName(weapons.leftHand), bagAmount, character->NonEquipItems().Count(), talking,
        buildings, character->CurrentHp(), eye.x, eye.y, eye.z);
}

glm::vec2 Pixels(const InputStep& step)
{
    const glm::vec2 size = Engine::Input::ScreenSize();
    return {step.x.fraction ? step.x.value * size.x : step.x.value,
            step.y.fraction ? step.y.value * size.y : step.y.value};
}

void Screenshot(const std::string& file)
{
    Engine::Renderer* renderer = Engine::RenderSystem::CurrentRenderer();
    if (renderer == nullptr) {
        Engine::Log::Warning(LogTag, "No screenshot {}: nothing is drawn", file);
        return;
    }
    try {
        renderer->Render(Engine::RenderSystem::World());
        renderer->SaveScreenshot(file);
        Engine::Log::Info(LogTag, "Screenshot written: {}", file);
    } catch (const std::exception& error) {
        Engine::Log::Error(LogTag, "Screenshot {} not written: {}", file, error.what());
    }
}

class Player {
public:
    Player(std::vector<InputStep> steps, bool readsDevices) : _steps(std::move(steps)), _devices(readsDevices)
    {
        Engine::FrameLoop::AddPhaseHandler(Engine::Phase::FrameEnd, _owner, [this] { Step(); });
    }
    ~Player() { Engine::FrameLoop::RemovePhaseHandlers(_owner); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

private:
    void Step()
    {
        // The lobby's character may stand in before the map's own is spawned: until a step has run, the clock
        // starts again with each new playing character.
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> character =
            Korvane::GameInstance::PlayingCharacterEntity();
        if (_next == 0 && (!character || character.Get() != _character.Get())) {
            _character = character;
            _started = static_cast<bool>(character);
            _start = Engine::Time::UnscaledSeconds();
            if (_started)
                Engine::Log::Info(LogTag, "The input script starts: {} steps", _steps.size());
        }
        if (!_started)
            return;
        const double now = Engine::Time::UnscaledSeconds() - _start;
        while (_next < _steps.size() && _steps[_next].at <= now)
            Run(_steps[_next++]);
    }

    void Run(const InputStep& step)
    {
        switch (step.kind) {
            case InputStepKind::Screenshot:
                return Screenshot(step.text);
            case InputStepKind::Report:
                return Report(step.text);
            case InputStepKind::Quit:
                Engine::Log::Info(LogTag, "The input script quits the game");
                return RequestQuit();
            default:
                break;
        }
        if (!_devices) {
            Engine::Log::Warning(LogTag, "Line {} of the input script skipped: no devices are read", step.line);
            return;
        }
        const auto key = static_cast<Engine::KeyCode>(step.code);
        const auto pad = static_cast<std::int32_t>(step.id);
        switch (step.kind) {
            case InputStepKind::KeyDown:
                return _input.KeyDown(key);
            case InputStepKind::KeyUp:
                return _input.KeyUp(key);
            case InputStepKind::Tap:
                return _input.Tap(key);
            case InputStepKind::MouseMove:
                return _input.MouseMove(Pixels(step));
            case InputStepKind::MouseMoveBy:
                return _input.MouseMoveBy({step.x.value, step.y.value});
            case InputStepKind::MouseDown:
                return _input.MouseDown(step.code);
            case InputStepKind::MouseUp:
                return _input.MouseUp(step.code);
            case InputStepKind::Scroll:
                return _input.Scroll({step.x.value, step.y.value});
            case InputStepKind::FingerDown:
                return _input.FingerDown(step.id, Pixels(step));
            case InputStepKind::FingerMove:
                return _input.FingerMove(step.id, Pixels(step));
            case InputStepKind::FingerUp:
                return _input.FingerUp(step.id, Pixels(step));
            case InputStepKind::GamepadConnect:
                _input.ConnectGamepad(pad);
                return;
            case InputStepKind::GamepadAxis:
                return _input.GamepadAxisTo(pad, static_cast<Engine::GamepadAxis>(step.code), step.x.value);
            case InputStepKind::GamepadDown:
                return _input.GamepadButtonDown(pad, static_cast<Engine::GamepadButton>(step.code));
            case InputStepKind::GamepadUp:
                return _input.GamepadButtonUp(pad, static_cast<Engine::GamepadButton>(step.code));
            default:
                return;
        }
    }

    Engine::Object _owner;
    std::vector<InputStep> _steps;
    Engine::InputInjector _input;
    size_t _next = 0;
    Engine::Ref<Korvane::BasePlayerCharacterEntity> _character;
    bool _devices = false;
    bool _started = false;
    double _start = 0.0;
};

std::unique_ptr<Player>& Current()
{
    static std::unique_ptr<Player> player;
    return player;
}

}  // namespace input_script_player_cpp

void PlayInputScript(std::vector<InputStep> steps, bool readsDevices)
{
    input_script_player_cpp::Current() =
        std::make_unique<input_script_player_cpp::Player>(std::move(steps), readsDevices);
}

void StopInputScript()
{
    input_script_player_cpp::Current().reset();
}

}  // namespace Dravel
