/*
 * Fades by moving an alpha value toward 0 or 1 each frame, in two independent components.
 * SimpleFade draws that alpha as a black image on a canvas it creates itself, while
 * SimpleFadeStandardMaterial writes it into the materials of the renderers it collected on waking.
 * In both, the fade methods only set fields, and the next Update does the visible work. A finished
 * fade keeps its state, but its alpha has reached the limit, so nothing more is written.
 */
#include "client/components/simple_fade.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <limits>

DESCRIBE_ENUM(Korvane::FadeState, None, FadeIn, FadeOut);
DESCRIBE(Korvane::SimpleFade, Engine::Component, FIELDS(awakeAlpha, currentFadeState, fadeSpeed, alpha),
         METHODS(FadeIn, FadeOut, PrepareToFadeIn, PrepareToFadeOut));
DESCRIBE(Korvane::SimpleFadeStandardMaterial, Engine::Component, FIELDS(currentFadeState, fadeSpeed, alpha),
         METHODS(FadeIn, FadeOut));

namespace Korvane {

void SimpleFade::Awake()
{
    alpha = awakeAlpha;
    // The veil is a root object so that it covers the screen wherever this component sits.
    Engine::SceneObject& veil = Engine::CreateObject("_SimpleFade_Veil");
    veil.AddComponent<Engine::RectTransform>();
    // The highest sorting order of a short puts the veil above canvases with lower orders.
    veil.AddComponent<Engine::Canvas>().SetSortingOrder(std::numeric_limits<short>::max());
    Engine::SceneObject& black = Engine::CreateObject("Black", veil.GetTransform());
    auto& rect = black.AddComponent<Engine::RectTransform>();
    // Anchors at 0 and 1 with a zero size delta stretch the image over its whole parent, whatever
    // the resolution.
    rect.SetAnchorMin(glm::vec2(0.0f));
    rect.SetAnchorMax(glm::vec2(1.0f));
    rect.SetSizeDelta(glm::vec2(0.0f));
    Engine::ImageGraphic& image = black.AddComponent<Engine::ImageGraphic>();
    // The image covers the screen even when fully clear, so it must not take pointer hits meant
    // for the controls beneath it.
    image.SetRaycastTarget(false);
    _veil = Engine::RefTo(veil);
    _image = Engine::RefTo(image);
    SetTextureAlpha(alpha);
}

void SimpleFade::OnDestroy()
{
    // The veil is not a child of this object, so it has to be destroyed explicitly or it would
    // outlive the component.
    if (_veil)
        Engine::Destroy(*_veil);
}

void SimpleFade::SetTextureAlpha(float value)
{
    _textureAlpha = value;
    if (_image)
        _image->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, value));
}

void SimpleFade::Update()
{
    // At a `fadeSpeed` of 0.2, a frame of 0.02 seconds moves alpha by 0.004.
    const float step = Engine::Time::DeltaTime() * fadeSpeed;
    if (currentFadeState == FadeState::FadeOut && alpha > 0.0f) {
        // The bound makes alpha land on exactly 0, which ends the fade through the test above; the
        // other branch does the same at 1.
        alpha = std::max(alpha - step, 0.0f);
        SetTextureAlpha(alpha);
    } else if (currentFadeState == FadeState::FadeIn && alpha < 1.0f) {
        alpha = std::min(alpha + step, 1.0f);
        SetTextureAlpha(alpha);
    }
}

void SimpleFade::FadeIn()
{
    // The fade starts over from clear even when called midway: from an alpha of 0.6 the veil drops
    // back to near 0 on the next Update. FadeOut jumps to black in the same way.
    alpha = 0.0f;
    currentFadeState = FadeState::FadeIn;
}

void SimpleFade::FadeOut()
{
    alpha = 1.0f;
    currentFadeState = FadeState::FadeOut;
}

void SimpleFade::PrepareToFadeIn()
{
    alpha = 0.0f;
    // Besides setting the starting alpha, the None state halts a fade that is under way.
    currentFadeState = FadeState::None;
}

void SimpleFade::PrepareToFadeOut()
{
    alpha = 1.0f;
    currentFadeState = FadeState::None;
}

void SimpleFadeStandardMaterial::Awake()
{
    // The list is taken once, so renderers that are inactive now or added later are not faded.
    _cacheRenderers = GetComponentsInChildren<Engine::BaseMeshRenderer>(false);
    alpha = 1.0f;
    SetMaterialsType();
    SetMaterialsAlpha();
}

void SimpleFadeStandardMaterial::Update()
{
    // FadeIn and FadeOut change only the state here, so reversing midway carries on from the
    // current alpha, unlike in SimpleFade.
    const float step = Engine::Time::DeltaTime() * fadeSpeed;
    if (currentFadeState == FadeState::FadeOut && alpha > 0.0f)
        alpha = std::max(alpha - step, 0.0f);
    else if (currentFadeState == FadeState::FadeIn && alpha < 1.0f)
        alpha = std::min(alpha + step, 1.0f);
    else
        return;
    // The mode is chosen again on every step because the first step below 1 must switch to
    // blending and the step that reaches 1 must switch back.
    SetMaterialsType();
    SetMaterialsAlpha();
}

void SimpleFadeStandardMaterial::SetMaterialsType()
{
    // The upper bound in Update gives exactly 1 at the end of a fade-in, so this test is met; 0.99
    // still counts as blended.
    if (alpha >= 1.0f)
        SetMeterialsToOpaque();
    else
        SetMeterialsToFade();
}

void SimpleFadeStandardMaterial::SetMeterialsToOpaque()
{
    for (const auto& renderer : _cacheRenderers) {
        // A renderer collected on waking may be gone by now.
        if (!renderer)
            continue;
        for (const auto& material : renderer->Materials()) {
            if (!material)
                continue;
            // This method and SetMeterialsToFade write the same properties, keywords and queue, so
            // each fully replaces the other's mode. Anything added to one needs its counterpart in
            // the other.
            material->SetInt("_SrcBlend", 1);
            material->SetInt("_DstBlend", 0);
            material->SetInt("_ZWrite", 1);
            material->DisableKeyword("_ALPHATEST_ON");
            material->DisableKeyword("_ALPHABLEND_ON");
            material->DisableKeyword("_ALPHAPREMULTIPLY_ON");
            material->SetRenderQueue(-1);
        }
    }
}

void SimpleFadeStandardMaterial::SetMeterialsToFade()
{
    for (const auto& renderer : _cacheRenderers) {
        if (!renderer)
            continue;
        for (const auto& material : renderer->Materials()) {
            if (!material)
                continue;
            material->SetInt("_SrcBlend", 5);
            material->SetInt("_DstBlend", 10);
            material->SetInt("_ZWrite", 0);
            material->DisableKeyword("_ALPHATEST_ON");
            // Of the three keywords, this is the only one that differs between the two modes.
            material->EnableKeyword("_ALPHABLEND_ON");
            material->DisableKeyword("_ALPHAPREMULTIPLY_ON");
            material->SetRenderQueue(3000);
        }
    }
}

void SimpleFadeStandardMaterial::SetMaterialsAlpha()
{
    for (const auto& renderer : _cacheRenderers) {
        if (!renderer)
            continue;
        for (const auto& material : renderer->Materials()) {
            if (!material)
                continue;
            // Only the alpha is replaced, so each material keeps its own tint.
            glm::vec4 color = material->Color();
            color.w = alpha;
            material->SetColor(color);
        }
    }
}

}  // namespace Korvane
