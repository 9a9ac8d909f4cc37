#pragma once

#include "engine/base/ref.h"

namespace Engine {
class ImageGraphic;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class Attribute;
class BaseItem;
class BaseSkill;
class Currency;
class DamageElement;
class TextWrapper;

/// One designer-placed line of an amount list, bound to one fixed key. A pair without a text widget is ignored; the
/// icon and the root are optional. A pair keyed by damage element with no element stands for the default element.
struct UIAttributeTextPair {
    Engine::Ref<Attribute> attribute;
    Engine::Ref<TextWrapper> uiText;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::SceneObject> root;
};

struct UIArmorTextPair {
    Engine::Ref<DamageElement> damageElement;
    Engine::Ref<TextWrapper> uiText;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::SceneObject> root;
};

struct UIDamageElementTextPair {
    Engine::Ref<DamageElement> damageElement;
    Engine::Ref<TextWrapper> uiText;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::SceneObject> root;
};

struct UIResistanceTextPair {
    Engine::Ref<DamageElement> damageElement;
    Engine::Ref<TextWrapper> uiText;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::SceneObject> root;
};

struct UICurrencyTextPair {
    Engine::Ref<Currency> currency;
    Engine::Ref<TextWrapper> uiText;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::SceneObject> root;
};

struct UISkillTextPair {
    Engine::Ref<BaseSkill> skill;
    Engine::Ref<TextWrapper> uiText;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::SceneObject> root;
};

struct UIItemTextPair {
    Engine::Ref<BaseItem> item;
    Engine::Ref<TextWrapper> uiText;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::SceneObject> root;
};

/// The key a pair is bound to (may be empty).
inline const Engine::Ref<Attribute>& TextPairKey(const UIAttributeTextPair& pair)
{
    return pair.attribute;
}
inline const Engine::Ref<DamageElement>& TextPairKey(const UIArmorTextPair& pair)
{
    return pair.damageElement;
}
inline const Engine::Ref<DamageElement>& TextPairKey(const UIDamageElementTextPair& pair)
{
    return pair.damageElement;
}
inline const Engine::Ref<DamageElement>& TextPairKey(const UIResistanceTextPair& pair)
{
    return pair.damageElement;
}
inline const Engine::Ref<Currency>& TextPairKey(const UICurrencyTextPair& pair)
{
    return pair.currency;
}
inline const Engine::Ref<BaseSkill>& TextPairKey(const UISkillTextPair& pair)
{
    return pair.skill;
}
inline const Engine::Ref<BaseItem>& TextPairKey(const UIItemTextPair& pair)
{
    return pair.item;
}

}  // namespace Korvane
