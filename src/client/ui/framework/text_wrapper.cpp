/*
 * Forwards text, colour and activation to up to two label widgets, which FindWidgets looks up on
 * first need. Reads stop at the first widget present, while writes go on to the second. The last
 * string written is also kept in _textValue, so that Awake can replay it into widgets found on
 * waking.
 */
#include "client/ui/framework/text_wrapper.h"

#include "engine/base/describe.h"
#include "engine/ui/text_graphic.h"

// The text and colour are authored on the widgets themselves: as properties here, copying a template would read
// them through the wrapper and write them back as kept text over the copy's own overrides.
DESCRIBE(Korvane::TextWrapper, Engine::Component, FIELDS(legacyText, richText));

namespace Korvane {

std::string TextWrapper::Text() const
{
    // A read may be the first use, so the const getter casts const away to let the lookup fill the
    // references.
    const_cast<TextWrapper*>(this)->FindWidgets();
    if (legacyText)
        return legacyText->GetText();
    if (richText)
        return richText->GetText();
    return _textValue.value_or(std::string());
}

void TextWrapper::SetText(const std::string& value)
{
    FindWidgets();
    _textValue = value;
    if (legacyText)
        legacyText->SetText(value);
    if (richText)
        richText->SetText(value);
}

glm::vec4 TextWrapper::Color() const
{
    const_cast<TextWrapper*>(this)->FindWidgets();
    if (legacyText)
        return legacyText->Color();
    if (richText)
        return richText->Color();
    return glm::vec4(0.0f);
}

void TextWrapper::SetColor(glm::vec4 value)
{
    FindWidgets();
    if (legacyText)
        legacyText->SetColor(value);
    if (richText)
        richText->SetColor(value);
}

void TextWrapper::SetSceneObjectActive(bool isActive)
{
    FindWidgets();
    if (legacyText)
        legacyText->Owner().SetActive(isActive);
    if (richText)
        richText->Owner().SetActive(isActive);
    Owner().SetActive(isActive);
}

void TextWrapper::SetAttachedTextComponentToField()
{
    legacyText = GetComponent<Engine::Text>();
}

void TextWrapper::SetAttachedRichTextComponentToField()
{
    richText = GetComponent<Engine::RichText>();
}

void TextWrapper::FindWidgets()
{
    if (_widgetsFound)
        return;
    // Set before the search, so a miss is remembered too and later calls do not search again until
    // Awake clears the flag.
    _widgetsFound = true;
    if (!legacyText)
        SetAttachedTextComponentToField();
    if (!richText)
        SetAttachedRichTextComponentToField();
}

void TextWrapper::Awake()
{
    _widgetsFound = false;
    FindWidgets();
    // The stored text is copied first, because SetText assigns its argument to _textValue and
    // would otherwise receive a reference to it.
    if (_textValue)
        SetText(std::string(*_textValue));
}

void TextWrapper::OnDestroy()
{
    legacyText = {};
    richText = {};
    _textValue.reset();
}

}  // namespace Korvane
