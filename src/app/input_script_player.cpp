#include "app/aim_tracker.h"
#include "app/input_script.h"
#include "app/night_report.h"
#include "app/quit_request.h"
#include "app/script_targets.h"
#include "app/script_widgets.h"
#include "app/sound_report.h"
#include "app/voice_report.h"
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/camera/follow_camera.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/ui/character/ui_kill_notify.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_group.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_cash_packages.h"
#include "client/ui/social/ui_chat_handler.h"
#include "client/ui/social/ui_chat_message.h"
#include "client/ui/social/ui_dealing.h"
#include "client/ui/social/ui_dueling.h"
#include "client/ui/social/ui_player_activate_menu.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/text_markup.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/character/player_value_records.h"
#include "game/character/social_messages.h"
#include "game/data/items/base_item.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/server_handlers.h"
#include "game/world/building_entity.h"
#include "game/world/item_drop_entity.h"
#include "title/gameplay/compass.h"
#include "title/gameplay/key_location_markers.h"
#include "title/gameplay/pet_entity.h"
#include "title/ui/respawn_effect_manager.h"

#include <fmt/core.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Dravel {
namespace input_script_player_cpp {

constexpr std::string_view LogTag = "Dravel.Script";
// A screen that has not come after a minute is not coming: the script says so rather than hang its test.
constexpr double awaitSeconds = 60.0;
/// The longest wait for the game's clock: a day of the slowest clock a scenario runs.
constexpr double clockAwaitSeconds = 600.0;
// Piles of items farther than this from the character are not its business in a report.
constexpr float pileReportRange = 20.0f;
// The mouse is moved at most this far in one frame, and the first move is a short probe of how far the view turns.
constexpr float maxAimPixels = 300.0f;
constexpr float probeAimPixels = 24.0f;
constexpr int aimSettleFrames = 20;
constexpr float minAimGain = 0.2f;
constexpr float maxAimGain = 200.0f;
// Seconds of play for which the view stays on a target after its aim was met, while a shot is fired at it.
constexpr double holdAimSeconds = 1.0;
// A monster nearer the character than this (flat metres) stands where the shoulder view cannot be put on it, under
// the look point or about the camera: an aim at it first walks away from it, to the farther distance or for at most
// the seconds of play given, as often as it comes that close again.
constexpr float stepBackFrom = 1.5f;
constexpr float stepBackTo = 3.0f;
constexpr double stepBackSeconds = 1.5;
// One that keeps up (a runner, or a wall at the character's back) is then shot where the crosshair meets its body.
constexpr int stepBacksPerAim = 2;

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

/// A second line after each report, for what the camera and the builder see: the colliders that the camera sits
/// inside, those between the camera and the point it looks at (the character's own never count), and every building
/// with its place, yaw and name, the preview of one being placed ("(Constructing)") among them.
void ReportSurroundings(const std::string& label, const Korvane::BasePlayerCharacterEntity& character)
{
    const Engine::Transform& characterRoot = character.GetTransform().Root();
    const auto others = [&](const Engine::Ref<Engine::Collider>& collider) {
        return collider && &collider->GetTransform().Root() != &characterRoot;
    };
    std::string inside;
    std::string between;
    const auto shooter = Engine::FindObjectOfType<Korvane::ShooterPlayerCharacterController>();
    const Engine::Ref<Engine::Transform> camera = shooter && shooter->CacheGameplayCameraController
                                                      ? shooter->CacheGameplayCameraController->CameraTransform()
                                                      : Engine::Ref<Engine::Transform>();
    if (camera) {
        const glm::vec3 eye = camera->Position();
        const Engine::QueryTriggerInteraction solid = Engine::QueryTriggerInteraction::Ignore;
        for (const Engine::Ref<Engine::Collider>& collider :
             Engine::Physics::OverlapSphere(eye, 0.02f, Engine::LayerMask::everything, solid))
            if (others(collider))
                inside += (inside.empty() ? "" : " ") + collider->Owner().Name();
        if (const auto follow = camera->Owner().GetComponent<Korvane::FollowCamera>()) {
            const glm::vec3 look = follow->TargetPosition();
            const float distance = glm::distance(look, eye);
            if (distance > 1e-3f)
                for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAll(
                         look, (eye - look) / distance, distance, follow->wallHitLayerMask, solid))
                    if (others(hit.collider))
                        between += (between.empty() ? "" : " ") + hit.collider->Owner().Name();
        }
    }
    std::string buildings;
    for (const auto& building : Engine::FindObjectsOfType<Korvane::BuildingEntity>()) {
        if (!building)
            continue;
        const Engine::Transform& transform = building->GetTransform();
        buildings += fmt::format("{}({:.2f}, {:.2f}, {:.2f}) yaw {:.1f} {}", buildings.empty() ? "" : "; ",
                                 transform.Position().x, transform.Position().y, transform.Position().z,
                                 transform.EulerAngles().y, building->Owner().Name());
    }
    Engine::Log::Info(LogTag,
                      "Surroundings at '{}': camera inside [{}], between camera and look point [{}], "
                      "buildings [{}]",
                      label, inside, between, buildings);
}

std::string ItemsText(const std::vector<Korvane::CharacterItem>& items)
{
    std::string text;
    for (const Korvane::CharacterItem& item : items)
        if (item.amount > 0)
            text += fmt::format("{}{}*{}", text.empty() ? "" : " ", ItemName(item), item.amount);
    return text;
}

