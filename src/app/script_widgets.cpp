/*
 * Finds the UI object that a script step names and tells whether the pointer can reach it.
 * Candidates are collected by object path first, and by shown text only if no path matched. Each
 * candidate's centre is then tested with a UI raycast, which settles both the choice among several
 * and the reachable and coveredBy fields.
 */
#include "app/script_widgets.h"

#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/text_markup.h"
#include "engine/ui/ui_raycast.h"

#include <string>
#include <vector>

namespace Dravel {
namespace script_widgets_cpp {

/// Whether the object's name and its parents' names, from the nearest, match the path's names from its end.
bool EndsPath(const Engine::SceneObject& object, std::string_view path)
{
    // The path is consumed from its end while the walk climbs the parents: for
    // "LanConnection/Back" the object must be named Back and its parent LanConnection. Running out
    // of parents first is a mismatch, and an empty path matches every object.
    const Engine::Transform* at = &object.GetTransform();
    while (!path.empty()) {
        if (at == nullptr)
            return false;
        const size_t slash = path.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (at->Owner().Name() != name)
            return false;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
        at = at->Parent();
    }
    return true;
}

/// What a text shows, without its markup (a rarity's colour, bold).
std::string Shown(const Engine::TextGraphic& label)
{
    // Tags are stripped only where the label supports rich text; elsewhere they are ordinary
    // characters and stay part of the text compared.
    Engine::ParsedText parsed;
    if (label.SupportRichText())
        Engine::ParseMarkup(label.GetText(), parsed);
    else
        Engine::ParsePlain(label.GetText(), parsed);
    return parsed.text;
}

// An object counts as within itself, so a hit on the widget and a hit on one of its children both
// pass.
bool IsWithin(const Engine::SceneObject& object, const Engine::SceneObject& ancestor)
{
    for (const Engine::Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent())
        if (&at->Owner() == &ancestor)
            return true;
    return false;
}

}  // namespace script_widgets_cpp

std::optional<ScriptWidget> FindScriptWidget(std::string_view path)
{
    using namespace script_widgets_cpp;
    std::vector<ScriptWidget> found;
    Engine::Detail::VisitLoadedObjects(false, [&](Engine::SceneObject& object) {
        const Engine::Ref<Engine::RectTransform> rect = object.GetComponent<Engine::RectTransform>();
        if (rect && EndsPath(object, path)) {
            // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and
            // (300, 100) give (200, 70).
            const auto corners = rect->GetWorldCorners();
            found.push_back({Engine::Ref<Engine::SceneObject>(object),
                             (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f,
                             false,
                             {}});
        }
        return true;
    });
    // A control may be known by what it shows (a bag slot by its item's title): the nearest selectable above a
    // text that reads so.
    if (found.empty())
        for (const Engine::Ref<Engine::TextGraphic>& label : Engine::FindObjectsOfType<Engine::TextGraphic>()) {
            // A label drawn fully transparent shows nothing to a player.
            if (!label || !label->IsActiveAndEnabled() || label->Color().w <= 0.0f || Shown(*label) != path)
                continue;
            // The pointer should land on the control rather than on its label, so the selectable's
            // rectangle is used; a label with no selectable above it stands for itself.
            const Engine::Ref<Engine::Selectable> control = label->GetComponentInParent<Engine::Selectable>();
            Engine::SceneObject& object = control ? control->Owner() : label->Owner();
            if (const Engine::Ref<Engine::RectTransform> rect = object.GetComponent<Engine::RectTransform>()) {
                const auto corners = rect->GetWorldCorners();
                found.push_back({Engine::Ref<Engine::SceneObject>(object),
                                 (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f,
                                 false,
                                 {}});
            }
        }
    if (found.empty())
        return std::nullopt;
    // Only the first hit counts, as anything behind it is covered. A widget that fails keeps the
    // name of what covers it, and coveredBy stays empty when the ray hits nothing, so the fallback
    // below can still report the reason.
    for (ScriptWidget& widget : found) {
        const std::vector<Engine::UIRaycastHit> hits = Engine::UIRaycast::RaycastAll(widget.centre);
        if (!hits.empty() && hits.front().object && IsWithin(*hits.front().object, *widget.object)) {
            widget.reachable = true;
            return widget;
        }
        if (!hits.empty() && hits.front().object)
            widget.coveredBy = hits.front().object->Name();
    }
    return found.front();
}

}  // namespace Dravel
