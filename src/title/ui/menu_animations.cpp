/*
 * Animates menu pieces: a tab marker that slides between toggles, a title that slides in and out,
 * text revealed character by character, a canvas group that fades in, and scroll views set to
 * their start value. The components are independent of one another. Those that replay on enable
 * restore their starting state first, so being switched off halfway does not leak into the next
 * run. Tweens do the motion, except in TextAnimate, which counts time itself in Update.
 */
#include "title/ui/menu_animations.h"

#include "client/ui/framework/set_up_tween.h"
#include "client/ui/framework/ui_tweens.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/toggle.h"

#include <algorithm>
#include <cmath>

DESCRIBE(Dravel::GameMenuMove, Engine::Component, FIELDS(ObjToggles, tweenReds, Index, IsResetPos, isMove),
         METHODS(PressToggle));
DESCRIBE(Dravel::GameMoveTextTitle, Engine::Component, FIELDS(NumRange), METHODS(SetStart, SetEnd));
DESCRIBE(Dravel::TextAnimate, Engine::Component, FIELDS(txtRead, speedText, speedRunText, numDelay, isCanPlay),
         METHODS(vResetTxt, vSetDisableText));
DESCRIBE(Dravel::FadeInCanvasGroup, Engine::Component, FIELDS(FadeDuaration, Ease));
DESCRIBE(Dravel::GameControllScrollview, Engine::Component, FIELDS(ObjScrollRect));

