/*
 * Drives the small animations and lookups around the weapon modification screen. A slot toggle's
 * value change starts a background fade with a sprite swap in the middle and, alongside it, a tint
 * of the logo. The gadget lines work by chained tweens: a slide runs first, and its completion
 * starts the aura pulse and the logo's fade-in. Completion callbacks hold their own copies of what
 * they need, so they don't reach back into the component that started them. The appearance panel
 * finds or creates its selection manager on first request.
 */
#include "title/ui/modify_companions.h"

#include "client/ui/framework/ui_tweens.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_modify_item_manager.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sprite.h"
#include "game/data/items/usable_items.h"
#include "title/ui/ui_modify_controller.h"

DESCRIBE(Dravel::ToggleSkinsAnimate, Engine::Component,
         FIELDS(activeSprite, deactiveSprite, activeColor, deactiveColor, _duration), METHODS(AnimateToggle));
DESCRIBE(Dravel::UIGadgetLineController, Engine::Component,
         FIELDS(lineGlow, initialEmissionColor, _posStartScope, _posStartGrip, _posStartFlashlight, _posStartSuspressor,
                iconGlow, frameGlowScope, frameGlowGrip, frameGlowFlashlight, frameGlowSusspressor, _modifyController),
         METHODS(AnimateLineGlow));
DESCRIBE_RECORD(Dravel::AvailableWeaponSocketSetting, FIELDS(availableSocket));
DESCRIBE(Dravel::AvailableWeaponSocket, Engine::Component,
         FIELDS(MuzzleAvailables, GripAvailables, SightAvailables, FlashLightAvailables));
DESCRIBE(Dravel::UIModifyAppearanceManager, Korvane::UIBase, FIELDS());

namespace Dravel {

void ToggleSkinsAnimate::Start()
{
    _toggle = GetComponent<Engine::Toggle>();
    _background = GetComponent<Engine::ImageGraphic>();
    Engine::Transform& self = Owner().GetTransform();
    // The logo is optional and is taken from the first child, so reordering the children changes
    // which image gets tinted.
    if (self.ChildCount() > 0)
        _logo = self.GetChild(0).Owner().GetComponent<Engine::ImageGraphic>();
    if (!_toggle)
        return;
    _toggle->onValueChanged.AddListener(*this, &ToggleSkinsAnimate::AnimateToggle);
    // Listening covers later changes only, so the current value is applied once here to bring the
    // look in line with the toggle.
    AnimateToggle(_toggle->IsOn());
}

// Undoes the subscription made in Start, so that the toggle does not call into a destroyed
// component.
void ToggleSkinsAnimate::OnDestroy()
{
    if (_toggle)
        _toggle->onValueChanged.RemoveListener(*this, &ToggleSkinsAnimate::AnimateToggle);
}

void ToggleSkinsAnimate::AnimateToggle(bool isOn)
{
    if (_background) {
        // Local copies are captured instead of the component. The sprite is therefore the one
        // chosen at this call, even if the fields change during the fade.
        const Engine::Ref<Engine::ImageGraphic> background = _background;
        const Engine::Ref<Engine::UISprite> sprite = isOn ? activeSprite : deactiveSprite;
        const float duration = _duration;
        // The swap happens at alpha 0, where it can't be seen. With the default duration of 0.2
        // the fade-out takes 0.1 s and the fade-in 0.2 s, so the background needs 0.3 s while the
        // logo's tint takes 0.2 s.
        Korvane::UITweens::ImageAlpha(background, 0.0f, duration * 0.5f)->OnComplete([background, sprite, duration] {
            if (!background)
                return;
            background->SetSprite(sprite);
            Korvane::UITweens::ImageAlpha(background, 1.0f, duration);
        });
    }
    Korvane::UITweens::ImageColor(_logo, isOn ? activeColor : deactiveColor, _duration);
}

void UIGadgetLineController::OnEnable()
{
    AnimateLineGlow();
}

void UIGadgetLineController::AnimateLineGlow()
{
    if (!lineGlow)
        return;
    const std::shared_ptr<Engine::Material> material = lineGlow->Material();
    material->EnableKeyword("_EMISSION");
    // Read before the tween starts, because the tween writes to this same property.
    initialEmissionColor = material->GetColor("_EmissionColor", glm::vec4(0.0f));
    // The lambdas share ownership of the material, so it stays alive as long as the tween holds
    // them. All four components, alpha included, run to 0 within one second.
    Engine::Tweens::To(
        lineGlow, [material] { return material->GetColor("_EmissionColor", glm::vec4(0.0f)); },
        [material](const glm::vec4& colour) { material->SetColor("_EmissionColor", colour); }, glm::vec4(0.0f), 1.0f);
}

// Expects the line's first child to be the logo and its second the aura; either may be missing.
// Anchored positions are copied as they are, so the line meets its end points only if all three
// rects measure from the same reference.
void UIGadgetLineController::AnimateLineGadget(const Engine::Ref<Engine::RectTransform>& startPos,
                                               const Engine::Ref<Engine::RectTransform>& endPos,
                                               const Engine::Ref<Engine::RectTransform>& line)
{
    if (!startPos || !endPos || !line)
        return;
    line->SetAnchoredPosition(startPos->AnchoredPosition());
    Engine::Transform& lineTransform = line->Owner().GetTransform();
    Engine::Ref<Engine::ImageGraphic> logo;
    Engine::Ref<Engine::ImageGraphic> aura;
    if (lineTransform.ChildCount() > 0)
        logo = lineTransform.GetChild(0).Owner().GetComponent<Engine::ImageGraphic>();
    if (lineTransform.ChildCount() > 1)
        aura = lineTransform.GetChild(1).Owner().GetComponent<Engine::ImageGraphic>();
    // Hidden at once, so that the logo shows up only after the line has arrived; this also resets
    // its tint to white.
    if (logo)
        logo->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    // A random wait keeps lines started together from moving in step. The slide lasts 0.3 s, so
    // arrival falls between 0.3 and 0.8 s after the call.
    const float wait = Engine::Random::Range(0.0f, 0.5f);
    Korvane::UITweens::AnchoredPosition(line, endPos->AnchoredPosition(), 0.3f)
        ->SetDelay(wait)
        .OnComplete([aura, logo] {
            if (aura) {
                Engine::Transform& glow = aura->Owner().GetTransform();
                // The aura grows from nothing to three times its size while it fades out over the
                // same second.
                glow.SetLocalScale(glm::vec3(0.0f));
                Engine::Tweens::Scale(glow, 3.0f, 1.0f);
                Korvane::UITweens::ImageAlpha(aura, 0.0f, 1.0f);
            }
            Korvane::UITweens::ImageAlpha(logo, 1.0f, 1.0f);
        });
}

Engine::Ref<Korvane::UIModifySocketSelectionManager> UIModifyAppearanceManager::ItemSocketSelectionManager()
{
    if (!_selectionManager) {
        _selectionManager = GetComponent<Korvane::UIModifySocketSelectionManager>();
        if (!_selectionManager)
            _selectionManager = Owner().AddComponent<Korvane::UIModifySocketSelectionManager>();
        // Set only when the manager is looked up or added, not on each call, so a mode assigned
        // later by a caller is kept while the cached reference holds. A manager already on the
        // object has its mode overwritten here.
        _selectionManager->selectionMode = Korvane::UISelectionMode::Toggle;
    }
    return _selectionManager;
}

}  // namespace Dravel