/// A fourth line for the same label, on what the social screens show: the purse, the newest lines of the chat
/// window as drawn, the bubbles over heads, the trade and duel panels that are open and the kill feed's lines.
void ReportSocial(const std::string& label, Korvane::BasePlayerCharacterEntity& character)
{
    const auto shown = [](const std::string& markup) {
        Engine::ParsedText parsed;
        Engine::ParseMarkup(markup, parsed);
        return parsed.text.size() > 120 ? parsed.text.substr(0, 100) + fmt::format("...({} bytes)", parsed.text.size())
                                        : parsed.text;
    };
    std::string chat;
    if (const auto window = Engine::FindObjectOfType<Korvane::UIChatHandler>())
        for (const Engine::Ref<Engine::SceneObject>& line : window->CacheList()->VisibleUIs())
            if (line && line->ActiveInHierarchy())
                if (const auto view = line->GetComponent<Korvane::UIChatMessage>(); view && view->uiTextMessage)
                    chat += (chat.empty() ? "" : " | ") + shown(view->uiTextMessage->Text());
    std::string bubbles;
    for (const auto& speaker : Engine::FindObjectsOfType<Korvane::BasePlayerCharacterEntity>())
        if (speaker && speaker->UIChatBubble && speaker->UIChatBubble->uiTextMessageOnly)
            bubbles += fmt::format("{}{}: {}", bubbles.empty() ? "" : "; ", speaker->CharacterName(),
                                   shown(speaker->UIChatBubble->uiTextMessageOnly->Text()));
    std::string panels;
    for (const auto& panel : Engine::FindObjectsOfType<Korvane::UIBase>())
        if (panel && panel->IsVisible() &&
            (panel.As<Korvane::UIPlayerActivateMenu>() || panel.As<Korvane::UIDealingRequest>() ||
             panel.As<Korvane::UIDealing>() || panel.As<Korvane::UIDuelingRequest>() ||
             panel.As<Korvane::UIDueling>())) {
            panels += (panels.empty() ? "" : " ") + panel->Owner().Name();
            // The duel panel's lines that come and go (the start and the result), as "Duelling:Fight".
            if (panel.As<Korvane::UIDueling>())
                for (const auto& line : panel->GetComponentsInChildren<Korvane::UIGroup>())
                    if (line && line.Get() != panel.Get() && line->IsVisible())
                        panels += ":" + line->Owner().Name();
        }
    // The kill feed's lines as drawn, oldest first, each as "killer > victim", then "with <picture>" when the line
    // shows its weapon's icon.
    std::string kills;
    if (const auto feed = Engine::FindObjectOfType<Korvane::UIKillNotifyManager>())
        for (const Engine::Ref<Korvane::UIKillNotify>& line : feed->ActiveKillNotifies())
            if (line && line->Owner().ActiveInHierarchy() && line->IsActive()) {
                kills += fmt::format("{}{} > {}", kills.empty() ? "" : "; ",
                                     line->killerText ? line->killerText->Text() : std::string(),
                                     line->victimText ? line->victimText->Text() : std::string());
                const Engine::Ref<Engine::ImageGraphic>& icon = line->weaponIcon;
                if (icon && icon->Owner().ActiveInHierarchy() && icon->Sprite() && icon->Sprite()->Texture())
                    kills += " with " + std::filesystem::path(icon->Sprite()->Texture()->Name()).filename().string();
            }
    Engine::Log::Info(LogTag, "Social '{}': dollars {}, chat [{}], bubbles [{}], panels [{}], kill feed [{}]", label,
                      Korvane::PlayerCharacterDataExtensions::GetCharacterSoftCurrency(character), chat, bubbles,
                      panels, kills);
}

/// A third line for the same label, on what the world does around the playing character: the monsters after it,
/// the piles of items on the ground near it, and (where this process hosts the game) every storage's contents.
void ReportWorldAround(const std::string& label, Korvane::BasePlayerCharacterEntity& character)
{
    const glm::vec3 position = character.GetTransform().Position();
    int chasing = 0;
    for (const auto& monster : Engine::FindObjectsOfType<Korvane::BaseMonsterCharacterEntity>()) {
        if (!monster || monster->IsDead())
            continue;
        const Engine::Ref<Korvane::BaseGameEntity> target = monster->GetTargetEntity();
        if (target && target.Get() == static_cast<Korvane::BaseGameEntity*>(&character))
            ++chasing;
    }
    std::string piles;
    for (const auto& drop : Engine::FindObjectsOfType<Korvane::ItemDropEntity>()) {
        if (!drop || drop->DropItems.empty() || !drop->Owner().ActiveInHierarchy() ||
            glm::distance(drop->GetTransform().Position(), position) > pileReportRange)
            continue;
        piles += (piles.empty() ? "" : "; ") + ItemsText(drop->DropItems);
    }
    std::string storages;
    if (const auto manager = Korvane::BaseGameNetworkManager::Singleton())
        if (manager->ServerStorageHandlers)
            for (const auto& [id, items] : manager->ServerStorageHandlers->GetAllStorageItems())
                storages += fmt::format("{}{}: {}", storages.empty() ? "" : "; ", id.GetId(), ItemsText(items));
    Engine::Log::Info(LogTag, "Surroundings '{}': chasing {}, piles [{}], storages [{}]", label, chasing, piles,
                      storages);
    ReportSocial(label, character);
}

/// What the compass bar shows: each marker's key, where it sits along the bar, and whether it is seen.
void ReportCompass(const std::string& label)
{
    std::string markers;
    if (const auto compass = Engine::FindObjectOfType<Dravel::Compass>()) {
        for (const auto& [key, marker] : compass->GetElementDict()) {
            if (!marker || !marker->canvasGroup)
                continue;
            const auto rect = marker->canvasGroup->GetComponent<Engine::RectTransform>();
            const bool seen = marker->Owner().ActiveInHierarchy() && marker->canvasGroup->Alpha() > 0;
            markers += fmt::format("{}{} x {:.1f} {}", markers.empty() ? "" : "; ", key,
                                   rect ? rect->AnchoredPosition().x : 0.0f, seen ? "shown" : "hidden");
        }
    }
    Engine::Log::Info(LogTag, "Compass '{}': [{}]", label, markers);
}

