/*
 * Builds a gallery of UI controls in code: one canvas with a panel of controls, one of text and
 * pictures, and one with a list and slots. BuildGallery makes the canvas and background, then runs
 * the three Build functions, which compose everything from small helpers for rectangles, frames,
 * labels and controls. The components a caller needs come back as references in the Gallery. The
 * frame sprite is shared through a namespace variable during the build and released at its end.
 */
#include "gallery_screen.h"

#include "client/ui/framework/navigable_selectables.h"
#include "client/ui/framework/navigation_child.h"
#include "client/ui/framework/navigation_group.h"
#include "client/ui/framework/ui_send_navigation_setup.h"
#include "engine/base/describe.h"
#include "engine/render/image.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_sprite.h"

#include <vector>

namespace GalleryTest {

/// The coin pictures that rich text shows inline.
class GallerySprites final : public Engine::Object, public Engine::IInlineSpriteSource {
public:
    std::optional<Engine::InlineSpriteImage> FindInlineSprite(std::string_view name) override
    {
        // Names other than these two give no picture. They have to match the sprite tags in the
        // rich text of BuildText.
        if (name != "zc" && name != "guild-coin")
            return std::nullopt;
        Engine::InlineSpriteImage image;
        // Both textures are made once with the source and shared by the images returned, so a
        // repeated lookup creates nothing new.
        image.texture = name == "zc" ? _gold : _green;
        return image;
    }

private:
    std::shared_ptr<Engine::Texture> _gold =
        std::make_shared<Engine::Texture>(8, 8, glm::vec4(0.98f, 0.78f, 0.2f, 1.0f), false);
    std::shared_ptr<Engine::Texture> _green =
        std::make_shared<Engine::Texture>(8, 8, glm::vec4(0.3f, 0.85f, 0.45f, 1.0f), false);
};

namespace gallery_screen {

/// The frame of the gallery being built; dropped when it is done, the images keep it.
Engine::Ref<Engine::UISprite> frameSprite;

/// A white rounded square with a soft rim, nine-sliced by 6 pixels, tinted by each image's colour.
Engine::Ref<Engine::UISprite> FrameSprite()
{
    // A reference to the namespace variable, so the assignment below fills it and later calls
    // return early with the same sprite and texture.
    Engine::Ref<Engine::UISprite>& sprite = frameSprite;
    if (sprite)
        return sprite;
    Engine::Image image(16, 16, glm::vec4(1.0f));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Distance in pixels to the nearest side, 0 on the outermost ring. For x 3 and y 10
            // the two minima are 3 and 5, which gives 3.
            const int edge = std::min(std::min(x, 15 - x), std::min(y, 15 - y));
            const int cornerX = std::min(x, 15 - x);
            const int cornerY = std::min(y, 15 - y);
            // Clears three pixels in each corner, such as (0,0), (1,0) and (0,1), which rounds the
            // square. They stay white with zero alpha, so filtering against their neighbours
            // brings in no dark fringe.
            if (cornerX + cornerY < 2)
                image.Set(x, y, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
            else if (edge == 0)
                image.Set(x, y, glm::vec4(1.25f, 1.25f, 1.25f, 1.0f) * 0.8f);
        }
    }
    // A border of 6 on each side of 16 pixels leaves the middle 4 to stretch, and the cleared
    // corners lie well inside the parts that keep their size.
    sprite = Engine::UISprite::Make(std::make_shared<Engine::Texture>(image, false), "frame", glm::vec4(0.0f),
                                    glm::vec4(6.0f));
    return sprite;
}

/// A white disc with a smooth edge, for round fills.
Engine::Ref<Engine::UISprite> DiscSprite()
{
    Engine::Image image(64, 64, glm::vec4(0.0f));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Pixel indices run from 0 to 63, so the centre lies at 31.5, between the two middle
            // pixels.
            const float distance = glm::length(glm::vec2(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f));
            // The product of an outer and an inner ramp, each one pixel wide, leaves a ring with a
            // hollow middle. Alpha is 0 up to a distance of 21, full from 22 to 30.5 and 0 again
            // from 31.5. A pixel beside the centre, at about 0.7, is therefore clear.
            const float alpha = glm::clamp(31.5f - distance, 0.0f, 1.0f) * glm::clamp(distance - 21.0f, 0.0f, 1.0f);
            image.Set(x, y, glm::vec4(1.0f, 1.0f, 1.0f, alpha));
        }
    }
    // Not cached as the frame sprite is: each call builds a new texture.
    return Engine::UISprite::Make(std::make_shared<Engine::Texture>(image, false), "disc");
}

