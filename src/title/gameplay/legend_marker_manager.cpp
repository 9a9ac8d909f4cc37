/*
 * Builds the minimap's legend from a list of marker kinds and keeps each kind's shown or hidden
 * state. Awake finds the collaborators, then InitData makes the legend entries and the toggles. A
 * toggle change goes through ChangeState to the minimap, the key location manager, the legend's
 * state cache and the device preferences. GetSettingData asks that cache first and the preferences
 * only for a kind it has not met, so code that writes a preference must call SetSettingData too.
 * ToggleLegend slides the entries out from their container and back.
 */
#include "title/gameplay/legend_marker_manager.h"

#include "title/gameplay/key_location_markers.h"

#include "engine/base/describe.h"
#include "engine/device/preferences.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sprite.h"
#include "game/instance/language_manager.h"
#include "game/instance/text_setters.h"

#include <algorithm>

namespace Dravel {
namespace legend_marker_manager_cpp {

bool IsMobKind(KeyLocation type)
{
    return type == KeyLocation::NormalMob || type == KeyLocation::HardMob || type == KeyLocation::BossArea;
}

// Dravel and Korvane each have a KeyLocation enumeration; the cast carries the bare number across,
// so both must give a kind the same value.
Korvane::KeyLocation MinimapKind(KeyLocation location)
{
    return static_cast<Korvane::KeyLocation>(static_cast<std::int32_t>(location));
}

}  // namespace legend_marker_manager_cpp

void UISubLegendMarkerPanel::Init(const MarkerTypeInfo& info)
{
    if (legendNameText) {
        // A kind's name is the legend's own words, which a language holds under "K->" and the name.
        const std::string key = std::string(Korvane::LanguageManager::RETURN_KEY_AS_DEFAULT_VALUE_PREFIX) + info.name;
        if (const auto language = legendNameText->GetComponent<Korvane::UILanguageText>()) {
            language->dataKey = key;
            language->defaultText = info.name;
        }
        legendNameText->SetText(Korvane::LanguageManager::GetText(key, info.name));
    }
    if (legendIcon) {
        legendIcon->SetSprite(info.icon);
        // Other kinds keep the scale their prefab came with, while the toggle's Init sets 1.0 for
        // them.
        if (legend_marker_manager_cpp::IsMobKind(info.type))
            legendIcon->GetTransform().SetLocalScale(glm::vec3(1.35f));
    }
}

Engine::Ref<Engine::RectTransform> UISubLegendMarkerPanel::Rect()
{
    // Looked up on first use and kept; while the component is missing the result is empty and the
    // next call looks again.
    if (!_rect)
        _rect = GetComponent<Engine::RectTransform>();
    return _rect;
}

// Listening is tied to being enabled. OnDisable takes the listener off, so repeated enabling does
// not make one change call ChangeState several times.
void UISubMarkerVisibleToggle::OnEnable()
{
    if (toggle)
        toggle->onValueChanged.AddListener(*this, &UISubMarkerVisibleToggle::ChangeState);
}

void UISubMarkerVisibleToggle::OnDisable()
{
    if (toggle)
        toggle->onValueChanged.RemoveListeners(*this);
}

void UISubMarkerVisibleToggle::Init(const MarkerTypeInfo& info, bool initState)
{
    // Stored before SetIsOn below, because a value change may reach ChangeState, which takes the
    // kind from here; the default would be SafeZone.
    _markerInfo = info;
    if (markerIcon) {
        markerIcon->SetSprite(info.icon);
        markerIcon->GetTransform().SetLocalScale(
            glm::vec3(legend_marker_manager_cpp::IsMobKind(info.type) ? 1.3f : 1.0f));
    }
    if (toggle)
        toggle->SetIsOn(initState);
}

void UISubMarkerVisibleToggle::ChangeState(bool state)
{
    const KeyLocation kind = _markerInfo.type;
    // InitData hands over the three references only after Init, so each is tested; a toggle
    // without them still saves its choice.
    if (_minimapRenderer) {
        if (kind == KeyLocation::NormalMob || kind == KeyLocation::HardMob) {
            _minimapRenderer->SetActiveMarker(Korvane::KeyLocation::NormalMob, state);
            _minimapRenderer->SetActiveMarker(Korvane::KeyLocation::HardMob, state);
        } else {
            _minimapRenderer->SetActiveMarker(legend_marker_manager_cpp::MinimapKind(kind), state);
        }
    }
    if (_keyLocationManager)
        _keyLocationManager->SetAllMarkerActiveState(kind, state);
    if (_legendMarkerManager)
        _legendMarkerManager->SetSettingData(kind, state);
    // Stored under the kind's name, which is what the legend reads back; the normal-monster toggle also governs the
    // hard monsters on the minimap, so their stored state follows it.
    Engine::Preferences::Shared().SetInt(UILegendMarkerManager::SettingKey(kind), state ? 1 : 0);
    if (kind == KeyLocation::NormalMob) {
        Engine::Preferences::Shared().SetInt(UILegendMarkerManager::SettingKey(KeyLocation::HardMob), state ? 1 : 0);
        if (_legendMarkerManager)
            _legendMarkerManager->SetSettingData(KeyLocation::HardMob, state);
    }
}

std::string UILegendMarkerManager::SettingKey(KeyLocation location)
{
    // Choices are stored on the device under these texts; after renaming one, its kind would read
    // as shown again.
    switch (location) {
        case KeyLocation::SafeZone:
            return "SafeZone";
        case KeyLocation::DeathLocation:
            return "DeathLocation";
        case KeyLocation::GlobalInventory:
            return "GlobalInventory";
        case KeyLocation::Shop:
            return "Shop";
        case KeyLocation::NormalMob:
            return "NormalMob";
        case KeyLocation::HardMob:
            return "HardMob";
        case KeyLocation::BossArea:
            return "BossArea";
    }
    return std::to_string(static_cast<std::int32_t>(location));
}

bool UILegendMarkerManager::GetSettingData(Korvane::KeyLocation keyLocation)
{
    return GetSettingData(static_cast<KeyLocation>(static_cast<std::int32_t>(keyLocation)));
}

bool UILegendMarkerManager::GetSettingData(KeyLocation location)
{
    if (const auto found = _activeStateDict.find(location); found != _activeStateDict.end())
        return found->second;
    // Shown unless the preference holds something other than 1: a missing key gives the default 1
    // and so true, a stored 0 gives false. The answer is cached, so later reads do not ask the
    // preferences until InitData clears the cache.
    const bool shown = Engine::Preferences::Shared().GetInt(SettingKey(location), 1) == 1;
    _activeStateDict.insert_or_assign(location, shown);
    return shown;
}

void UILegendMarkerManager::Awake()
{
    // The step between open legend entries is the prefab's y size, whatever the field's name says.
    if (legendMarkerPrefab)
        if (const Engine::Ref<Engine::RectTransform> rect = legendMarkerPrefab->GetComponent<Engine::RectTransform>())
            _legendMarkerWidth = rect->SizeDelta().y;
    // Both searches must come before InitData, which hands their results to each toggle it makes.
    if (!uiMinimapRenderer)
        uiMinimapRenderer = Engine::FindObjectOfType<Korvane::UIMinimapRenderer>(true);
    if (!uiKeyLocationManager)
        uiKeyLocationManager = Engine::FindObjectOfType<UIKeyLocationManager>(true);
    if (legendMarkerToggle)
        _legendMarkerToggleImage = legendMarkerToggle->GetComponent<Engine::ImageGraphic>();
    if (uiMinimapRenderer)
        uiMinimapRenderer->legendMarkerManager = Engine::Ref<Korvane::IMinimapMarkerLegend>(*this);
    InitData();
}

void UILegendMarkerManager::OnEnable()
{
    if (legendMarkerToggle)
        legendMarkerToggle->onValueChanged.AddListener(*this, &UILegendMarkerManager::ToggleLegend);
}

void UILegendMarkerManager::OnDisable()
{
    if (legendMarkerToggle)
        legendMarkerToggle->onValueChanged.RemoveListeners(*this);
}

void UILegendMarkerManager::InitData()
{
    _legendMarkerList.clear();
    _activeStateDict.clear();
    // Loops over a copy, so a change to allMarkerData while prefabs are being created cannot upset
    // the iteration.
    const std::vector<MarkerTypeInfo> entries = allMarkerData;
    for (const MarkerTypeInfo& info : entries) {
        const bool shown = GetSettingData(info.type);
        // HardMob gets no toggle because the NormalMob one switches it too; DeathLocation gets
        // none either, so no toggle made here changes its state. Both still get a legend entry
        // below.
        if (info.type != KeyLocation::DeathLocation && info.type != KeyLocation::HardMob && togglePrefab &&
            toggleContainer) {
            UISubMarkerVisibleToggle& toggle = Engine::Instantiate(*togglePrefab, toggleContainer->GetTransform());
            toggle.Owner().SetActive(true);
            toggle.Owner().SetName(SettingKey(info.type));
            toggle.Init(info, shown);
            toggle.SetLegendManager(Engine::Ref<UILegendMarkerManager>(*this));
            toggle.SetKeyLocationManager(uiKeyLocationManager);
            if (uiMinimapRenderer)
                toggle.SetMinimapRenderer(uiMinimapRenderer);
        }
        if (legendMarkerPrefab && legendMarkerContainer) {
            UISubLegendMarkerPanel& entry =
                Engine::Instantiate(*legendMarkerPrefab, legendMarkerContainer->GetTransform());
            entry.Owner().SetActive(true);
            entry.Init(info);
            _legendMarkerList.push_back(Engine::Ref<UISubLegendMarkerPanel>(entry));
        }
    }
    // Starts closed: the off sprite is set and the new entries slide to the origin before the tab
    // is hidden.
    ToggleLegend(false);
}

void UILegendMarkerManager::KillTweens()
{
    for (auto tween = _tweenList.rbegin(); tween != _tweenList.rend(); ++tween)
        if (*tween)
            (*tween)->Kill();
    _tweenList.clear();
}

void UILegendMarkerManager::ToggleLegend(bool state)
{
    // Opening shows the tab before the slide starts; closing hides it only when a slide has ended,
    // so that the movement can be seen.
    if (state && legendTab)
        legendTab->SetActive(true);
    if (_legendMarkerToggleImage)
        _legendMarkerToggleImage->SetSprite(state ? toggleOnSprite : toggleOffSprite);
    // Running slides must go first, otherwise an old and a new tween would both set the same
    // entry's position.
    KillTweens();
    const glm::vec2 origin = legendMarkerContainer ? legendMarkerContainer->AnchoredPosition() : glm::vec2(0.0f);
    const Engine::Ref<UILegendMarkerManager> self(*this);
    bool animated = false;
    for (std::size_t i = 0; i < _legendMarkerList.size(); ++i) {
        const Engine::Ref<UISubLegendMarkerPanel>& entry = _legendMarkerList[i];
        const Engine::Ref<Engine::RectTransform> rect = entry ? entry->Rect() : Engine::Ref<Engine::RectTransform>();
        // A skipped entry keeps its index, so its place in the column stays free.
        if (!rect)
            continue;
        // With a step of 40 the first three entries go to y = 40, 80 and 120, at the container's
        // x. Closing sends them all to the container's own position.
        const glm::vec2 to = state ? glm::vec2(origin.x, _legendMarkerWidth * static_cast<float>(i + 1)) : origin;
        // Opening restarts each entry from the origin, even if a closing slide was cut short;
        // closing starts from wherever the entry is.
        if (state)
            rect->SetAnchoredPosition(origin);
        Engine::Ref<Engine::ValueTween<glm::vec2>> tween = Engine::Tweens::To(
            rect, [rect] { return rect->AnchoredPosition(); },
            [rect](const glm::vec2& at) { rect->SetAnchoredPosition(at); }, to, ANIMATE_TIME);
        // The completion comes half a second later, so it tests the component and the tab again.
        // Each entry's tween carries it; the first to finish hides the tab and the others repeat
        // that.
        if (!state)
            tween->OnComplete([self, state] {
                if (self && self->legendTab)
                    self->legendTab->SetActive(state);
            });
        _tweenList.push_back(tween);
        animated = true;
    }
    // With no entry to slide back the panel closes at once.
    if (!state && !animated && legendTab)
        legendTab->SetActive(false);
}

DESCRIBE_RECORD(MarkerTypeInfo, FIELDS(name, type, icon));
DESCRIBE(UISubLegendMarkerPanel, Engine::Component, FIELDS(legendNameText, legendIcon));
DESCRIBE(UISubMarkerVisibleToggle, Engine::Component, FIELDS(markerIcon, toggle));
DESCRIBE(UILegendMarkerManager, Engine::Component,
         FIELDS(allMarkerData, uiMinimapRenderer, uiKeyLocationManager, legendMarkerPrefab, togglePrefab,
                legendMarkerContainer, toggleContainer, legendMarkerToggle, legendTab, toggleOffSprite,
                toggleOnSprite));

}  // namespace Dravel
