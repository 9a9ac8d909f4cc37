#pragma once

#include "title/gameplay/survival_map_info.h"

#include "client/ui/scenes/ui_minimap_renderer.h"

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

namespace Engine {
class ImageGraphic;
class RectTransform;
class SceneObject;
class TextGraphic;
class Toggle;
class Tween;
class UISprite;
}  // namespace Engine

namespace Dravel {

class UIKeyLocationManager;
class UILegendMarkerManager;

struct MarkerTypeInfo {
    std::string name;  ///< The label shown in the legend.
    KeyLocation type = KeyLocation::SafeZone;
    Engine::Ref<Engine::UISprite> icon;
};

/// One entry of the marker legend: a kind's icon and name.
class UISubLegendMarkerPanel : public Engine::Component {
public:
    Engine::Ref<Engine::TextGraphic> legendNameText;
    Engine::Ref<Engine::ImageGraphic> legendIcon;

    void Init(const MarkerTypeInfo& info);
    Engine::Ref<Engine::RectTransform> Rect();

private:
    Engine::Ref<Engine::RectTransform> _rect;
};

/// A toggle that shows or hides one kind of marker on the minimap, the compass and in the world, and remembers the
/// choice on the device.
class UISubMarkerVisibleToggle : public Engine::Component {
public:
    Engine::Ref<Engine::ImageGraphic> markerIcon;
    Engine::Ref<Engine::Toggle> toggle;

    void Init(const MarkerTypeInfo& info, bool initState);
    void ChangeState(bool state);
    void SetMinimapRenderer(Engine::Ref<Korvane::UIMinimapRenderer> value) { _minimapRenderer = std::move(value); }
    void SetLegendManager(Engine::Ref<UILegendMarkerManager> value) { _legendMarkerManager = std::move(value); }
    void SetKeyLocationManager(Engine::Ref<UIKeyLocationManager> value) { _keyLocationManager = std::move(value); }
    const MarkerTypeInfo& MarkerInfo() const { return _markerInfo; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MarkerTypeInfo _markerInfo;
    Engine::Ref<Korvane::UIMinimapRenderer> _minimapRenderer;
    Engine::Ref<UILegendMarkerManager> _legendMarkerManager;
    Engine::Ref<UIKeyLocationManager> _keyLocationManager;
};

/// The minimap's legend: the marker kinds with their icons and names, and a toggle for each kind the player may
/// hide. The choices are kept in the player's preferences, one integer per kind under the kind's name ("Shop").
class UILegendMarkerManager : public Engine::Component, public Korvane::IMinimapMarkerLegend {
public:
    static constexpr float ANIMATE_TIME = 0.5f;

    std::vector<MarkerTypeInfo> allMarkerData;
    Engine::Ref<Korvane::UIMinimapRenderer> uiMinimapRenderer;  ///< Found in the scene when not set.
    Engine::Ref<UIKeyLocationManager> uiKeyLocationManager;     ///< Found in the scene when not set.
    Engine::Ref<UISubLegendMarkerPanel> legendMarkerPrefab;
    Engine::Ref<UISubMarkerVisibleToggle> togglePrefab;
    Engine::Ref<Engine::RectTransform> legendMarkerContainer;
    Engine::Ref<Engine::RectTransform> toggleContainer;
    Engine::Ref<Engine::Toggle> legendMarkerToggle;
    Engine::Ref<Engine::SceneObject> legendTab;
    Engine::Ref<Engine::UISprite> toggleOffSprite;
    Engine::Ref<Engine::UISprite> toggleOnSprite;

    /// The preference key of a kind: its enumeration name.
    static std::string SettingKey(KeyLocation location);
    bool GetSettingData(Korvane::KeyLocation keyLocation) override;
    bool GetSettingData(KeyLocation location);
    void SetSettingData(KeyLocation location, bool state) { _activeStateDict.insert_or_assign(location, state); }
    void InitData();
    void ToggleLegend(bool state);
    const std::vector<Engine::Ref<UISubLegendMarkerPanel>>& LegendMarkers() const { return _legendMarkerList; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void KillTweens();

    tsl::ordered_map<KeyLocation, bool> _activeStateDict;
    Engine::Ref<Engine::ImageGraphic> _legendMarkerToggleImage;
    float _legendMarkerWidth = 0;
    std::vector<Engine::Ref<UISubLegendMarkerPanel>> _legendMarkerList;
    std::vector<Engine::Ref<Engine::Tween>> _tweenList;
};

}  // namespace Dravel