// Makes a named child with a rectangle pinned to one point of its parent. Both anchors get the
// same value, so size is the rectangle's own size and position its offset from that point; with a
// top anchor, a negative y goes down. Callers that pass zeros either stretch the rectangle
// afterwards or leave its size to the component that drives it.
Engine::RectTransform& Rect(Engine::Component& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f))
{
    Engine::SceneObject& object = Engine::CreateObject(name);
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.Set(anchor, anchor, position, size, pivot);
    return rect;
}

// Puts the shared nine-slice on a rectangle. The image is returned so that callers can make it a
// control's target graphic or stop it from taking pointer hits.
Engine::ImageGraphic& Frame(Engine::RectTransform& rect, glm::vec4 colour)
{
    auto& image = rect.Owner().AddComponent<Engine::ImageGraphic>();
    image.SetSprite(FrameSprite());
    image.SetType(Engine::ImageType::Sliced);
    image.SetColor(colour);
    return image;
}

// Adds the text as a child stretched over the parent, so the parent's rectangle sets the area in
// which the text is aligned and wrapped. An inset is made by giving it a smaller parent, as Check
// and Field do.
Engine::TextGraphic& Label(Engine::Component& parent, const Engine::Ref<Engine::Font>& font, const std::string& value,
                           int size, glm::vec4 colour, Engine::TextAnchor alignment, bool rich = false)
{
    Engine::RectTransform& rect = Rect(parent, "Label", glm::vec2(0.5f), {0, 0}, {0, 0});
    rect.StretchToParent();
    // The two branches create different types, so both are cast to the common base for the
    // conditional to compile.
    Engine::TextGraphic& label = rich ? static_cast<Engine::TextGraphic&>(rect.Owner().AddComponent<Engine::RichText>())
                                      : static_cast<Engine::TextGraphic&>(rect.Owner().AddComponent<Engine::Text>());
    label.SetFont(font);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    label.SetColor(colour);
    label.SetText(value);
    // Text lies over the control it names and would otherwise take the pointer hits meant for it.
    label.SetRaycastTarget(false);
    return label;
}

// Derives the state colours of a control from its normal one. For an opaque mid grey of 0.5,
// highlighting gives 0.59, pressing 0.35 and disabling 0.3. Disabled alpha is fixed at 0.6,
// whatever the alpha of the normal colour.
Engine::ColorBlock Tints(glm::vec4 normal)
{
    Engine::ColorBlock colors;
    colors.normalColor = normal;
    colors.highlightedColor = glm::mix(normal, glm::vec4(1.0f), 0.18f);
    // The black is opaque, so pressing darkens an opaque colour without fading it.
    colors.pressedColor = glm::mix(normal, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 0.3f);
    colors.selectedColor = glm::mix(normal, Look::accent, 0.35f);
    colors.disabledColor = glm::vec4(glm::vec3(normal) * 0.6f, 0.6f);
    return colors;
}

/// A control T on a framed rectangle in the controls column, joined to the navigation group.
template <class T>
T& Control(Engine::Component& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
           glm::vec4 colour = Look::control, bool vertical = true, bool horizontal = false)
{
    // Anchored to the top centre of the parent, so callers give y as a negative distance down to
    // the control's centre.
    Engine::RectTransform& rect = Rect(parent, name, {0.5f, 1.0f}, position, size);
    // The image stays white because the visible colour comes from the control's tints, which are
    // applied to this target graphic.
    Engine::ImageGraphic& image = Frame(rect, glm::vec4(1.0f));
    T& control = rect.Owner().template AddComponent<T>();
    control.SetTargetGraphic(Engine::Ref<Engine::Graphic>(image));
    control.SetColors(Tints(colour));
    auto& child = rect.Owner().AddComponent<Korvane::NavigationChild>();
    // Single column controls take part in vertical moves only. The half-width pair also asks for
    // horizontal ones, since its two halves stand side by side.
    child.vertical = vertical;
    child.horizontal = horizontal;
    return control;
}

