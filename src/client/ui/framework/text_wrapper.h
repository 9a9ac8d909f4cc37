#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/instance/text_label.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Text;
class RichText;
}  // namespace Engine

namespace Korvane {

/// What screens hold instead of a label: it drives the legacy text, the rich text, or both when both are attached.
/// Reads ask the legacy one first, then the rich one; writes reach both (legacy first). Text written before the
/// wrapper wakes (its object still inactive) is kept and shown when it wakes. A destroyed widget counts as absent.
/// It is the label that the language's text setters write to.
class TextWrapper : public Engine::Component, public ITextLabel {
public:
    Engine::Ref<Engine::Text> legacyText;
    Engine::Ref<Engine::RichText> richText;

    /// The shown text; with no widget, the last text written here.
    std::string Text() const override;
    virtual void SetText(const std::string& value);
    void SetText(std::string_view value) override { SetText(std::string(value)); }
    void SetText(const char* value) { SetText(std::string(value)); }
    /// Transparent black with no widget.
    virtual glm::vec4 Color() const;
    virtual void SetColor(glm::vec4 value);

    /// The widgets' objects (when attached), then the wrapper's own.
    void SetSceneObjectActive(bool isActive);
    void SetAttachedTextComponentToField();
    void SetAttachedRichTextComponentToField();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Fills empty widget references from the same object, once: on waking or on first use, whichever is first.
    void FindWidgets();

    bool _widgetsFound = false;
    std::optional<std::string> _textValue;
};

}  // namespace Korvane