namespace Dravel {
namespace menu_animations {

constexpr const char* LogTag = "GameMenuMove";

// Accepts an empty toggle and returns an empty ref, so callers can pass list entries unchecked.
Engine::Ref<Engine::Graphic> GraphicOf(const Engine::Ref<Engine::Toggle>& toggle)
{
    return toggle ? toggle->GetGraphic() : Engine::Ref<Engine::Graphic>();
}

}  // namespace menu_animations

void GameMenuMove::Start()
{
    for (std::size_t i = 0; i < ObjToggles.size(); ++i) {
        const Engine::Ref<Engine::Toggle>& toggle = ObjToggles[i];
        if (!toggle)
            continue;
        if (IsResetPos)
            if (const Engine::Ref<Engine::Graphic> graphic = menu_animations::GraphicOf(toggle))
                graphic->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        // If several toggles are on, the last one wins; if none is, `Index` keeps the value it was
        // given.
        if (toggle->IsOn())
            Index = static_cast<int>(i);
    }
    // Needs the final `Index`, so it cannot be merged into the loop above.
    if (!tweenReds.empty())
        for (std::size_t i = 0; i < ObjToggles.size() && i < tweenReds.size(); ++i)
            if (tweenReds[i])
                tweenReds[i]->Owner().SetActive(static_cast<int>(i) == Index);
}

// Moves the marker from the tab at `Index` to the one at `index`: the new tab's graphic is placed
// over the old one's and slides home from there, while the matching `tweenReds` entries fade out
// and in. Without a graphic on either side the slide is left out, but the tab still changes.
void GameMenuMove::PressToggle(int index)
{
    if (index < 0 || index >= static_cast<int>(ObjToggles.size())) {
        Engine::Log::Warning(menu_animations::LogTag, "index out of range");
        return;
    }
    // Going on would slide a graphic onto itself and fade the same `tweenReds` entry out and back
    // in.
    if (index == Index) {
        Engine::Log::Warning(menu_animations::LogTag, "index is same");
        return;
    }
    const Engine::Ref<Engine::Graphic> oldGraphic =
        Index >= 0 && Index < static_cast<int>(ObjToggles.size())
            ? menu_animations::GraphicOf(ObjToggles[static_cast<std::size_t>(Index)])
            : Engine::Ref<Engine::Graphic>();
    const Engine::Ref<Engine::Graphic> newGraphic =
        menu_animations::GraphicOf(ObjToggles[static_cast<std::size_t>(index)]);
    if (isMove && oldGraphic && newGraphic) {
        if (!oldGraphic->GetComponent<Korvane::SetUpTween>())
            oldGraphic->Owner().AddComponent<Korvane::SetUpTween>();
        Engine::Ref<Korvane::SetUpTween> tween = newGraphic->GetComponent<Korvane::SetUpTween>();
        if (!tween)
            tween = newGraphic->Owner().AddComponent<Korvane::SetUpTween>();
        Engine::Transform& from = oldGraphic->GetTransform();
        // The old graphic may still be in the middle of its own slide. Snapping it to its parent
        // keeps that passing offset from becoming the new graphic's destination below.
        if (IsResetPos && from.Parent() != nullptr)
            from.SetPosition(from.Parent()->Position());
        // The old graphic's local offset is the destination under the new parent. With unscaled
        // parents at x 0 and 200 and an offset of 0, the new graphic starts at world x 0, which is
        // local -200, and slides to local 0.
        const glm::vec3 local = from.LocalPosition();
        newGraphic->GetTransform().SetPosition(from.Position());
        tween->SetMove(local, 0.2f, Engine::Ease::OutSine, true, 0.0f);
    }
    if (!tweenReds.empty()) {
        if (Index >= 0 && Index < static_cast<int>(tweenReds.size()) && tweenReds[static_cast<std::size_t>(Index)])
            tweenReds[static_cast<std::size_t>(Index)]->FadeActiveHasDelay(false, 0.0f);
        if (index < static_cast<int>(tweenReds.size()) && tweenReds[static_cast<std::size_t>(index)])
            tweenReds[static_cast<std::size_t>(index)]->FadeActiveHasDelay(true, 0.0f);
    }
    // Comes last because everything above still needs `Index` to mean the old tab.
    Index = index;
}

// Finds the toggle by the address of its transform; a transform that belongs to none of them does
// nothing.
void GameMenuMove::PressToggleTransform(Engine::Transform& trans)
{
    for (std::size_t i = 0; i < ObjToggles.size(); ++i)
        if (ObjToggles[i] && &ObjToggles[i]->GetTransform() == &trans) {
            PressToggle(static_cast<int>(i));
            return;
        }
}

void GameMoveTextTitle::Awake()
{
    _imageComp = GetComponent<Engine::ImageGraphic>();
}

void GameMoveTextTitle::OnEnable()
{
    // The resting X is read once, on the first enable. SetStart shifts the transform and OnDisable
    // can stop it mid-slide, so reading it again would make the title drift further with each
    // cycle.
    if (!_isSetPosXStart) {
        _posXStart = GetTransform().LocalPosition().x;
        _isSetPosXStart = true;
    }
    SetStart();
}

void GameMoveTextTitle::OnDisable()
{
    KillTweens();
}

void GameMoveTextTitle::KillTweens()
{
    for (const Engine::Ref<Engine::Tween>& tween : _tweeners)
        if (tween)
            tween->Kill();
    _tweeners.clear();
}

// Restarts the entrance from a fixed place, wherever the title is now. With a resting X of 100 and
// a `NumRange` of 300 it jumps to 400 and slides back to 100 in 2 s while the image fades to
// opaque.
void GameMoveTextTitle::SetStart()
{
    KillTweens();
    Engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.LocalPosition();
    position.x = _posXStart + NumRange;
    transform.SetLocalPosition(position);
    auto slide = Engine::Tweens::LocalMoveX(transform, _posXStart, 2.0f);
    slide->SetEase(Engine::Ease::OutCubic);
    _tweeners.emplace_back(slide);
    if (_imageComp)
        _tweeners.emplace_back(Korvane::UITweens::ImageAlpha(_imageComp, 1.0f, 2.0f));
}

void GameMoveTextTitle::SetEnd()
{
    // An entrance may still be running, and two tweens would pull X and the alpha in different
    // directions.
    KillTweens();
    Engine::Transform& transform = GetTransform();
    // Relative to the current X, unlike SetStart: from rest at 100 with a `NumRange` of 300 it
    // ends at 400, but if called at 250 it ends at 550.
    auto slide = Engine::Tweens::LocalMoveX(transform, transform.LocalPosition().x + NumRange, 2.0f);
    slide->SetEase(Engine::Ease::OutCubic);
    _tweeners.emplace_back(slide);
    if (_imageComp)
        _tweeners.emplace_back(Korvane::UITweens::ImageAlpha(_imageComp, 0.0f, 2.0f));
}

void TextAnimate::Start()
{
    if (!isCanPlay)
        return;
    vSetDisableText();
    vResetTxt();
}

void TextAnimate::OnEnable()
{
    if (!isCanPlay)
        return;
    // The delay is used up while counting down, so it is refilled on each enable.
    _numDelayUse = numDelay;
    vResetTxt();
}

void TextAnimate::Update()
{
    vUpdateAnimText();
}

int TextAnimate::Length()
{
    return txtRead ? static_cast<int>(txtRead->Layout().characters.size()) : 0;
}

// Tells whether a character has something to draw. `txtRead` must be set; the index may be out of
// range.
bool TextAnimate::IsVisible(int index)
{
    const Engine::TextMesh& layout = txtRead->Layout();
    if (index < 0 || index >= static_cast<int>(layout.characters.size()))
        return false;
    const Engine::TextCharacter& character = layout.characters[static_cast<std::size_t>(index)];
    if (!character.visible || character.advance <= 0.0f)
        return false;
    const std::string& text = txtRead->GetText();
    const std::size_t at = character.byteOffset;
    // The cast matters for bytes above 127, as in UTF-8 text: `std::isspace` is undefined for
    // negative values.
    return at >= text.size() || !std::isspace(static_cast<unsigned char>(text[at]));
}

// Resets the progress and leaves the colours on screen alone. The zero in `_countText` makes
// vUpdateAnimText hide the text before it counts on.
void TextAnimate::vResetTxt()
{
    _countText = 0.0f;
    _alphaChar.assign(static_cast<std::size_t>(Length()), 0.0f);
    _isCompleteText = false;
}

void TextAnimate::vSetDisableText()
{
    if (!txtRead)
        return;
    const glm::vec4 hidden(glm::vec3(txtRead->Color()), 0.0f);
    const int length = Length();
    for (int i = 0; i < length; ++i)
        if (IsVisible(i))
            txtRead->SetCharacterColors(i, {hidden, hidden, hidden, hidden});
}

// One step of the reveal. `_countText` is how many characters have had their turn, growing by
// `speedText` per second, and each of them fades in on its own from then on. Spaces take a turn
// too, so the reveal pauses at them.
void TextAnimate::vUpdateAnimText()
{
    // With a `speedRunText` of 0 no alpha could ever grow, so the text is left as it is and not
    // hidden for good.
    if (!isCanPlay || _isCompleteText || speedRunText == 0.0f || !txtRead)
        return;
    if (!txtRead->Owner().ActiveSelf()) {
        txtRead->Owner().SetActive(true);
        vSetDisableText();
        return;
    }
    const float dt = Engine::Time::DeltaTime();
    // While the delay runs the text is hidden again every frame and the progress held at zero.
    if (_numDelayUse > 0.0f) {
        vSetDisableText();
        vResetTxt();
        _numDelayUse -= dt;
        return;
    }
    if (std::fabs(_countText) < 1e-6f)
        vSetDisableText();
    _countText += dt * speedText;
    if (_countText < 1.0f)
        return;
    const int length = Length();
    // A text that grew since the reset grows its alphas with it.
    if (static_cast<int>(_alphaChar.size()) < length)
        _alphaChar.resize(static_cast<std::size_t>(length), 0.0f);
    // `_countText` can run past the end while the last characters are still fading, hence the cap.
    const int revealed = std::min(static_cast<int>(_countText), length);
    const glm::vec3 rgb(txtRead->Color());
    bool fading = false;
    for (int i = 0; i < revealed; ++i) {
        if (!IsVisible(i))
            continue;
        float& alpha = _alphaChar[static_cast<std::size_t>(i)];
        if (alpha < 255.0f)
            alpha += dt * speedText * speedRunText;
        if (alpha > 255.0f)
            alpha = 255.0f;
        else if (alpha < 255.0f)
            fading = true;
        const glm::vec4 colour(rgb, std::floor(alpha) / 255.0f);
        txtRead->SetCharacterColors(i, {colour, colour, colour, colour});
    }
    // Done only when no visible character is left to reveal, not when those revealed so far are opaque.
    bool waiting = false;
    for (int i = revealed; i < length && !waiting; ++i)
        waiting = IsVisible(i);
    // Once set, Update does no more work until vResetTxt clears it.
    _isCompleteText = !fading && !waiting;
}

void FadeInCanvasGroup::Awake()
{
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    // The tween in OnEnable starts from the current alpha, so it has to be 0 before the first
    // enable.
    if (_canvasGroup)
        _canvasGroup->SetAlpha(0.0f);
}

void FadeInCanvasGroup::OnEnable()
{
    if (!_canvasGroup)
        return;
    _tweener = Korvane::UITweens::GroupAlpha(_canvasGroup, 1.0f, FadeDuaration);
    _tweener->SetEase(Ease);
}

void FadeInCanvasGroup::OnDisable()
{
    if (_tweener)
        _tweener->Kill();
    // The group goes back to transparent along with dropping the tween, so the next enable fades
    // in from 0 even if this one was cut short.
    _tweener = {};
    if (_canvasGroup)
        _canvasGroup->SetAlpha(0.0f);
}

// Applied once at start; later scrolling is not touched. Views without a vertical scrollbar are
// passed over.
void GameControllScrollview::Start()
{
    for (const Engine::Ref<Engine::ScrollRect>& scroll : ObjScrollRect)
        if (scroll && scroll->verticalScrollbar)
            scroll->verticalScrollbar->SetValue(0.0f);
}

}  // namespace Dravel