// Composes a toggle from a framed box, a mark inside it and a label to the right. The box is
// centred 24 pixels from the left edge and 26 wide, so it spans 11 to 37; the text starts at 48,
// which leaves the same gap of 11.
Korvane::Toggle001& Check(Engine::Component& parent, const Engine::Ref<Engine::Font>& font, const std::string& name,
                          glm::vec2 position, float width, bool horizontal)
{
    auto& toggle = Control<Korvane::Toggle001>(parent, name, position, {width, 44}, Look::control, true, horizontal);
    Engine::RectTransform& box = Rect(toggle, "Box", {0.0f, 0.5f}, {24, 0}, {26, 26});
    Frame(box, glm::vec4(0.08f, 0.09f, 0.1f, 1.0f)).SetRaycastTarget(false);
    Engine::RectTransform& mark = Rect(box, "Mark", glm::vec2(0.5f), {0, 0}, {16, 16});
    Engine::ImageGraphic& markImage = Frame(mark, Look::accent);
    markImage.SetRaycastTarget(false);
    // The mark is the toggle's own graphic, separate from the background that Control made the
    // target of the tints.
    toggle.SetGraphic(Engine::Ref<Engine::Graphic>(markImage));
    Engine::RectTransform& labelRect = Rect(toggle, "Text", glm::vec2(0.5f), {0, 0}, {0, 0});
    labelRect.StretchToParent();
    labelRect.SetOffsetMin({48, 0});
    Label(labelRect, font, name, 18, Look::text, Engine::TextAnchor::MiddleLeft);
    return toggle;
}

// Composes an input field whose hint and typed text share one area, inset by 14 pixels on both
// sides. A field 360 wide therefore leaves 332 for text.
Engine::InputField& Field(Engine::Component& parent, const Engine::Ref<Engine::Font>& font, const std::string& name,
                          const std::string& hint, glm::vec2 position)
{
    auto& field = Control<Korvane::InputField001>(parent, name, position, {360, 44}, glm::vec4(0.07f, 0.08f, 0.09f, 1));
    Engine::RectTransform& area = Rect(field, "Text Area", glm::vec2(0.5f), {0, 0}, {0, 0});
    area.StretchToParent();
    area.SetOffsetMin({14, 0});
    area.SetOffsetMax({-14, 0});
    Engine::TextGraphic& placeholder = Label(area, font, hint, 18, Look::muted, Engine::TextAnchor::MiddleLeft);
    // Label gives each object the same name, so the hint is renamed to tell it apart from its
    // sibling.
    placeholder.Owner().SetName("Placeholder");
    Engine::TextGraphic& text = Label(area, font, "", 18, Look::text, Engine::TextAnchor::MiddleLeft);
    // The field only learns of its text and hint here, once both exist as its children.
    field.SetTextComponent(Engine::Ref<Engine::TextGraphic>(text));
    field.SetPlaceholder(Engine::Ref<Engine::Graphic>(placeholder));
    field.SetCaretColor(Look::accent);
    field.SetCaretBlinkRate(0.0f);
    field.SetSelectionColor({Look::accent.x, Look::accent.y, Look::accent.z, 0.35f});
    return field;
}