/// Each boss area's respawn countdown: the time its map marker shows (or "-" while it shows none), whether that
/// marker is shown on the minimap, and whether its compass marker shows the area as live or waiting.
void ReportCountdowns(const std::string& label)
{
    std::string areas;
    const auto compass = Engine::FindObjectOfType<Dravel::Compass>();
    for (const auto& area : Engine::FindObjectsOfType<Dravel::KeyLocationNetworkObject>()) {
        if (!area || area->type != Dravel::KeyLocation::BossArea)
            continue;
        const std::string key = area->SignalKey();
        std::string shown = "-";
        const bool mapped = area->markerTimer && area->markerTimer->Owner().ActiveInHierarchy();
        if (mapped && area->markerTimer->timerText && area->markerTimer->timerText->Owner().ActiveInHierarchy()) {
            Engine::ParsedText parsed;
            Engine::ParseMarkup(area->markerTimer->timerText->GetText(), parsed);
            shown = parsed.text;
        }
        std::string state = "unmarked";
        if (compass) {
            const auto found = compass->GetElementDict().find(key);
            if (found != compass->GetElementDict().end() && found->second && found->second->mainImage)
                state = found->second->mainImage->Sprite() == found->second->deactiveSprite ? "waiting" : "live";
        }
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        areas +=
            fmt::format("{}{} {} {} {}", areas.empty() ? "" : "; ", key, shown, mapped ? "mapped" : "unmapped", state);
    }
    Engine::Log::Info(LogTag, "Countdowns '{}': [{}]", label, areas);
}

/// The pet beside the character, when it has one: where it stands, how far from its owner, and whether it shows.
void ReportPet(const std::string& label, const Korvane::BasePlayerCharacterEntity& character)
{
    if (!character.PetEntity) {
        Engine::Log::Info(LogTag, "Pet '{}': none, chosen {}", label, character.PetDataId());
        return;
    }
    const glm::vec3 at = character.PetEntity->GetTransform().Position();
    const glm::vec3 owner = character.GetTransform().Position();
    Engine::Log::Info(LogTag, "Pet '{}': {} at ({:.2f}, {:.2f}), {:.2f} from its owner, {}", label,
                      character.PetEntity->Owner().Name(), at.x, at.z,
                      glm::distance(glm::vec2(at.x, at.z), glm::vec2(owner.x, owner.z)),
                      character.PetEntity->Owner().ActiveInHierarchy() ? "shown" : "hidden");
}

/// Whether the character's respawn glow shows, beside the two states it follows.
void ReportGlow(const std::string& label, const Korvane::BasePlayerCharacterEntity& character)
{
    bool glowing = false;
    for (const auto& effect : character.GetComponentsInChildren<Dravel::RespawnEffectManager>(false))
        glowing = glowing || effect->AppliedState().value_or(false);
    Engine::Log::Info(LogTag, "Glow '{}': {}, immune {}, safe area {}", label, glowing ? "on" : "off",
                      character.IsImmune(), character.IsInSafeArea());
    // The character's own third-person body: how many of its renderers draw, so that a first-person view can be
    // told from one that shows the head and arms.
    int drawn = 0;
    int renderers = 0;
    for (const auto& model : character.GetComponentsInChildren<Korvane::BaseCharacterModel>(true)) {
        if (!model->IsTpsModel())
            continue;
        for (const auto& renderer : model->GetComponentsInChildren<Engine::BaseMeshRenderer>(true)) {
            ++renderers;
            if (renderer->IsActiveAndEnabled() && !renderer->forceRenderingOff)
                ++drawn;
        }
    }
    Engine::Log::Info(LogTag, "Body '{}': {} of {} renderers drawn", label, drawn, renderers);
}

/// What the character and its user own: the character's dollars, the user's bank and the user's cash; then, while
/// the cash packages screen is open, its rows as drawn, each as "title: price".
void ReportPurse(const std::string& label, const Korvane::BasePlayerCharacterEntity& character)
{
    std::string packages;
    if (const auto screen = Engine::FindObjectOfType<Korvane::UICashPackages>(); screen && screen->IsVisible()) {
        packages = ", packages [";
        bool first = true;
        for (const Engine::Ref<Engine::SceneObject>& row : screen->CacheList().VisibleUIs())
            if (row && row->ActiveInHierarchy())
                if (const auto entry = row->GetComponent<Korvane::UICashPackage>()) {
                    packages += fmt::format("{}{}: {}", first ? "" : "; ",
                                            entry->uiTextTitle ? entry->uiTextTitle->Text() : std::string(),
                                            entry->uiTextSellPrice ? entry->uiTextSellPrice->Text() : std::string());
                    first = false;
                }
        packages += "]";
    }
    Engine::Log::Info(LogTag, "Purse '{}': dollars {}, bank {}, cash {}{}", label,
                      Korvane::PlayerCharacterDataExtensions::GetCharacterSoftCurrency(character),
                      Korvane::PlayerCharacterDataExtensions::GetUserSoftCurrency(character),
                      character.UserCurrencies().hardCurrency, packages);
}

