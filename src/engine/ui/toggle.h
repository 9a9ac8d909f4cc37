#pragma once

#include "engine/base/authored_event.h"
#include "engine/ui/selectable.h"

namespace Engine {

class ToggleGroup;

/// An on/off control: a click or submit flips it. SetIsOn raises onValueChanged only when the value changes;
/// SetIsOnWithoutNotify never does. In a group, switching one on first switches the others off (they report off
/// before it reports on), and one that is on cannot be switched off unless the group allows it.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    AuthoredEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    /// Shown while on (its alpha goes to 0 while off).
    const Ref<Graphic>& GetGraphic() const { return _graphic; }
    void SetGraphic(Ref<Graphic> graphic);
    const Ref<ToggleGroup>& Group() const { return _group; }
    /// Leaves the old group and joins the new one (empty for none).
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend class ToggleGroup;

    void Set(bool on, bool notify);
    void InternalToggle();
    void ShowState();

    bool _isOn = false;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
};

}  // namespace Engine