Engine::Dropdown& Choice(Engine::Component& parent, const Engine::Ref<Engine::Font>& font, glm::vec2 position)
{
    auto& dropdown = Control<Korvane::Dropdown001>(parent, "Quality", position, {360, 44});
    Engine::RectTransform& caption = Rect(dropdown, "Caption", glm::vec2(0.5f), {0, 0}, {0, 0});
    caption.StretchToParent();
    caption.SetOffsetMin({14, 0});
    dropdown.captionText =
        Engine::Ref<Engine::TextGraphic>(Label(caption, font, "", 18, Look::text, Engine::TextAnchor::MiddleLeft));
    Engine::RectTransform& arrow = Rect(dropdown, "Arrow", {1.0f, 0.5f}, {-22, 0}, {12, 12});
    Frame(arrow, Look::accent).SetRaycastTarget(false);

    // The anchor is the control's bottom edge and the pivot the template's top edge, so the list
    // hangs 4 pixels below the control. Its height of 132 holds three rows of 40 with 12 to spare,
    // so more options than the three below need a new look at this size.
    Engine::RectTransform& templ = Rect(dropdown, "Template", {0.5f, 0.0f}, {0, -4}, {360, 132}, {0.5f, 1.0f});
    Frame(templ, glm::vec4(0.15f, 0.16f, 0.18f, 1.0f));
    Engine::RectTransform& content = Rect(templ, "Content", {0.5f, 1.0f}, {0, 0}, {360, 132}, {0.5f, 1.0f});
    // Centred 22 pixels down with a height of 40, the item spans 2 to 42 below the top. A width of
    // 352 leaves 4 pixels on either side.
    Engine::RectTransform& itemRect = Rect(content, "Item", {0.5f, 1.0f}, {0, -22}, {352, 40});
    Engine::ImageGraphic& itemImage = Frame(itemRect, glm::vec4(1.0f));
    // A plain toggle instead of one made by Control, so list items get no NavigationChild and stay
    // out of the column's group.
    auto& item = itemRect.Owner().AddComponent<Engine::Toggle>();
    item.SetTargetGraphic(Engine::Ref<Engine::Graphic>(itemImage));
    item.SetColors(Tints(glm::vec4(0.15f, 0.16f, 0.18f, 1.0f)));
    Engine::RectTransform& itemLabel = Rect(item, "Item Label", glm::vec2(0.5f), {0, 0}, {0, 0});
    itemLabel.StretchToParent();
    itemLabel.SetOffsetMin({14, 0});
    dropdown.itemText = Engine::Ref<Engine::TextGraphic>(
        Label(itemLabel, font, "option", 18, Look::text, Engine::TextAnchor::MiddleLeft));
    dropdown.templateRect = Engine::Ref<Engine::RectTransform>(templ);
    dropdown.AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    return dropdown;
}

// Makes one of the three framed columns with a title and a rule. On the 1280 by 720 reference the
// callers' anchors put them at x 24 to 424, 440 to 840 and 856 to 1256, so a wider panel would use
// up the gaps of 16.
Engine::RectTransform& Panel(Engine::Canvas& canvas, const Engine::Ref<Engine::Font>& font, const std::string& name,
                             const std::string& title, glm::vec2 anchor, glm::vec2 position)
{
    // The anchor doubles as the pivot, so the position is a margin measured from the matching
    // edge: with an anchor x of 1 and an offset of -24, the right edge lies 24 pixels inside the
    // canvas.
    Engine::RectTransform& panel = Rect(canvas, name, anchor, position, {400, 680}, anchor);
    Frame(panel, Look::panel);
    Engine::RectTransform& heading = Rect(panel, "Title", {0.5f, 1.0f}, {0, -30}, {360, 40});
    Label(heading, font, title, 24, Look::text, Engine::TextAnchor::MiddleLeft);
    Engine::RectTransform& rule = Rect(panel, "Rule", {0.5f, 1.0f}, {0, -54}, {360, 2});
    rule.Owner().AddComponent<Engine::ImageGraphic>().SetColor(Look::accent);
    return panel;
}