/// One line that a scenario can read back: where the playing character is, how it moves, what it holds and shows.
void Report(const std::string& label)
{
    ReportSounds(label);
    ReportVoice(label);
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
    glm::vec3 looking(0.0f);
    if (const auto shooter = Engine::FindObjectOfType<Korvane::ShooterPlayerCharacterController>()) {
        view = shooter->ViewMode() == Korvane::ShooterControllerViewMode::Fps        ? "first person"
               : shooter->ViewMode() == Korvane::ShooterControllerViewMode::Shoulder ? "shoulder"
                                                                                     : "third person";
        if (shooter->CacheGameplayCameraController)
            if (const Engine::Ref<Engine::Transform> camera =
                    shooter->CacheGameplayCameraController->CameraTransform()) {
                eye = camera->Position();
                looking = camera->Forward();
            }
    }
    std::string talking = "none";
    if (character->NpcAction && character->NpcAction->CurrentNpcDialog())
        talking = character->NpcAction->CurrentNpcDialog()->Id();
    const size_t buildings = Engine::FindObjectsOfType<Korvane::BuildingEntity>().size();
    int monsters = 0;
    float nearest = -1.0f;
    for (const auto& monster : Engine::FindObjectsOfType<Korvane::BaseMonsterCharacterEntity>()) {
        if (!monster || monster->IsDead())
            continue;
        ++monsters;
        const float away = glm::distance(monster->GetTransform().Position(), position);
        if (nearest < 0.0f || away < nearest)
            nearest = away;
    }
    // The other players this client sees, so that two windows can tell that each sees the other move and shoot.
    std::string others;
    for (const auto& other : Engine::FindObjectsOfType<Korvane::BasePlayerCharacterEntity>()) {
        if (!other || other.Get() == character.Get())
            continue;
        const glm::vec3 at = other->GetTransform().Position();
        others += fmt::format("{}{} ({:.2f}, {:.2f}) ammo {}", others.empty() ? "" : "; ", other->CharacterName(), at.x,
                              at.z, other->EquipWeapons().rightHand.ammo);
    }
    std::string worn;
    for (int index = 0; index < character->EquipItems().Count(); ++index)
        worn += (worn.empty() ? "" : " ") + ItemName(character->EquipItems()[index]);
    std::string bag;
    for (int index = 0; index < character->NonEquipItems().Count(); ++index) {
        const Korvane::CharacterItem item = character->NonEquipItems()[index];
        if (item.amount > 0)
            bag += fmt::format("{}{}*{}", bag.empty() ? "" : " ", ItemName(item), item.amount);
    }
    Engine::Log::Info(
        LogTag,
        "Report '{}': position ({:.2f}, {:.2f}, {:.2f}), {}, {}, view {}, weapon set {}, right hand {} "
        "ammo {}, left hand {}, bag {} items in {} entries, dialog {}, buildings {}, hp {}, camera ({:.2f}, "
        "{:.2f}, {:.2f}), name {}, map {}, level {} exp {}, "
        "worn [{}], bag [{}], monsters {} nearest {:.1f}, others [{}], looking ({:.3f}, {:.3f}, {:.3f})",
        label, position.x, position.y, position.z,
        Korvane::HasFlag(character->MovementState(), Korvane::MovementState::IsGrounded) ? "grounded" : "airborne",
        ExtraStateName(character->ExtraMovementState()), view, character->EquipWeaponSet(), ItemName(weapons.rightHand),
        weapons.rightHand.ammo, ItemName(weapons.leftHand), bagAmount, character->NonEquipItems().Count(), talking,
        buildings, character->CurrentHp(), eye.x, eye.y, eye.z, character->CharacterName(), character->CurrentMapName(),
        character->Level(), character->Exp(), worn, bag, monsters, nearest, others, looking.x, looking.y, looking.z);
    ReportSurroundings(label, *character);
    ReportWorldAround(label, *character);
    ReportGlow(label, *character);
    ReportPet(label, *character);
    ReportCompass(label);
    ReportPurse(label, *character);
    ReportNight(label);
    ReportCountdowns(label);
}

