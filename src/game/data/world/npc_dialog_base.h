#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"
#include "game/assets/typed_asset_references.h"
#include "game/data/amounts.h"
#include "game/data/game_data.h"
#include "game/instance/language.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

class INpcDialogPanel;
class INpcDialogUser;
class IPlayerCharacterData;
class BaseNpcDialog;
class BaseMapInfo;
class PlayerCharacter;
class Faction;
class Quest;

/// One port of a dialog node: the node's input ("input"), a follow-up field ("questAcceptedDialog") or an element
/// of an array field ("menus 2").
struct NpcDialogPort {
    Engine::Ref<BaseNpcDialog> node;
    std::string fieldName;
};

/// An action run when a dialog is entered, on the server or on the owning client. Callers test IsPass of every
/// action of a list before running any DoAction.
class BaseNpcDialogAction {
public:
    virtual ~BaseNpcDialogAction() = default;
    virtual bool IsPass(INpcDialogUser& user) = 0;
    virtual void DoAction(INpcDialogUser& user) = 0;
};

class IncreaseGoldDialogAction : public BaseNpcDialogAction {
public:
    std::int64_t softCurrency = 0;
    bool IsPass(INpcDialogUser& user) override;
    void DoAction(INpcDialogUser& user) override;
};

/// Passes when the user can pay; fails silently.
class DecreaseGoldDialogAction : public BaseNpcDialogAction {
public:
    std::int64_t softCurrency = 0;
    bool IsPass(INpcDialogUser& user) override;
    void DoAction(INpcDialogUser& user) override;
};

/// Fails, telling the player, when the items would overwhelm the inventory.
class IncreaseItemDialogAction : public BaseNpcDialogAction {
public:
    std::vector<ItemAmount> itemAmounts;
    bool IsPass(INpcDialogUser& user) override;
    void DoAction(INpcDialogUser& user) override;
};

/// Fails, telling the player, when the items not equipped lack any listed item (amounts of one item combined).
class DecreaseItemDialogAction : public BaseNpcDialogAction {
public:
    std::vector<ItemAmount> itemAmounts;
    bool IsPass(INpcDialogUser& user) override;
    void DoAction(INpcDialogUser& user) override;
};

/// A condition of the game's own kind.
class BaseCustomNpcDialogCondition : public Engine::DataAsset {
public:
    virtual bool IsPass(const IPlayerCharacterData& character) = 0;
};

/// An authored binding to an operation of an object that takes the character id and answers a bool.
struct NpcDialogConditionData {
    Engine::Ref<Engine::Object> target;
    std::string operation;

    /// Throws when the target is gone or has no such operation.
    bool Invoke(const std::string& characterId) const;
};

enum class NpcDialogConditionType : std::uint8_t {
    LevelMoreThanOrEqual = 0,
    LevelLessThanOrEqual = 1,
    QuestNotStarted = 2,
    QuestOngoing = 3,
    QuestTasksCompleted = 4,
    QuestCompleted = 5,
    FactionIs = 6,
    PlayerCharacterIs = 7,
    CustomByDataObject = 253,
    CustomByCallback = 254,
};

/// One show-condition of a menu entry. A type outside the list always passes.
struct NpcDialogCondition {
    NpcDialogConditionType conditionType = NpcDialogConditionType::LevelMoreThanOrEqual;
    Engine::Ref<PlayerCharacter> playerCharacter;
    Engine::Ref<Faction> faction;
    Engine::Ref<Korvane::Quest> quest;
    std::int32_t level = 0;
    Engine::Ref<BaseCustomNpcDialogCondition> customConditionDataObject;
    NpcDialogConditionData customConditionCallback;

    /// A faction, class or custom test whose object is missing throws std::logic_error naming the field.
    bool IsPass(INpcDialogUser& user) const;
};

/// A node of an NPC conversation. Not a BaseGameData, but registered like one: its id is its asset name, and its
/// data id the hash of that name, read anew each time (a graph renames its nodes before they are registered).
class BaseNpcDialog : public Engine::DataAsset, public IGameData {
public:
    std::string title;
    std::vector<LanguageData> titles;
    std::string description;
    std::vector<LanguageData> descriptions;
    AssetReferenceSprite remoteIcon;
    AssetReferenceAudioClip remoteVoice;                             ///< Played when the dialog is shown.
    std::unique_ptr<BaseNpcDialogAction> enterDialogActionOnClient;  ///< Older single action; Validate moves it.
    std::vector<std::unique_ptr<BaseNpcDialogAction>> enterDialogActionsOnClient;
    std::unique_ptr<BaseNpcDialogAction> enterDialogActionOnServer;  ///< Older single action; Validate moves it.
    std::vector<std::unique_ptr<BaseNpcDialogAction>> enterDialogActionsOnServer;