// Fills the first panel and stores its controls in the gallery. Below the Play button the rows are
// 54 apart, a height of 44 plus a gap of 10, so inserting a row means moving those under it.
void BuildControls(Gallery& gallery, Engine::Canvas& canvas, const Engine::Ref<Engine::Font>& font)
{
    Engine::RectTransform& panel = Panel(canvas, font, "Controls", "Controls", {0.0f, 0.5f}, {24, 0});
    // Navigation events stay on while this panel is enabled; without an enabled component of this
    // kind, keys and gamepad would not move between the controls.
    panel.Owner().AddComponent<Korvane::UISendNavigationSetup>();
    // The group covers the whole panel and is the parent of the controls below, so their offsets
    // count from the panel's top edge.
    Engine::RectTransform& groupRect = Rect(panel, "Group", glm::vec2(0.5f), {0, 0}, {0, 0});
    groupRect.StretchToParent();
    auto& group = groupRect.Owner().AddComponent<Korvane::NavigationGroup>();
    gallery.controls = Engine::Ref<Korvane::NavigationGroup>(group);

    auto& play = Control<Korvane::Button001>(groupRect, "Play", {0, -100}, {360, 48}, Look::accent);
    Label(play, font, "Play", 20, glm::vec4(0.08f, 0.06f, 0.04f, 1.0f), Engine::TextAnchor::MiddleCenter);
    // The counter's pointer is copied into the listener, not reached through the gallery, which is
    // a local of BuildGallery.
    play.onClick.AddListener(play, [clicks = gallery.playClicks] { ++*clicks; });
    gallery.play = Engine::Ref<Engine::Button>(play);

    auto& locked = Control<Korvane::Button001>(groupRect, "Locked", {0, -158}, {360, 44});
    Label(locked, font, "Locked", 18, Look::muted, Engine::TextAnchor::MiddleCenter);
    // It is still created like the others, with its NavigationChild, so the column includes a
    // control that cannot be used.
    locked.SetInteractable(false);
    gallery.locked = Engine::Ref<Engine::Button>(locked);

    auto& sound = Check(groupRect, font, "Sound", {0, -212}, 360, false);
    auto& difficulty = groupRect.Owner().AddComponent<Engine::ToggleGroup>();
    // Each half is 176 wide and centred 92 from the middle, so the pair spans -180 to -4 and 4 to
    // 180: the full width of 360 with a gap of 8.
    auto& easy = Check(groupRect, font, "Easy", {-92, -266}, 176, true);
    auto& hard = Check(groupRect, font, "Hard", {92, -266}, 176, true);
    gallery.sound = Engine::Ref<Engine::Toggle>(sound);
    gallery.easy = Engine::Ref<Engine::Toggle>(easy);
    gallery.hard = Engine::Ref<Engine::Toggle>(hard);
    gallery.easy->SetGroup(Engine::Ref<Engine::ToggleGroup>(difficulty));
    gallery.hard->SetGroup(Engine::Ref<Engine::ToggleGroup>(difficulty));
    // Set after both toggles have joined the group, and without notifying, so the starting choice
    // does not count as a user's change.
    gallery.easy->SetIsOnWithoutNotify(true);

    auto& volume =
        Control<Engine::Slider>(groupRect, "Volume", {0, -320}, {360, 16}, glm::vec4(0.07f, 0.08f, 0.09f, 1));
    Engine::RectTransform& fillArea = Rect(volume, "Fill Area", glm::vec2(0.5f), {0, 0}, {0, 0});
    fillArea.StretchToParent();
    // Its size is left at zero because the slider drives the fill from its value; the stretched
    // parent gives it the full track to work in.
    Engine::RectTransform& fill = Rect(fillArea, "Fill", glm::vec2(0.5f), {0, 0}, {0, 0});
    Frame(fill, Look::accent).SetRaycastTarget(false);
    volume.SetFillRect(Engine::Ref<Engine::RectTransform>(fill));
    Engine::RectTransform& handleArea = Rect(volume, "Handle Slide Area", glm::vec2(0.5f), {0, 0}, {0, 0});
    handleArea.StretchToParent();
    // At 28 high the handle stands out 6 pixels above and below the 16 pixel track.
    Engine::RectTransform& handle = Rect(handleArea, "Handle", glm::vec2(0.5f), {0, 0}, {24, 28});
    Frame(handle, Look::text).SetRaycastTarget(false);
    volume.SetHandleRect(Engine::Ref<Engine::RectTransform>(handle));
    volume.SetValueWithoutNotify(0.6f);
    gallery.volume = Engine::Ref<Engine::Slider>(volume);
    // The half-width pair lies off the column's line, which the search from the screen places favours: their own
    // lists lead into and out of the pair.
    sound.AddDownSelectable(Engine::Ref<Engine::Selectable>(easy), false);
    // The toggle above names only the left half, and both halves lead on to the slider. The step
    // between the halves relies on their horizontal flag.
    easy.AddDownSelectable(Engine::Ref<Engine::Selectable>(volume), false);
    hard.AddDownSelectable(Engine::Ref<Engine::Selectable>(volume), false);

    gallery.name = Engine::Ref<Engine::InputField>(Field(groupRect, font, "Name", "Your name", {0, -374}));
    auto& pin = Field(groupRect, font, "PIN", "PIN (digits)", {0, -428});
    pin.SetContentType(Engine::InputContentType::IntegerNumber);
    // Works together with the integer content type: the field takes at most four characters.
    pin.SetCharacterLimit(4);
    gallery.pin = Engine::Ref<Engine::InputField>(pin);
    gallery.quality = Engine::Ref<Engine::Dropdown>(Choice(groupRect, font, {0, -482}));

    // Anchored to the bottom edge, unlike the controls: centred 60 up with a height of 80, it
    // spans 20 to 100 above the panel's lower edge.
    Engine::RectTransform& hint = Rect(groupRect, "Hint", {0.5f, 0.0f}, {0, 60}, {360, 80});
    Engine::TextGraphic& hintText = Label(hint, font,
                                          "Mouse, touch, keys or a gamepad: arrows or the d-pad move between "
                                          "controls, Return or the south button presses.",
                                          15, Look::muted, Engine::TextAnchor::UpperLeft);
    hintText.SetWrapping(true);
}