Engine::Ref<Engine::Transform> GameplayCamera()
{
    const auto shooter = Engine::FindObjectOfType<Korvane::ShooterPlayerCharacterController>();
    if (!shooter || !shooter->CacheGameplayCameraController)
        return nullptr;
    return shooter->CacheGameplayCameraController->CameraTransform();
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
        if (!_started && !Start())
            return;
        RestartWithNewCharacter();
        if (!_started)
            return;
        AdvanceClock();
        const double now = Engine::Time::UnscaledSeconds();
        if (_holding)
            Hold();
        // The parts of a click go one to a frame, as a hand makes them; later steps wait for them.
        if (!_pending.empty()) {
            const std::function<void()> next = std::move(_pending.front());
            _pending.pop_front();
            next();
            return;
        }
        if (_aiming && !Aim(now))
            return;
        if (_near && !Near(now))
            return;
        if (_awaiting) {
            if (!IsMet(*_awaiting)) {
                if (now - _awaitSince < AwaitLimit(*_awaiting))
                    return;
                const std::optional<ScriptWidget> widget = FindScriptWidget(_awaiting->text);
                Engine::Log::Error(LogTag, "Line {} of the input script: '{}' did not come in {:.0f} s ({}); quitting",
                                   _awaiting->line, _awaiting->text, AwaitLimit(*_awaiting),
                                   !widget                     ? std::string("no such widget")
                                   : widget->coveredBy.empty() ? std::string("nothing is hit at its centre")
                                                               : "covered by " + widget->coveredBy);
                _awaiting.reset();
                _next = _steps.size();
                return RequestQuit();
            }
            Engine::Log::Info(LogTag, "The input script's wait for '{}' is met", _awaiting->text);
            _awaiting.reset();
            RestartClock();
        }
        while (_next < _steps.size() && _steps[_next].at <= _clock) {
            const double at = _steps[_next].at;
            Run(_steps[_next++]);
            if (_awaiting || _aiming || _near || !_pending.empty())
                break;
            // A step written for a later moment waits for a later frame, so that the game has seen the one before,
            // and the clock goes back to this moment: a step played late (on a slow frame) would otherwise take its
            // lateness from the gap to the next one, so that the steps after it keep the gaps they were written with
            // instead of crowding together (a second of sprint after a late start would be shorter than the second of
            // walk before it).
            if (_next < _steps.size() && _steps[_next].at > at) {
                _clock = at;
                break;
            }
        }
    }

    /// The script's clock counts the seconds the game has played, not those the machine took: a frame counts as
    /// long as the game simulates it (at most the longest frame it allows), so that on a slow or loaded machine a
    /// step still comes after as much play as the script gives it.
    void RestartClock()
    {
        _clock = 0.0;
        _clockFrame = Engine::Time::FrameCount();
    }

    void AdvanceClock()
    {
        const std::int64_t frame = Engine::Time::FrameCount();
        if (frame == _clockFrame)
            return;
        _clockFrame = frame;
        _clock += std::min(static_cast<double>(Engine::Time::UnscaledDeltaTime()),
                           static_cast<double>(Engine::Time::MaximumDeltaTime()));
    }

    /// Whether the clock runs now. A script that begins with an await starts at once; any other one when the
    /// playing character appears (the lobby's character may stand in before the map's own is spawned, so until a
    /// step has run the clock starts again with each new playing character).
    bool Start()
    {
        if (!_steps.empty() && _steps.front().kind == InputStepKind::Await) {
            _started = true;
        } else {
            const Engine::Ref<Korvane::BasePlayerCharacterEntity> character =
                Korvane::GameInstance::PlayingCharacterEntity();
            if (!character)
                return false;
            _character = character;
            _started = true;
            _byCharacter = true;
        }
        RestartClock();
        Engine::Log::Info(LogTag, "The input script starts: {} steps", _steps.size());
        return true;
    }

    void RestartWithNewCharacter()
    {
        if (_next != 0 || !_byCharacter)
            return;
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> character =
            Korvane::GameInstance::PlayingCharacterEntity();
        if (character && character.Get() == _character.Get())
            return;
        // The stand-in has gone: wait for the next playing character, or start the clock again with it.
        _character = character;
        _started = static_cast<bool>(character);
        RestartClock();
    }

    /// The hour that an await of the game's clock ("hour 19.5") waits for, if it is one.
    static std::optional<float> AwaitedHour(const InputStep& wait)
    {
        constexpr std::string_view prefix = "hour ";
        if (!std::string_view(wait.text).starts_with(prefix))
            return std::nullopt;
        try {
            return std::stof(wait.text.substr(prefix.size()));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    /// A wait for the clock may last a whole game day; any other wait a minute.
    static double AwaitLimit(const InputStep& wait) { return AwaitedHour(wait) ? clockAwaitSeconds : awaitSeconds; }

    static bool IsMet(const InputStep& wait)
    {
        if (wait.text == "character")
            return static_cast<bool>(Korvane::GameInstance::PlayingCharacterEntity());
        if (const std::optional<float> hour = AwaitedHour(wait)) {
            // Met within the hour after it, so that a frame that steps over the moment still meets it.
            const std::optional<float> now = ScriptHourOfDay();
            return now && std::fmod(*now - *hour + 48.0f, 24.0f) < 1.0f;
        }
        const std::optional<ScriptWidget> widget = FindScriptWidget(wait.text);
        return widget && widget->reachable;
    }

    /// The camera as its rig turns it: a follow camera yaws about its character and pitches about its look point.
    static AimView ViewOf(const Engine::Transform& camera)
    {
        AimView view;
        view.eye = camera.Position();
        view.forward = camera.Forward();
        view.yawPivot = view.eye;
        view.pitchPivot = view.eye;
        if (const auto follow = camera.Owner().GetComponent<Korvane::FollowCamera>()) {
            view.pitchPivot = follow->TargetPosition();
            view.yawPivot = follow->target ? follow->target->Position() : view.pitchPivot;
        }
        return view;
    }

    /// The crosshair is on a target when it is off by less than a fraction of a body at that distance.
    static float AimTolerance(float away) { return glm::clamp(glm::degrees(std::atan2(0.2f, away)), 0.4f, 3.0f); }

    /// One frame of an aim; true once it is met. Until the view's turn per pixel is known, the mouse is moved, the
    /// view left to settle, and the turn it gave measured (its speed setting, smoothing and direction are the
    /// game's own); from then on the view is corrected every frame, as a hand follows a walking target.
    bool Aim(double now)
    {
        AimState& aim = *_aiming;
        auto fail = [&](std::string_view why) {
            for (const Engine::KeyCode key : aim.backing)
                _input.KeyUp(key);
            Engine::Log::Error(LogTag, "Line {} of the input script: no aim at a {} in {:.0f} s ({}); quitting",
                               aim.step.line, aim.step.text, awaitSeconds, why);
            _aiming.reset();
            _next = _steps.size();
            RequestQuit();
            return false;
        };
        // An axis that the probe did not need to move turns as the other does: the rig turns both alike.
        auto completeGain = [&] {
            if (_aimGainKnown || !aim.learnt)
                return;
            for (int axis = 0; axis < 2; ++axis)
                if (!aim.learntAxis[axis])
                    aim.gain[axis] = std::copysign(std::abs(aim.gain[1 - axis]), aim.gain[axis]);
        };
        if (now - aim.since > awaitSeconds)
            return fail(aim.lastProblem);
        const Engine::Ref<Engine::Transform> camera = GameplayCamera();
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> character =
            Korvane::GameInstance::PlayingCharacterEntity();
        if (!camera || !character) {
            aim.lastProblem = "no gameplay camera";
            return false;
        }
        const glm::vec3 forward = camera->Forward();
        if (aim.settling > 0) {
            // The move is read by the next frame and may turn the view over a few more: it is not judged before.
            const bool still = glm::dot(forward, aim.lastForward) > std::cos(glm::radians(0.02f)) &&
                               aim.settling <= aimSettleFrames - 3;
            aim.lastForward = forward;
            if (!still && --aim.settling > 0)
                return false;
            aim.settling = 0;
        }
        // The aim keeps to the target it chose while that is there, as the view swinging round may hide it or
        // bring a nearer one into sight; the turn learnt so far holds only for the same target.
        std::optional<glm::vec3> target = TargetPoint(aim.target);
        if (target && !aim.reconsidered) {
            // ...but turns to one that has come within arm's reach while the kept one stands twice as far off.
            aim.reconsidered = true;
            const glm::vec3 at = character->GetTransform().Position();
            const std::optional<ScriptTarget> nearer = NearestTarget(aim.step.text, at, camera->Position());
            if (nearer && nearer->entity != aim.target && glm::distance(nearer->at, at) < NearReach &&
                glm::distance(*target, at) > 2.0f * glm::distance(nearer->at, at)) {
                aim.target = nearer->entity;
                aim.moved = false;
                target = nearer->at;
            }
        }
        if (!target) {
            const std::optional<ScriptTarget> chosen =
                NearestTarget(aim.step.text, character->GetTransform().Position(), camera->Position());
            if (!chosen) {
                aim.lastProblem = "none is there";
                return false;
            }
            aim.target = chosen->entity;
            aim.moved = false;
            target = chosen->at;
        }
        const bool monster = aim.step.text == "monster";
        // A walk away under way runs to its end (which lets its keys go); a new one is begun only while the
        // crosshair is off the monster's body.
        if (monster &&
            (!aim.backing.empty() || !WithinReach(*character, *target, stepBackFrom) ||
             !CrosshairOn(*camera, *character, aim.target, glm::distance(*target, camera->Position()))) &&
            StepBack(aim, *camera, *character, *target))
            return false;
        const glm::vec3 towards = *target - camera->Position();
        const float away = glm::length(towards);
        if (away < 0.01f) {
            aim.lastProblem = "the camera is inside it";
            return false;
        }
        const float tolerance = AimTolerance(away);
        if (aim.moved && !_aimGainKnown && !aim.learnt) {
            // What the last move gave, per axis: pixels per degree, with its sign. It is read from the view's own
            // turn, not from how far off the target now is: a target that walks meanwhile (a zombie closing in)
            // would teach a wrong gain, even a wrong sign, and the aim would swing away from it.
            const glm::vec2 viewTurned = TurnTowards(aim.forwardAtMove, forward);
            for (int axis = 0; axis < 2; ++axis) {
                const float gave = viewTurned[axis];
                if (std::abs(aim.sent[axis]) < 0.5f)
                    continue;
                if (std::abs(gave) > 0.05f) {
                    const float gain = aim.sent[axis] / gave;
                    aim.gain[axis] = std::copysign(glm::clamp(std::abs(gain), minAimGain, maxAimGain), gain);
                    aim.learnt = true;
                    aim.learntAxis[axis] = true;
                } else {
                    // The view did not follow: the move was too small to count, so the next one is larger.
                    aim.gain[axis] =
                        std::copysign(std::min(std::abs(aim.gain[axis]) * 2.0f, maxAimGain), aim.gain[axis]);
                }
            }
        }
        if (aim.learnt || _aimGainKnown) {
            if (!aim.tracker) {
                completeGain();
                aim.tracker.emplace(aim.gain);
                aim.tracked = aim.target;
            } else if (aim.tracked != aim.target) {
                aim.tracker->Reset();
                aim.tracked = aim.target;
            }
            const AimTracker::Step step = aim.tracker->Update(
                ViewOf(*camera), *target, character->GetTransform().Position(), Engine::Time::DeltaTime(), tolerance);
            if (step.move != glm::vec2(0.0f))
                _input.MouseMoveBy(step.move);
            // A player shoots one up close once the crosshair is on its body, wherever on it.
            const bool onBody = !step.met && monster && WithinReach(*character, *target, stepBackTo) &&
                                CrosshairOn(*camera, *character, aim.target, away);
            if (!step.met && !onBody) {
                aim.lastProblem = fmt::format("off by {:.1f}, {:.1f} deg", step.off.x, step.off.y);
                return false;
            }
            Engine::Log::Info(LogTag,
                              "The input script's aim at the {} {:.1f} m away is met (off by {:.1f}, {:.1f} deg{})",
                              aim.step.text, away, step.off.x, step.off.y, onBody ? ", the crosshair on its body" : "");
            _aimGain = aim.tracker->Gain();
            _aimGainKnown = true;
            _lastAim = {aim.step.text, aim.target};
            // The hand stays on the target while the shot goes, as the character may first turn to face it.
            _holding = HoldState{aim.target, std::move(*aim.tracker), 0.0};
            _aiming.reset();
            RestartClock();
            return true;
        }
        const glm::vec2 turn = TurnTowards(forward, towards);
        if (std::abs(turn.x) <= tolerance && std::abs(turn.y) <= tolerance) {
            Engine::Log::Info(LogTag,
                              "The input script's aim at the {} {:.1f} m away is met (off by {:.1f}, {:.1f} deg)",
                              aim.step.text, away, turn.x, turn.y);
            completeGain();
            _aimGain = aim.gain;
            _aimGainKnown = _aimGainKnown || aim.learnt;
            _lastAim = {aim.step.text, aim.target};
            _aiming.reset();
            RestartClock();
            return true;
        }
        const float most = aim.moved ? maxAimPixels : probeAimPixels;
        glm::vec2 move = glm::clamp(turn * aim.gain, glm::vec2(-most), glm::vec2(most));
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(turn[axis]) <= tolerance * 0.5f)
                move[axis] = 0.0f;
            else if (std::abs(move[axis]) < 1.0f)
                move[axis] = std::copysign(1.0f, move[axis]);  // a mouse moves by whole pixels
        }
        aim.lastProblem = fmt::format("off by {:.1f}, {:.1f} deg", turn.x, turn.y);
        aim.forwardAtMove = forward;
        aim.sent = move;
        aim.moved = true;
        aim.lastForward = forward;
        aim.settling = aimSettleFrames;
        _input.MouseMoveBy(move);
        return false;
    }

    /// One frame of keeping the view on the target just aimed at, for a moment of play after the aim was met.
    void Hold()
    {
        HoldState& hold = *_holding;
        hold.seconds += Engine::Time::DeltaTime();
        const Engine::Ref<Engine::Transform> camera = GameplayCamera();
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> character =
            Korvane::GameInstance::PlayingCharacterEntity();
        const std::optional<glm::vec3> target = TargetPoint(hold.target);
        if (hold.seconds > holdAimSeconds || !camera || !character || !target) {
            _holding.reset();
            return;
        }
        const float away = glm::distance(*target, camera->Position());
        if (away < 0.01f)
            return;
        const AimTracker::Step step =
            hold.tracker.Update(ViewOf(*camera), *target, character->GetTransform().Position(),
                                Engine::Time::DeltaTime(), AimTolerance(away));
        if (step.move != glm::vec2(0.0f))
            _input.MouseMoveBy(step.move);
        _aimGain = hold.tracker.Gain();
    }

    /// Sends the line as the playing character would from the chat box.
    static void Say(const InputStep& step)
    {
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> character =
            Korvane::GameInstance::PlayingCharacterEntity();
        const Engine::Ref<Korvane::IClientChatHandlers>& chat = Korvane::GameInstance::ClientChatHandlers();
        if (!character || !chat) {
            Engine::Log::Error(LogTag, "Line {} of the input script: no one to say '{}'", step.line, step.text);
            return;
        }
        Korvane::ChatMessage message;
        message.channel = Korvane::ChatChannel::Local;
        message.senderName = character->CharacterName();
        message.message = step.text;
        Engine::Log::Info(LogTag, "The input script says '{}'", step.text);
        chat->SendChatMessage(message);
    }

    /// One frame of an await-near; true once the playing character is close enough to its target.
    bool Near(double now)
    {
        const InputStep& wait = _near->step;
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> character =
            Korvane::GameInstance::PlayingCharacterEntity();
        std::optional<float> away;
        if (character) {
            const glm::vec3 at = character->GetTransform().Position();
            if (const std::optional<ScriptTarget> target = NearestTarget(wait.text, at))
                away = glm::distance(glm::vec2(at.x, at.z), glm::vec2(target->at.x, target->at.z));
        }
        if (away && *away <= wait.x.value) {
            Engine::Log::Info(LogTag, "The input script's wait to be near a {} is met ({:.1f} m)", wait.text, *away);
            _near.reset();
            RestartClock();
            return true;
        }
        if (now - _near->since < awaitSeconds)
            return false;
        Engine::Log::Error(LogTag,
                           "Line {} of the input script: not within {:.1f} m of a {} in {:.0f} s ({}); quitting",
                           wait.line, wait.x.value, wait.text, awaitSeconds,
                           away ? fmt::format("{:.1f} m away", *away) : std::string("none is there"));
        _near.reset();
        _next = _steps.size();
        RequestQuit();
        return false;
    }

    void Click(const InputStep& step)
    {
        const std::optional<ScriptWidget> widget = FindScriptWidget(step.text);
        if (!widget) {
            Engine::Log::Error(LogTag, "Line {} of the input script: no widget '{}' to click", step.line, step.text);
            return;
        }
        if (!widget->reachable)
            Engine::Log::Warning(LogTag, "Line {} of the input script: '{}' is covered at its centre by '{}'",
                                 step.line, step.text, widget->coveredBy);
        _input.MouseMove(widget->centre);
        _pending.emplace_back([this] { _input.MouseDown(0); });
        _pending.emplace_back([this] { _input.MouseUp(0); });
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
            case InputStepKind::Await:
                _holding.reset();
                _awaiting = step;
                _awaitSince = Engine::Time::UnscaledSeconds();
                return;
            case InputStepKind::AwaitNear:
                _near = NearState{step, Engine::Time::UnscaledSeconds()};
                return;
            case InputStepKind::Say:
                return Say(step);
            default:
                break;
        }
        if (!_devices) {
            Engine::Log::Warning(LogTag, "Line {} of the input script skipped: no devices are read", step.line);
            return;
        }
        const auto key = static_cast<Engine::KeyCode>(step.code);
        const auto pad = static_cast<std::int32_t>(step.id);
        if (step.kind != InputStepKind::KeyDown && step.kind != InputStepKind::KeyUp &&
            step.kind != InputStepKind::Tap && step.kind != InputStepKind::MouseDown &&
            step.kind != InputStepKind::MouseUp && step.kind != InputStepKind::Aim)
            _holding.reset();  // the script's own pointer, finger or pad moves take the hand off the target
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
            case InputStepKind::Click:
                return Click(step);
            case InputStepKind::Type:
                return _input.Text(step.text);
            case InputStepKind::Aim:
                _aiming = AimState{};
                _aiming->step = step;
                _aiming->gain = _aimGain;
                if (_holding) {
                    // Still on the last target: what is known of its walk carries over.
                    _aiming->tracker = std::move(_holding->tracker);
                    _aiming->tracked = _holding->target;
                    _holding.reset();
                }
                // A player keeps shooting the one they aimed at until it falls, rather than spreading the shots.
                if (_lastAim.first == step.text)
                    _aiming->target = _lastAim.second;
                _aiming->since = Engine::Time::UnscaledSeconds();
                return;
            default:
                return;
        }
    }

    struct AimState {
        InputStep step;
        double since = 0.0;
        Engine::Ref<Korvane::BaseGameEntity> target;
        glm::vec2 gain{1.0f, 1.0f};  ///< Mouse pixels per degree the view turns, learnt from each move.
        glm::vec2 sent{0.0f};
        glm::vec3 forwardAtMove{0.0f, 0.0f, 1.0f};  ///< The view's forward when the last move was sent.
        glm::vec3 lastForward{0.0f};
        int settling = 0;  ///< Frames left for the view to come to rest after a move.
        bool moved = false;
        bool learnt = false;  ///< A move has shown how far a pixel turns the view.
        bool learntAxis[2] = {false, false};
        std::optional<AimTracker> tracker;  ///< Once the turn per pixel is known: corrects the view every frame.
        Engine::Ref<Korvane::BaseGameEntity> tracked;
        bool reconsidered = false;  ///< A kept target was weighed against a nearer one.
        std::string lastProblem = "none is there";
        std::vector<Engine::KeyCode> backing;  ///< Held to walk away from a target too near to aim at.
        double backingSeconds = 0.0;
        int stepBacks = 0;
    };
    /// Whether the point lies within `reach` flat metres of the character.
    static bool WithinReach(const Korvane::BasePlayerCharacterEntity& character, glm::vec3 point, float reach)
    {
        const glm::vec3 at = character.GetTransform().Position();
        return glm::distance(glm::vec2(at.x, at.z), glm::vec2(point.x, point.z)) < reach;
    }
    /// Whether the line through the screen centre meets the target's body before anything else but the character
    /// itself, within `reach` metres and a little more.
    static bool CrosshairOn(const Engine::Transform& camera, const Korvane::BasePlayerCharacterEntity& character,
                            const Engine::Ref<Korvane::BaseGameEntity>& target, float reach)
    {
        if (!target)
            return false;
        const Engine::Ref<Korvane::GameInstance> instance = Korvane::GameInstance::Singleton();
        const std::uint32_t mask = instance ? instance->GetDamageEntityHitLayerMask() : Engine::LayerMask::everything;
        std::vector<Engine::RaycastHit> hits = Engine::Physics::RaycastAll(
            camera.Position(), camera.Forward(), reach + 1.0f, mask, Engine::QueryTriggerInteraction::Collide);
        std::sort(hits.begin(), hits.end(),
                  [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) { return a.distance < b.distance; });
        for (const Engine::RaycastHit& hit : hits) {
            // Of the trigger volumes only hit boxes are a body; the rest (water, sight ranges) let the line through.
            if (!hit.collider ||
                (hit.collider->IsTrigger() && !hit.collider->Owner().GetComponent<Korvane::DamageableHitBox>()))
                continue;
            const Engine::Ref<Korvane::BaseGameEntity> entity =
                hit.collider->Owner().GetComponentInParent<Korvane::BaseGameEntity>();
            if (entity && entity.Get() == static_cast<const Korvane::BaseGameEntity*>(&character))
                continue;
            return entity && entity.Get() == target.Get();
        }
        return false;
    }
    /// One frame of walking away from a monster too near to aim at, with the movement keys that lead away from it as
    /// the view stands; true while the walk goes on. A player steps back from one at arm's length before shooting.
    bool StepBack(AimState& aim, const Engine::Transform& camera, const Korvane::BasePlayerCharacterEntity& character,
                  glm::vec3 target)
    {
        const glm::vec3 at = character.GetTransform().Position();
        const glm::vec2 away(at.x - target.x, at.z - target.z);
        const float distance = glm::length(away);
        if (!aim.backing.empty()) {
            aim.backingSeconds += Engine::Time::DeltaTime();
            if (distance < stepBackTo && aim.backingSeconds < stepBackSeconds)
                return true;
            for (const Engine::KeyCode key : aim.backing)
                _input.KeyUp(key);
            aim.backing.clear();
            if (aim.tracker)
                aim.tracker->Reset();  // the walk changed the view's motion
            return false;
        }
        if (distance >= stepBackFrom || aim.stepBacks >= stepBacksPerAim)
            return false;
        ++aim.stepBacks;
        auto flat = [](glm::vec3 v) {
            const glm::vec2 f(v.x, v.z);
            return glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec2(0.0f);
        };
        const glm::vec2 ahead = flat(camera.Forward());
        const glm::vec2 right = flat(camera.Right());
        const glm::vec2 direction = distance > 1e-3f ? away / distance : -ahead;
        // A key for each axis along which the way out leads by more than a little.
        const float along = glm::dot(direction, ahead);
        const float aside = glm::dot(direction, right);
        if (along > 0.38f)
            aim.backing.push_back(Engine::KeyCode::W);
        else if (along < -0.38f)
            aim.backing.push_back(Engine::KeyCode::S);
        if (aside > 0.38f)
            aim.backing.push_back(Engine::KeyCode::D);
        else if (aside < -0.38f)
            aim.backing.push_back(Engine::KeyCode::A);
        for (const Engine::KeyCode key : aim.backing)
            _input.KeyDown(key);
        aim.backingSeconds = 0.0;
        aim.lastProblem = fmt::format("stepping back from it at {:.1f} m", distance);
        Engine::Log::Info(LogTag, "The input script steps back from the {} {:.1f} m away before aiming", aim.step.text,
                          distance);
        return true;
    }

    struct HoldState {
        Engine::Ref<Korvane::BaseGameEntity> target;
        AimTracker tracker;
        double seconds = 0.0;  ///< Of play since the aim was met.
    };
    static constexpr float NearReach = 5.0f;  ///< Metres within which a nearer target draws a kept aim away.
    struct NearState {
        InputStep step;
        double since = 0.0;
    };

    Engine::Object _owner;
    std::vector<InputStep> _steps;
    Engine::InputInjector _input;
    size_t _next = 0;
    Engine::Ref<Korvane::BasePlayerCharacterEntity> _character;
    bool _devices = false;
    bool _started = false;
    bool _byCharacter = false;     ///< The clock runs from the playing character's appearance.
    double _clock = 0.0;           ///< Seconds of play since the script started or its last await was met.
    std::int64_t _clockFrame = 0;  ///< The frame that the clock last counted.
    std::deque<std::function<void()>> _pending;
    std::optional<InputStep> _awaiting;
    double _awaitSince = 0.0;
    std::optional<AimState> _aiming;
    glm::vec2 _aimGain{1.0f, 1.0f};  ///< What the last aims learnt of the view's turn per pixel.
    bool _aimGainKnown = false;
    std::pair<std::string, Engine::Ref<Korvane::BaseGameEntity>> _lastAim;  ///< The kind and target last aimed at.
    std::optional<NearState> _near;
    std::optional<HoldState> _holding;  ///< The target just aimed at, followed a moment longer.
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