    BaseNpcDialog();
    ~BaseNpcDialog() override;

    /// The icon and the voice through the remote asset cache; null when not set or not loadable.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetIcon() const;
    Engine::Task<Engine::Ref<Engine::AudioClip>> GetVoice() const;

    const AssetReferenceSprite& RemoteIcon() const { return remoteIcon; }
    void SetRemoteIcon(AssetReferenceSprite value) { remoteIcon = std::move(value); }
    const AssetReferenceAudioClip& RemoteVoice() const { return remoteVoice; }
    void SetRemoteVoice(AssetReferenceAudioClip value) { remoteVoice = std::move(value); }
    const std::vector<std::unique_ptr<BaseNpcDialogAction>>& EnterDialogActionsOnClient() const
    {
        return enterDialogActionsOnClient;
    }
    const std::vector<std::unique_ptr<BaseNpcDialogAction>>& EnterDialogActionsOnServer() const
    {
        return enterDialogActionsOnServer;
    }

    std::string Id() const override { return Name(); }
    std::int32_t DataId() const override;
    std::string Title() const;
    std::string Description() const;

    /// Any output port carries the dialog itself.
    Engine::Ref<BaseNpcDialog> GetValue(const NpcDialogPort& port) const;
    void OnCreateConnection(const NpcDialogPort& from, const NpcDialogPort& to, bool swapping);
    void OnRemoveConnection(const NpcDialogPort& port, bool swapping);

    /// Moves the older single actions into their lists; true when one was moved.
    bool Validate() override;
    void PrepareRelatesData() override {}
    /// Whether a menu entry leading here may be shown.
    virtual bool IsPassMenuCondition(INpcDialogUser& user);
    /// Whether the dialog is complete enough to be shown.
    virtual bool ValidateDialog(INpcDialogUser& user) = 0;
    /// The server side of picking a menu entry.
    virtual void GoToNextDialog(INpcDialogUser& user, std::uint8_t menuIndex) = 0;
    /// Stores the target of a connection in the field of the output port `from`.
    virtual void SetDialogByPort(const NpcDialogPort& from, const NpcDialogPort* to) = 0;
    virtual bool IsShop() const = 0;
    /// Draws the node into the client's dialog panel: the node decides which parts of the panel it uses.
    virtual void RenderUI(INpcDialogPanel& panel) = 0;
    /// Takes the node's parts out of the panel again.
    virtual void UnrenderUI(INpcDialogPanel& panel) = 0;

    /// Every action's IsPass is called (none skipped), then the answers are joined; an empty list passes.
    bool IsPassEnterDialogActionConditionsOnServer(INpcDialogUser& user);
    bool IsPassEnterDialogActionConditionsOnClient(INpcDialogUser& user);
    void DoEnterDialogActionsOnServer(INpcDialogUser& user);
    void DoEnterDialogActionsOnClient(INpcDialogUser& user);

    static std::int32_t MakeDataId(const std::string& id);
    /// The dialog, or none when it is none or fails ValidateDialog.
    static Engine::Ref<BaseNpcDialog> GetValidatedDialogOrNull(const Engine::Ref<BaseNpcDialog>& dialog,
                                                               INpcDialogUser& user);
    /// What the NPC action component does when a dialog becomes the user's current one on the server: a dialog
    /// with server actions is dropped when their check fails, else they run; then NPC and dialog become current.
    static void SetServerCurrentDialog(INpcDialogUser& user, Engine::Ref<Engine::Object> npc,
                                       Engine::Ref<BaseNpcDialog> dialog);
};

/// A conversation graph: ordered dialog nodes. GetDialogs names every node after the graph and its index, which
/// gives it the data id that client and server share; it must run before the nodes are registered.
class NpcDialogGraph : public Engine::DataAsset {
public:
    std::vector<Engine::Ref<BaseNpcDialog>> nodes;

    std::vector<Engine::Ref<BaseNpcDialog>> GetDialogs();
};

/// One NPC placed in a map.
struct Npc {
    AssetReferenceNpcEntity remoteEntityPrefab;  ///< The NPC entity spawned; an invalid one spawns nothing.
    glm::vec3 position{0, 0, 0};
    glm::vec3 rotation{0, 0, 0};  ///< Euler angles in degrees.
    std::string title;
    Engine::Ref<BaseNpcDialog> startDialog;
    Engine::Ref<NpcDialogGraph> graph;  ///< When set and not empty, its first node replaces `startDialog`.
};

/// The NPCs of one map; several entries for one map add up.
struct Npcs {
    Engine::Ref<BaseMapInfo> mapInfo;
    std::vector<Npc> npcs;
};

/// Every map's NPCs; the game instance registers them per map when game data is loaded.
class NpcDatabase : public Engine::DataAsset {
public:
    std::vector<Npcs> maps;
};

}  // namespace Korvane