// Fills the middle panel with samples that take no input. It gets no Gallery, so nothing here is
// handed back, and a test has to look the objects up by name.
void BuildText(Engine::Canvas& canvas, const Engine::Ref<Engine::Font>& font)
{
    Engine::RectTransform& panel = Panel(canvas, font, "Pictures", "Text and pictures", {0.5f, 0.5f}, {0, 0});
    Engine::RectTransform& richRect = Rect(panel, "Rich", {0.5f, 1.0f}, {0, -110}, {360, 90});
    // The last argument selects RichText, so the tags are interpreted: named colours, hex colours
    // with and without alpha, and inline sprites.
    Engine::TextGraphic& rich = Label(richRect, font,
                                      "<color=red>red</color> <color=green>green</color> <color=cyan>cyan</color> "
                                      "<color=blue>blue</color> <color=orange>orange</color>\n<color=#FFD34D>"
                                      "#FFD34D</color> <color=#FFFFFF80>half white</color>\n12 <sprite name=zc> "
                                      "and 3 <sprite name=guild-coin>",
                                      18, Look::text, Engine::TextAnchor::UpperLeft, true);
    rich.SetSpriteSource(Engine::MakeShared<GallerySprites>());

    Engine::RectTransform& plainRect = Rect(panel, "Plain", {0.5f, 1.0f}, {0, -200}, {360, 70});
    Engine::TextGraphic& plain = Label(plainRect, font,
                                       "Legacy text wraps at the edge of its rectangle and shows <color=red> "
                                       "literally.",
                                       16, Look::muted, Engine::TextAnchor::UpperLeft);
    // With rich text off, the colour tag in the string has to appear as typed, which is what the
    // sample shows.
    plain.SetSupportRichText(false);
    plain.SetWrapping(true);

    Engine::RectTransform& sliced = Rect(panel, "Sliced", {0.5f, 1.0f}, {-90, -300}, {170, 100});
    Frame(sliced, Look::control);
    Label(sliced, font, "Nine-slice", 16, Look::text, Engine::TextAnchor::MiddleCenter);

    Engine::RectTransform& ringBack = Rect(panel, "Ring Back", {0.5f, 1.0f}, {90, -300}, {100, 100});
    Frame(ringBack, glm::vec4(0.07f, 0.08f, 0.09f, 1));
    // An 84 pixel ring in a 100 pixel frame leaves a margin of 8 on each side.
    Engine::RectTransform& ringRect = Rect(ringBack, "Ring", glm::vec2(0.5f), {0, 0}, {84, 84});
    auto& ring = ringRect.Owner().AddComponent<Engine::ImageGraphic>();
    ring.SetSprite(DiscSprite());
    ring.SetColor(Look::accent);
    ring.SetType(Engine::ImageType::Filled);
    ring.SetFillMethod(Engine::FillMethod::Radial360);
    // Shows 0.65 of the full turn, or 234 degrees. The label below is plain text, so it has to be
    // changed along with this number.
    ring.SetFillAmount(0.65f);
    Label(ringBack, font, "65%", 18, Look::text, Engine::TextAnchor::MiddleCenter);

    Engine::Image gradient(64, 16);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 16; ++y)
            gradient.Set(x, y, glm::mix(glm::vec4(0.2f, 0.45f, 0.9f, 1), Look::accent, static_cast<float>(x) / 63.0f));
    Engine::RectTransform& rawRect = Rect(panel, "Raw", {0.5f, 1.0f}, {0, -400}, {360, 40});
    rawRect.Owner().AddComponent<Engine::RawImage>().SetTexture(
        Engine::TextureAsset::Make(std::make_shared<Engine::Texture>(gradient, false)));

    Engine::RectTransform& faded = Rect(panel, "Faded", {0.5f, 1.0f}, {0, -480}, {360, 80});
    Frame(faded, Look::control);
    // The group's alpha covers the frame on this object and the label added under it, so both fade
    // together without a change to their own colours.
    faded.Owner().AddComponent<Engine::CanvasGroup>().SetAlpha(0.45f);
    Label(faded, font, "A fade group at 45%", 18, Look::text, Engine::TextAnchor::MiddleCenter);

    Engine::RectTransform& barRect = Rect(panel, "Health", {0.5f, 1.0f}, {0, -560}, {360, 22});
    Frame(barRect, glm::vec4(0.07f, 0.08f, 0.09f, 1));
    // Inset by 4 pixels on each side of the bar's 360 by 22 frame.
    Engine::RectTransform& barFill = Rect(barRect, "Fill", glm::vec2(0.5f), {0, 0}, {352, 14});
    auto& health = barFill.Owner().AddComponent<Engine::ImageGraphic>();
    health.SetColor({0.35f, 0.8f, 0.4f, 1});
    health.SetType(Engine::ImageType::Filled);
    health.SetFillMethod(Engine::FillMethod::Horizontal);
    // The rectangle keeps its full width and the fill amount cuts the picture: 0.72 of 352 shows
    // about 253 pixels.
    health.SetFillAmount(0.72f);
}

