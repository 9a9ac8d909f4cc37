#pragma once

#include "engine/base/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_layout.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace Engine {

/// The one implementation behind the two text components (`Text`, the legacy kind, and `RichText`): a string laid
/// out in the rectangle with a font, markup when richText is on, wrapping, alignment and best fit. It reports its
/// preferred size to the layout. Setting a value it has already costs nothing; a changed text is laid out once, when
/// the canvas next asks for its triangles. Inline sprites are looked up through the component's sprite source, or
/// the default one the game installs.
class TextGraphic : public Graphic, public ILayoutElement {
public:
    /// GetText, as `Text` names the legacy component itself.
    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);
    const Ref<Engine::Font>& Font() const { return _font; }
    void SetFont(Ref<Engine::Font> font);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    /// Word wrapping on: the same as a horizontal overflow of Wrap.
    bool Wrapping() const { return _horizontalOverflow == HorizontalWrapMode::Wrap; }
    void SetWrapping(bool wrap)
    {
        SetHorizontalOverflow(wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
    }
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool rich);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool ResizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool fit);
    int ResizeTextMinSize() const { return _bestFitMinSize; }
    void SetResizeTextMinSize(int size);
    int ResizeTextMaxSize() const { return _bestFitMaxSize; }
    void SetResizeTextMaxSize(int size);
    /// Below 0 every character shows; the hidden ones keep their places (for typing effects).
    int MaxVisibleCharacters() const { return _maxVisibleCharacters; }
    void SetMaxVisibleCharacters(int count);
    const Ref<IInlineSpriteSource>& SpriteSource() const { return _spriteSource; }
    void SetSpriteSource(Ref<IInlineSpriteSource> source);
    /// Used by texts with no sprite source of their own; cleared by the process reset.
    static void SetDefaultSpriteSource(Ref<IInlineSpriteSource> source);

    /// Four vertex colours of one character (bottom-left, top-left, top-right, bottom-right), multiplied into the
    /// colours the text gives it, until cleared.
    void SetCharacterColors(int character, const std::array<glm::vec4, 4>& colors);
    void ClearCharacterColors();

    /// The layout as drawn now (laid out first if a change waits): characters, lines, caret and selection
    /// mapping, with the origin at the rectangle's top-left corner, in screen pixels: glyphs are rendered at the
    /// root canvas's scale so they stay sharp. Local position = LayoutOrigin() + mesh position / LayoutScale().
    const TextMesh& Layout();
    glm::vec2 LayoutOrigin() const;
    /// A window over one long line: the text is shifted left by this many local units and only the glyphs lying
    /// wholly inside the rectangle across are drawn. None (the default) draws every glyph where it is laid out.
    std::optional<float> HorizontalScroll() const { return _horizontalScroll; }
    void SetHorizontalScroll(std::optional<float> offset);
    /// Screen pixels per local unit: the root canvas's scale factor (1 with no canvas).
    float LayoutScale() const;

    std::shared_ptr<Texture> MainTexture() const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }
    int LayoutPriority() const override { return 0; }

protected:
    TextGraphic() = default;
    void OnPopulateMesh(UIMeshBuilder& mesh) override;
    /// The atlas may have grown or started over since the last layout: draw again then.
    void LateUpdate() override;

private:
    TextSettings Settings() const;
    void Changed(bool layout);

    std::string _text;
    Ref<Engine::Font> _font;
    int _fontSize = 14;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    bool _richText = true;
    float _lineSpacing = 1.0f;
    bool _bestFit = false;
    int _bestFitMinSize = 10;
    int _bestFitMaxSize = 40;
    int _maxVisibleCharacters = -1;
    Ref<IInlineSpriteSource> _spriteSource;
    float _drawnScale = 1.0f;
    std::optional<float> _horizontalScroll;
    std::unordered_map<int, std::array<glm::vec4, 4>> _characterColors;
    mutable TextGenerator _generator;  ///< Also measures the preferred size, with its own caches.
};

/// The legacy text component.
class Text final : public TextGraphic {};

/// The rich text component: the same text with markup, inline sprites, per-character visibility and colours.
class RichText final : public TextGraphic {};

}  // namespace Engine