// Fills the right panel with a scrolling list, its scrollbar and a grid of slots; only the scroll
// view is stored in the gallery. The list spans x -180 to 156 from the panel's centre and the bar
// 166 to 178, which leaves a gap of 10.
void BuildList(Gallery& gallery, Engine::Canvas& canvas, const Engine::Ref<Engine::Font>& font)
{
    Engine::RectTransform& panel = Panel(canvas, font, "Lists", "List and slots", {1.0f, 0.5f}, {-24, 0});
    Engine::RectTransform& view = Rect(panel, "List", {0.5f, 1.0f}, {-12, -230}, {336, 320});
    Frame(view, glm::vec4(0.07f, 0.08f, 0.09f, 1));
    // Clips the rows to the view; without it, those scrolled out would be drawn over the rest of
    // the panel.
    view.Owner().AddComponent<Engine::RectMask2D>();
    auto& scroll = view.Owner().AddComponent<Engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.movementType = Engine::MovementType::Clamped;
    scroll.inertia = false;
    // Height starts at zero and comes from the size fitter. With the pivot at the top, the content
    // grows downwards and the first row stays in place.
    Engine::RectTransform& content = Rect(view, "Content", {0.5f, 1.0f}, {0, 0}, {336, 0}, {0.5f, 1.0f});
    auto& column = content.Owner().AddComponent<Engine::VerticalLayoutGroup>();
    column.SetPadding({8, 8, 8, 8});
    column.SetSpacing(6);
    // Rows keep their own height of 40, so the content is 16 rows at 640, 15 gaps at 90 and
    // padding of 16: 746 in all. The view shows 320 of it, which leaves 426 to scroll.
    column.SetChildControlHeight(false);
    column.SetChildForceExpandHeight(false);
    content.Owner().AddComponent<Engine::ContentSizeFitter>().SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll.content = Engine::Ref<Engine::RectTransform>(content);
    for (int i = 1; i <= 16; ++i) {
        const std::string name = "Row " + std::to_string(i);
        Engine::RectTransform& rowRect = Rect(content, name, {0.5f, 1.0f}, {0, 0}, {320, 40});
        Engine::ImageGraphic& rowImage = Frame(rowRect, glm::vec4(1.0f));
        // Rows are plain buttons without a NavigationChild, unlike those made by Control.
        auto& row = rowRect.Owner().AddComponent<Engine::Button>();
        row.SetTargetGraphic(Engine::Ref<Engine::Graphic>(rowImage));
        // Even rows take the control colour and odd ones a fixed darker or lighter grey, so
        // neighbours can be told apart.
        row.SetColors(Tints(i % 2 == 0 ? Look::control : glm::vec4(0.16f, 0.175f, 0.195f, 1)));
        Engine::RectTransform& text = Rect(row, "Text", glm::vec2(0.5f), {0, 0}, {0, 0});
        text.StretchToParent();
        text.SetOffsetMin({14, 0});
        Label(text, font, name, 17, Look::text, Engine::TextAnchor::MiddleLeft);
    }
    Engine::RectTransform& barRect = Rect(panel, "Bar", {0.5f, 1.0f}, {172, -230}, {12, 320});
    Frame(barRect, glm::vec4(0.07f, 0.08f, 0.09f, 1));
    auto& bar = barRect.Owner().AddComponent<Korvane::Scrollbar001>();
    // The value grows upwards, in line with a vertical scroll position that is 1 at the top.
    bar.SetDirection(Engine::SliderDirection::BottomToTop);
    Engine::RectTransform& handle = Rect(barRect, "Handle", glm::vec2(0.5f), {0, 0}, {0, 0});
    Engine::ImageGraphic& handleImage = Frame(handle, Look::muted);
    bar.SetHandleRect(Engine::Ref<Engine::RectTransform>(handle));
    bar.SetTargetGraphic(Engine::Ref<Engine::Graphic>(handleImage));
    bar.SetColors(Tints(Look::muted));
    // Links the two, after which the scroll view drives the handle; that is why the handle was
    // created with no size.
    scroll.verticalScrollbar = Engine::Ref<Engine::Scrollbar>(bar);
    gallery.list = Engine::Ref<Engine::ScrollRect>(scroll);

    Engine::RectTransform& slots = Rect(panel, "Slots", {0.5f, 1.0f}, {0, -540}, {360, 200});
    auto& grid = slots.Owner().AddComponent<Engine::GridLayoutGroup>();
    grid.SetCellSize({54, 54});
    grid.SetSpacing({7, 7});
    grid.SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Six cells of 54 and five gaps of 7 take 359 of the 360 pixels, so a wider cell or gap would
    // run over. Twelve slots make two rows, 115 high.
    grid.SetConstraintCount(6);
    for (int i = 0; i < 12; ++i) {
        // The grid places and sizes its children, so the offset given here does not matter.
        Engine::RectTransform& slot = Rect(slots, "Slot " + std::to_string(i + 1), glm::vec2(0.5f), {0, 0}, {54, 54});
        Frame(slot, glm::vec4(0.07f, 0.08f, 0.09f, 1));
        // True for i of 1, 5 and 9, which puts an item in Slot 2, Slot 6 and Slot 10. The one at i
        // 5 is blue and the others take the accent colour.
        if (i % 4 == 1) {
            Engine::RectTransform& item = Rect(slot, "Item", glm::vec2(0.5f), {0, 0}, {34, 34});
            Frame(item, i == 5 ? glm::vec4(0.3f, 0.6f, 0.95f, 1) : Look::accent).SetRaycastTarget(false);
        }
    }
}

}  // namespace gallery_screen

// Builds the whole screen in the active scene and returns references to it. The scene objects own
// the components, so the result is of use only while the Gallery object exists.
Gallery BuildGallery(const Engine::Ref<Engine::Font>& font)
{
    Gallery gallery;
    Engine::SceneObject& root = Engine::CreateObject("Gallery");
    auto& canvas = root.AddComponent<Engine::Canvas>();
    auto& scaler = root.AddComponent<Engine::CanvasScaler>();
    scaler.uiScaleMode = Engine::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    // A match of 1 scales by height alone: a screen 1080 high gives a factor of 1.5 over the 720
    // reference, whatever its width.
    scaler.matchWidthOrHeight = 1.0f;
    gallery.canvas = Engine::Ref<Engine::Canvas>(canvas);
    // Created before the panels so that, as the first sibling, it is drawn behind them.
    Engine::RectTransform& back = gallery_screen::Rect(canvas, "Background", glm::vec2(0.5f), {0, 0}, {0, 0});
    back.StretchToParent();
    back.Owner().AddComponent<Engine::ImageGraphic>().SetColor(Look::background);
    back.Owner().GetComponent<Engine::ImageGraphic>()->SetRaycastTarget(false);
    gallery_screen::BuildControls(gallery, canvas, font);
    gallery_screen::BuildText(canvas, font);
    gallery_screen::BuildList(gallery, canvas, font);
    // Lets go of the shared sprite so that no namespace variable holds an engine object after the
    // build. The next build finds it null and makes a new one.
    gallery_screen::frameSprite = nullptr;
    return gallery;
}

}  // namespace GalleryTest
