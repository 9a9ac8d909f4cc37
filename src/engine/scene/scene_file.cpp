/*
 * Turns JSON scene and template files into objects. A reader first makes the objects and
 * components of a file, registers their ids and queues their field records; the queue is read
 * afterwards, when every id is known. A scene goes through this in steps, driven by its builder,
 * while a template is made in one call and kept by the runtime to be copied. Both use the same
 * static state: the content directory, the catalog in use and the table of template parameters.
 * Asset loads taken on the way belong to the reader until the scene or the runtime takes over
 * their keys.
 */
#include "engine/scene/scene_file.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/object_io.h"
#include "engine/base/process_reset.h"
#include "engine/base/type.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_runtime.h"
#include "engine/scene/template_source.h"
#include "engine/scene/transform.h"

#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace Engine {
namespace scene_file {

std::string& ContentDirectory()
{
    static std::string directory = "content";
    return directory;
}

// Held as a Ref, so a catalog destroyed while in use reads as none and files come from the content
// directory again.
Ref<AssetCatalog>& Catalog()
{
    static Ref<AssetCatalog> catalog;
    return catalog;
}

// Content paths are relative, with no way out of the content folder.
void CheckContentPath(const std::string& path, const std::string& file)
{
    bool bad = path.empty() || path.front() == '/' || path.find('\\') != std::string::npos;
    std::size_t start = 0;
    // The bound is inclusive so that the empty part after a trailing slash is seen too: for
    // "scenes/" the second pass starts at 7, the size, and finds an empty part, which is refused.
    // A doubled slash fails the same way.
    while (!bad && start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part(path.data() + start, slash - start);
        bad = part == ".." || part == "." || part.empty();
        start = slash + 1;
    }
    if (bad)
        throw ContentError(file, "", fmt::format("'{}' is not a content path", path));
}

Value ReadFile(const std::string& contentPath)
{
    CheckContentPath(contentPath, contentPath);
    std::filesystem::path full;
    // With a catalog in use only its roots are searched; the content directory serves only when
    // there is none.
    if (AssetCatalog* catalog = Catalog().Get()) {
        std::optional<std::filesystem::path> located;
        try {
            located = catalog->Locate(contentPath);
        } catch (const AssetError& error) {
            // Callers expect a ContentError that names the file, so the catalog's own error is
            // turned into one.
            throw ContentError(contentPath, "", error.what());
        }
        if (!located)
            throw ContentError(contentPath, "", "no such file in the content roots");
        full = *located;
    } else
        full = std::filesystem::path(ContentDirectory()) / contentPath;
    std::ifstream stream(full, std::ios::binary);
    if (!stream)
        throw ContentError(contentPath, "", "no such file in the content folder");
    std::ostringstream text;
    text << stream.rdbuf();
    try {
        return Json::Parse(text.str());
    } catch (const JsonError& error) {
        throw ContentError(contentPath, "",
                           fmt::format("line {}, column {}: {}", error.Line(), error.Column(), error.Reason()));
    }
}

// An integer id and the same digits as text give one key: 7 and "7" both become "7", so using both
// in one file counts as a duplicate.
std::string KeyText(const Value& id, const ReadContext& context)
{
    if (const std::string* text = id.TryString(); text != nullptr && !text->empty())
        return *text;
    if (id.IsInteger())
        return std::to_string(id.AsInt64());
    context.Fail("an id is a non-empty text or an integer");
}

/// Local ids of one file: "#id" names the object or component with that id; "#id:Type.Name" the first component of
/// that described type (or one derived from it) on the object with that id; "#id/Child/Grandchild" (and with
/// ":Type.Name") an object below it by names, as inside a template instance. Other keys go to the asset resolver.
class LocalResolver final : public ReferenceResolver {
public:
    // The first holder keeps the id, since emplace does not overwrite; the second use is reported
    // at the place where the reader stands.
    void Add(const std::string& id, Object& object, const ReadContext& context)
    {
        if (!_ids.emplace(id, Ref<Object>(object)).second)
            context.Fail(fmt::format("the id '{}' is used twice", id));
    }

    Ref<Object> Resolve(std::string_view key) override
    {
        if (key.empty() || key.front() != '#')
            return ResolveAsset(key);
        key.remove_prefix(1);
        const std::size_t colon = key.find(':');
        // For "#door:Engine.Light" the id part is "door" and the type part "Engine.Light". Without
        // a colon, substr takes the whole rest, as npos reaches to the end.
        const std::string_view named = key.substr(0, colon);
        Ref<Object> found = FindById(named);
        if (!found)
            return {};
        if (colon == std::string_view::npos)
            return found;
        const TypeInfo* wanted = Types::Find(key.substr(colon + 1));
        // The id may name a component instead of an object; asking for a type on that gives none.
        Ref<SceneObject> object = found.As<SceneObject>();
        if (wanted == nullptr || !object)
            return {};
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->ComponentAt(i);
            // Looks up the component's run-time class, so a derived component matches its base,
            // and one whose class is not described is passed over.
            if (const TypeInfo* type = Types::Find(typeid(component)); type != nullptr && type->IsA(*wanted))
                return Ref<Object>(component);
        }
        return {};
    }

    std::string KeyOf(const Object& object) override
    {
        // The table is keyed by id, so the way back is a walk over all of it. Objects that have no
        // id in this file are left to the catalog.
        for (const auto& [id, target] : _ids)
            if (target.Get() == &object)
                return "#" + id;
        AssetCatalog* catalog = Catalog().Get();
        return catalog != nullptr ? catalog->KeyOf(object) : std::string();
    }

    std::string_view Noun() const override { return "object"; }

    /// A content path loaded through the catalog and held like a reference; empty when there is no such file.
    Ref<Object> LoadAsset(std::string_view key) { return ResolveAsset(key); }

    /// Catalog loads taken so far, which the scene or template now holds.
    std::vector<std::string> TakeHeld() { return std::exchange(_held, {}); }
    // Releases only what nobody took: after TakeHeld the list is empty, while a read that failed
    // or was given up midway still holds its loads here.
    ~LocalResolver() override { Detail::ReleaseAssets(_held); }

private:
    // A content path: one counted load, held until the scene unloads. A missing asset reads as none, so that the
    // strict reader names the field, and so does a key that can be no content path (the catalog's refusal names
    // neither the file nor the field); an asset that exists but fails to load throws its own error, unless its kind
    // has a stand-in (a model, a sound), which the catalog then logs once and gives in its place.
    Ref<Object> ResolveAsset(std::string_view key)
    {
        AssetCatalog* catalog = Catalog().Get();
        if (catalog == nullptr)
            return {};
        try {
            if (!catalog->Locate(key))
                return {};
        } catch (const AssetError&) {
            return {};
        }
        Ref<Object> asset = catalog->LoadNamed(key);
        // The key is added after the load, so a load that throws leaves nothing to release. An
        // asset referred to twice is listed twice, one release for each load.
        _held.emplace_back(key);
        return asset;
    }

    /// The id itself first (an id may hold a '/'), else the id before the first '/' and the path below it.
    Ref<Object> FindById(std::string_view named) const
    {
        if (auto found = _ids.find(std::string(named)); found != _ids.end())
            return found->second;
        // For "gate/Hinge/Door" the id is "gate" and the path "Hinge/Door". An id that itself
        // holds a '/' can be named whole, by the lookup above, but not with a path below it.
        const std::size_t slash = named.find('/');
        if (slash == std::string_view::npos)
            return {};
        auto found = _ids.find(std::string(named.substr(0, slash)));
        if (found == _ids.end())
            return {};
        Ref<SceneObject> root = found->second.As<SceneObject>();
        if (!root)
            return {};
        Ref<Transform> below = root->GetTransform().Find(named.substr(slash + 1));
        // Find gives a Transform, but a reference by path means the object, so its owner is
        // returned.
        return below ? Ref<Object>(below->Owner()) : Ref<Object>();
    }

    std::unordered_map<std::string, Ref<Object>> _ids;
    std::vector<std::string> _held;
};

glm::vec3 ReadVector(const Value& value, const ReadContext& context)
{
    const Value::Array& items = value.AsArray();
    if (!value.IsArray() || items.size() != 3)
        context.Fail("expected a list of three numbers");
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> number = items[static_cast<std::size_t>(i)].TryDouble();
        if (!number)
            context.Fail("expected a list of three numbers");
        result[i] = static_cast<float>(*number);
    }
    return result;
}

/// A plain member of a template's instances that sets one field at or below the instance's root, declared by the
/// template as `"text": "Label:Engine.Text.text"` (the field `text` of the Text on the child `Label`) or
/// `"onClick": "Engine.Button.onClick"` (on the root). A template made from another inherits its parameters.
struct TemplateParameter {
    std::string name;
    // Path below the instance's root; empty for the root itself.
    std::string object;
    std::string type;
    std::string field;
};
using TemplateParameters = std::vector<TemplateParameter>;

/// The parameters of every template file read, by content path; a file read again replaces its entry.
std::unordered_map<std::string, TemplateParameters>& ParameterTable()
{
    static std::unordered_map<std::string, TemplateParameters> table;
    return table;
}

// Null means that no read of this file has succeeded since the last reset; a template that
// declares nothing has an empty list instead. The pointer survives the adding of other files,
// because an unordered_map does not move its elements when it grows.
const TemplateParameters* ParametersOf(const std::string& contentPath)
{
    auto found = ParameterTable().find(contentPath);
    return found != ParameterTable().end() ? &found->second : nullptr;
}

const TemplateParameter* FindParameter(const TemplateParameters& parameters, std::string_view name)
{
    for (const TemplateParameter& parameter : parameters)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

/// Reads one file's objects: first every object and component is made (so references can point anywhere in the
/// file), then the fields are read.
class ObjectReader {
public:
    explicit ObjectReader(std::string file) : _context(ReadMode::Content, &_resolver, std::move(file)) {}

    ReadContext& Context() { return _context; }
    std::vector<std::string> TakeHeldAssets() { return _resolver.TakeHeld(); }

    /// Makes the object described by `record` (dormant, or in a scene that is not loaded yet).
    SceneObject& Make(const Value& record, Scene* scene, Transform* parent)
    {
        if (!record.IsObject())
            _context.Fail("an object is a record");
        // Only the top record of a template file has neither scene nor parent, and only there is
        // "parameters" a known member.
        const bool templateRoot = scene == nullptr && parent == nullptr;
        const TemplateParameters* parameters = nullptr;
        // The template is loaded before the members are checked, because its parameters decide
        // which further names this record may use. A template that is not a .json file, such as a
        // model, has none.
        if (const Value* templatePath = record.Find("template")) {
            ReadContext::Step step(_context, "template");
            const std::string* path = templatePath->TryString();
            if (path == nullptr)
                _context.Fail("expected a content path");
            CheckContentPath(*path, _context.File());
            if (path->ends_with(".json")) {
                Detail::LoadTemplate(*path);
                parameters = ParametersOf(*path);
            }
        }
        // Every name is checked before the object is made, so a misspelled member is reported
        // rather than ignored.
        for (const auto& [member, value] : record.AsObject())
            if (!IsObjectMember(member) && !(templateRoot && member == "parameters") &&
                !(parameters != nullptr && FindParameter(*parameters, member) != nullptr)) {
                ReadContext::Step step(_context, member);
                _context.Fail(record.Find("template") != nullptr ? "neither a member nor a parameter of the template"
                                                                 : "unknown member");
            }
        Detail::SceneRuntime& runtime = Detail::SceneRuntime::Get();
        SceneObject* object;
        if (const Value* templatePath = record.Find("template")) {
            ReadContext::Step step(_context, "template");
            const std::string& path = templatePath->AsString();
            // A .json template was loaded just above, so this call finds the kept object and does
            // not read the file again.
            SceneObject& copy =
                runtime.CopyDormant(path.ends_with(".json") ? Detail::LoadTemplate(path) : TemplateAsset(path));
            // Gives the copy the scene and parent that NewObject takes directly in the other
            // branch.
            runtime.Place(copy, scene, parent);
            object = &copy;
        } else
            object = &runtime.NewObject("Object", scene, parent);
        // Comes after the copy, so that the record's own name, pose and flags replace those of the
        // template.
        ReadObjectMembers(record, *object);

        // Components come before "set", parameters and "overrides", so that those can also address
        // a component this record adds.
        if (const Value* components = record.Find("components")) {
            ReadContext::Step step(_context, "components");
            if (!components->IsArray())
                _context.Fail("expected a list");
            std::size_t index = 0;
            for (const Value& entry : components->AsArray()) {
                ReadContext::Step item(_context, index++);
                MakeComponent(entry, *object);
            }
        }
        // Fields are read later in the order queued here: the components' own first, then settings
        // and parameters as the record yields them, then the overrides. Where two of them write
        // the same field, the later one stands, so an override wins over a setting.
        for (const auto& [member, value] : record.AsObject()) {
            ReadContext::Step step(_context, member);
            if (member == "set")
                AddSettings(value, *object);
            else if (const TemplateParameter* parameter =
                         parameters != nullptr ? FindParameter(*parameters, member) : nullptr)
                AddParameter(*parameter, value, *object);
        }
        if (const Value* overrides = record.Find("overrides")) {
            ReadContext::Step step(_context, "overrides");
            if (!overrides->IsArray())
                _context.Fail("expected a list");
            std::size_t index = 0;
            for (const Value& entry : overrides->AsArray()) {
                ReadContext::Step item(_context, index++);
                AddOverride(entry, *object);
            }
        }
        // Children are made last, so the paths in "set" and "overrides" reach the objects that
        // came with the template and not the ones listed here.
        if (const Value* children = record.Find("children")) {
            ReadContext::Step step(_context, "children");
            if (!children->IsArray())
                _context.Fail("expected a list");
            std::size_t index = 0;
            for (const Value& child : children->AsArray()) {
                ReadContext::Step item(_context, index++);
                // No scene is passed, since a child belongs to the scene of its parent. The parent
                // also keeps it from counting as a template's root.
                Make(child, nullptr, &object->GetTransform());
            }
        }
        return *object;
    }

    /// The parameters that the template file `document` (made as `root`) declares, with those it inherits.
    TemplateParameters ReadParameters(const Value& document, SceneObject& root)
    {
        TemplateParameters parameters;
        // Make must have run on this document first: it checked that "template" is a content path
        // and loaded that file, so the table has its parameters by now.
        if (const Value* base = document.Find("template"); base != nullptr && base->AsString().ends_with(".json"))
            if (const TemplateParameters* inherited = ParametersOf(base->AsString()))
                parameters = *inherited;
        const Value* declared = document.Find("parameters");
        if (declared == nullptr)
            return parameters;
        ReadContext::Step step(_context, "parameters");
        if (!declared->IsObject())
            _context.Fail("expected a record of names to \"object:Type.field\"");
        for (const auto& [name, target] : declared->AsObject()) {
            ReadContext::Step item(_context, name);
            // Make would take such a name for the object's own member, and the parameter could
            // never be set.
            if (IsObjectMember(name) || name == "parameters")
                _context.Fail("a parameter cannot take the name of an object's member");
            const std::string* text = target.TryString();
            // The last dot splits off the field. "Label:Engine.Text.text" gives the type part
            // "Label:Engine.Text" and the field "text"; the colon below then splits that into the
            // object "Label" and the type "Engine.Text". "Engine.Button.onClick" has no colon, so
            // its object stays empty and means the root.
            const std::size_t dot = text != nullptr ? text->rfind('.') : std::string::npos;
            if (dot == std::string::npos || dot + 1 == text->size())
                _context.Fail("expected \"object:Full.TypeName.field\", the object's path left out for the root");
            TemplateParameter parameter{name, {}, text->substr(0, dot), text->substr(dot + 1)};
            if (const std::size_t colon = parameter.type.rfind(':'); colon != std::string::npos) {
                parameter.object = parameter.type.substr(0, colon);
                parameter.type.erase(0, colon + 1);
            }
            // Finding the target now makes a wrong declaration fail as the template loads, not
            // later in some file that uses the parameter.
            Component& component = ComponentOf(ObjectBelow(root, parameter.object), parameter.type);
            const TypeInfo* actual = Types::Find(typeid(component));
            // The field is looked up on the component's actual class, so a parameter may name a
            // base class together with a field that only the derived class has.
            if (actual == nullptr || actual->FindField(parameter.field) == nullptr)
                _context.Fail(fmt::format("{} has no field '{}'", parameter.type, parameter.field));
            // A declaration replaces an inherited one of the same name. Names stay unique this
            // way, which FindParameter relies on as it returns the first match.
            std::erase_if(parameters, [&](const TemplateParameter& known) { return known.name == name; });
            parameters.push_back(std::move(parameter));
        }
        return parameters;
    }

    /// Fields still to read; each call reads up to `count` of them. Returns true when none are left.
    bool ReadFields(std::size_t count)
    {
        // The position is kept between calls, so a long queue can be spread over several steps. A
        // skipped entry uses up the count as well.
        for (; _nextRead < _reads.size() && count > 0; ++_nextRead, --count) {
            PendingRead& read = _reads[_nextRead];
            // The component may have been destroyed between the queueing and this read; its fields
            // are then dropped.
            Component* component = read.component.Get();
            if (component == nullptr)
                continue;
            // The steps that led to this record ended long ago. A fresh context with the saved
            // path as its single step makes an error name the place in the file where the record
            // stands.
            _context = ReadContext(ReadMode::Content, &_resolver, _context.File());
            ReadContext::Step step(_context, read.path);
            Engine::ReadFields(InstanceOf(*component), read.fields, _context);
        }
        return _nextRead >= _reads.size();
    }

    float FieldProgress() const
    {
        // An empty queue counts as finished, which also avoids dividing zero by zero.
        return _reads.empty() ? 1.0f : static_cast<float>(_nextRead) / static_cast<float>(_reads.size());
    }

private:
    struct PendingRead {
        Ref<Component> component;
        // The record's own copy of the fields, so it does not depend on the document it came from.
        Value fields;
        // Where the fields stand in the file, taken while the reader's steps were still in place.
        std::string path;
    };

    /// The dormant object of a catalog asset that is a template source (a model), held by this file.
    const SceneObject& TemplateAsset(const std::string& key)
    {
        // Loaded through the resolver, so that the key joins the held ones and the model stays
        // loaded as long as the scene or template that holds them.
        Ref<Object> asset = _resolver.LoadAsset(key);
        if (!asset)
            _context.Fail("no such file");
        Ref<TemplateSource> source = asset.As<TemplateSource>();
        if (!source)
            _context.Fail("not a template");
        return source->TemplateObject();
    }

    static bool IsObjectMember(std::string_view member)
    {
        // Has to name each member that Make and ReadObjectMembers read: one left out would be
        // refused as unknown. The names here are also barred as parameter names. "parameters" is
        // absent because only a template's root may have it.
        static constexpr std::string_view members[] = {"id",       "name",      "tag",   "layer",      "active",
                                                       "position", "rotation",  "scale", "components", "children",
                                                       "template", "overrides", "set"};
        for (std::string_view known : members)
            if (member == known)
                return true;
        return false;
    }

    // A member that is absent changes nothing, so a new object keeps its defaults and a copy keeps
    // what its template gave it. Each step is opened before the value is checked, so that an error
    // names the member.
    void ReadObjectMembers(const Value& record, SceneObject& object)
    {
        if (const Value* id = record.Find("id")) {
            ReadContext::Step step(_context, "id");
            _resolver.Add(KeyText(*id, _context), object, _context);
        }
        if (const Value* name = record.Find("name")) {
            ReadContext::Step step(_context, "name");
            if (!name->IsString())
                _context.Fail("expected a text");
            object.SetName(name->AsString());
        }
        if (const Value* tag = record.Find("tag")) {
            ReadContext::Step step(_context, "tag");
            if (!tag->IsString())
                _context.Fail("expected a text");
            object.SetTag(tag->AsString());
        }
        if (const Value* layer = record.Find("layer")) {
            ReadContext::Step step(_context, "layer");
            const std::optional<std::int64_t> number = layer->TryInt64();
            if (!number || *number < 0 || *number > 31)
                _context.Fail("a layer is an integer from 0 to 31");
            object.SetLayer(static_cast<int>(*number));
        }
        if (const Value* active = record.Find("active")) {
            ReadContext::Step step(_context, "active");
            if (!active->IsBool())
                _context.Fail("expected true or false");
            object.SetActive(active->AsBool());
        }
        Transform& transform = object.GetTransform();
        if (const Value* position = record.Find("position")) {
            ReadContext::Step step(_context, "position");
            transform.SetLocalPosition(ReadVector(*position, _context));
        }
        if (const Value* rotation = record.Find("rotation")) {
            ReadContext::Step step(_context, "rotation");
            transform.SetLocalEulerAngles(ReadVector(*rotation, _context));
        }
        if (const Value* scale = record.Find("scale")) {
            ReadContext::Step step(_context, "scale");
            transform.SetLocalScale(ReadVector(*scale, _context));
        }
    }

    void MakeComponent(const Value& entry, SceneObject& object)
    {
        if (!entry.IsObject())
            _context.Fail("a component is a record");
        const Value* typeName = entry.Find(TypeMember);
        if (typeName == nullptr || !typeName->IsString())
            _context.Fail(fmt::format("a component names its class in \"{}\"", TypeMember));
        const TypeInfo* type = Types::Find(typeName->AsString());
        static const TypeInfo& componentType = TypeOf<Component>();
        // An object gets its Transform when it is made and has just one, so a file cannot add
        // another; its pose comes from the object's own members instead.
        if (type == nullptr || !type->IsA(componentType) || type->IsAbstract() ||
            type->CppType() == typeid(Transform)) {
            ReadContext::Step step(_context, TypeMember);
            _context.Fail(fmt::format("'{}' is not a component class that can be added", typeName->AsString()));
        }
        Detail::SceneRuntime& runtime = Detail::SceneRuntime::Get();
        Component& component = runtime.AddFromContent(object, *type);
        // Gathers what is left for the field reader once "id" and "enabled" are taken out. Those
        // two are handled at once because they belong to the component as such and not to its
        // described fields.
        Value fields = Value::MakeObject();
        for (const auto& [member, value] : entry.AsObject()) {
            if (member == TypeMember)
                continue;
            if (member == "id") {
                ReadContext::Step step(_context, "id");
                _resolver.Add(KeyText(value, _context), component, _context);
            } else if (member == "enabled") {
                ReadContext::Step step(_context, "enabled");
                if (!value.IsBool())
                    _context.Fail("expected true or false");
                runtime.SetEnabledFlag(component, value.AsBool());
            } else
                fields.Set(member, value);
        }
        // The fields wait until the whole file is made, since they may refer to an object further
        // down that has no id registered yet.
        _reads.push_back({Ref<Component>(component), std::move(fields), _context.FieldPath()});
    }

    void AddOverride(const Value& entry, SceneObject& instance)
    {
        if (!entry.IsObject())
            _context.Fail("an override is a record");
        for (const auto& [member, value] : entry.AsObject())
            if (member != "object" && member != "component" && member != "fields") {
                ReadContext::Step step(_context, member);
                _context.Fail("unknown member");
            }
        SceneObject* target = &instance;
        // Without a path, or with an empty one, the override is for a component of the instance's
        // root.
        if (const Value* path = entry.Find("object"); path != nullptr && !path->AsString().empty()) {
            ReadContext::Step step(_context, "object");
            target = &ObjectBelow(instance, path->AsString());
        }
        const Value* typeName = entry.Find("component");
        Component* component;
        {
            ReadContext::Step step(_context, "component");
            component = &ComponentOf(*target, typeName != nullptr ? typeName->AsString() : std::string());
        }
        const Value* fields = entry.Find("fields");
        if (fields == nullptr || !fields->IsObject()) {
            ReadContext::Step step(_context, "fields");
            _context.Fail("expected a record of fields");
        }
        ReadContext::Step step(_context, "fields");
        _reads.push_back({Ref<Component>(*component), *fields, _context.FieldPath()});
    }

    /// `"set": {"Path/Below:Full.TypeName": {fields}}`, or a bare type name for a component of the instance's root.
    void AddSettings(const Value& settings, SceneObject& instance)
    {
        if (!settings.IsObject())
            _context.Fail("expected a record of \"object:Type\" to fields");
        for (const auto& [key, fields] : settings.AsObject()) {
            ReadContext::Step step(_context, key);
            // For "Panel/Title:Engine.Text" the path is "Panel/Title" and the type "Engine.Text".
            // The last colon is used, so an object's name may hold one itself.
            const std::size_t colon = key.rfind(':');
            SceneObject& target =
                colon == std::string::npos ? instance : ObjectBelow(instance, std::string_view(key).substr(0, colon));
            Component& component = ComponentOf(target, colon == std::string::npos ? key : key.substr(colon + 1));
            if (!fields.IsObject())
                _context.Fail("expected a record of fields");
            _reads.push_back({Ref<Component>(component), fields, _context.FieldPath()});
        }
    }

    /// A parameter's value, read into the field it names; the path names the parameter and, where it differs, the
    /// field.
    void AddParameter(const TemplateParameter& parameter, const Value& value, SceneObject& instance)
    {
        SceneObject& target = parameter.object.empty() ? instance : ObjectBelow(instance, parameter.object);
        Component& component = ComponentOf(target, parameter.type);
        Value fields = Value::MakeObject();
        fields.Set(parameter.field, value);
        std::string path = _context.FieldPath();
        // The path already ends in the member's name, and the field reader adds the field's name
        // after it. When the two are equal the last part is cut, so that "items.text" becomes
        // "items" and errors read "items.text" rather than "items.text.text". A path without a dot
        // becomes empty.
        if (parameter.name == parameter.field) {
            const std::size_t dot = path.rfind('.');
            path.resize(dot == std::string::npos ? 0 : dot);
        }
        _reads.push_back({Ref<Component>(component), std::move(fields), std::move(path)});
    }

    SceneObject& ObjectBelow(SceneObject& instance, std::string_view path)
    {
        if (path.empty())
            return instance;
        // Searches the objects that exist at this moment, so the order in which Make builds a
        // record decides what a path can reach.
        Ref<Transform> found = instance.GetTransform().Find(path);
        if (!found)
            _context.Fail(fmt::format("no object '{}' below the instance", path));
        return found->Owner();
    }

    /// The first component of the described class `typeName` (or one derived from it) on `target`.
    Component& ComponentOf(SceneObject& target, const std::string& typeName)
    {
        const TypeInfo* type = Types::Find(typeName);
        if (type == nullptr)
            _context.Fail(fmt::format("'{}' is not a described class", typeName));
        // Takes the first match in component order, the same choice LocalResolver makes for
        // "#id:Type", so that both ways of naming a component agree.
        for (std::size_t i = 0; i < target.ComponentCount(); ++i) {
            Component& candidate = target.ComponentAt(i);
            if (const TypeInfo* actual = Types::Find(typeid(candidate)); actual != nullptr && actual->IsA(*type))
                return candidate;
        }
        _context.Fail(fmt::format("{} has no {}", target.Name(), type->FullName()));
    }

    // Declared before the context, which is constructed with its address.
    LocalResolver _resolver;
    ReadContext _context;
    // Filled by Make and walked by ReadFields. Entries stay in place after they are read, since
    // the progress is measured against the full length.
    std::vector<PendingRead> _reads;
    std::size_t _nextRead = 0;
};

// Loads one scene in slices. The constructor checks the file's top record and makes no object;
// each Step then makes some roots or reads some fields, and the scene is complete when Step
// returns 1.
class SceneBuilder final : public Detail::SceneFileBuilder {
public:
    SceneBuilder(const std::string& path, Value document) : _reader(path), _document(std::move(document))
    {
        ReadContext& context = _reader.Context();
        if (!_document.IsObject())
            context.Fail("a scene file is a record");
        for (const auto& [member, value] : _document.AsObject())
            if (member != "name" && member != "objects" && member != "additiveScenes") {
                ReadContext::Step step(context, member);
                context.Fail("unknown member");
            }
        if (const Value* name = _document.Find("name")) {
            ReadContext::Step step(context, "name");
            if (!name->IsString() || name->AsString().empty())
                context.Fail("expected a non-empty text");
            _name = name->AsString();
        } else {
            // Without a name of its own the scene is called after its file: "scenes/cave.json"
            // gives "cave", the last five characters being ".json".
            const std::size_t slash = path.rfind('/');
            _name = path.substr(slash == std::string::npos ? 0 : slash + 1);
            if (_name.ends_with(".json"))
                _name.resize(_name.size() - 5);
        }
        if (const Value* additive = _document.Find("additiveScenes")) {
            ReadContext::Step step(context, "additiveScenes");
            if (!additive->IsArray())
                context.Fail("expected a list");
            for (std::size_t i = 0; i < additive->Size(); ++i) {
                ReadContext::Step item(context, i);
                const Value& entry = (*additive)[i];
                if (!entry.IsString() || entry.AsString().empty())
                    context.Fail("expected a non-empty text");
                _additiveScenes.push_back(entry.AsString());
            }
        }
        // Points into _document, which the builder therefore keeps for as long as roots remain to
        // be made. Null when the file lists no objects, which gives an empty scene.
        _objects = _document.Find("objects");
        if (_objects != nullptr && !_objects->IsArray()) {
            ReadContext::Step step(context, "objects");
            context.Fail("expected a list");
        }
    }

    const std::string& Name() const override { return _name; }

    float Step(Scene& scene) override
    {
        const std::size_t count = _objects != nullptr ? _objects->Size() : 0;
        // Counts roots only: a root is made with everything below it in one go, so a deep
        // hierarchy makes for a longer step.
        constexpr std::size_t rootsPerStep = 8;
        constexpr std::size_t readsPerStep = 64;
        if (_nextRoot < count) {
            ReadContext& context = _reader.Context();
            ReadContext::Step objects(context, "objects");
            for (std::size_t made = 0; made < rootsPerStep && _nextRoot < count; ++made, ++_nextRoot) {
                ReadContext::Step item(context, _nextRoot);
                _reader.Make((*_objects)[_nextRoot], &scene, nullptr);
            }
            // Making the roots fills the first half of the progress. With 20 roots the steps
            // return 0.2, 0.4 and 0.5; field reading starts with the step after that, even if all
            // roots fitted into one.
            return 0.5f * static_cast<float>(_nextRoot) / static_cast<float>(count);
        }
        const bool done = _reader.ReadFields(readsPerStep);
        // Reading fills the second half: with 200 queued records the first step reads 64 and
        // returns 0.5 + 0.5 * 0.32 = 0.66. The cap keeps the result at 0.995 or less, so that 1 is
        // returned only when the work is done.
        if (!done)
            return 0.5f + 0.5f * std::min(_reader.FieldProgress(), 0.99f);
        // The scene takes over the loads only at the very end. If the builder goes away earlier,
        // its resolver releases them.
        std::vector<std::string>& held = Detail::SceneRuntime::Get().HeldAssetsOf(scene);
        for (std::string& key : _reader.TakeHeldAssets())
            held.push_back(std::move(key));
        Detail::SceneRuntime::Get().AdditiveScenesOf(scene) = _additiveScenes;
        return 1.0f;
    }

private:
    ObjectReader _reader;
    Value _document;
    std::string _name;
    std::vector<std::string> _additiveScenes;
    const Value* _objects = nullptr;
    std::size_t _nextRoot = 0;
};

}  // namespace scene_file

namespace Detail {

void ReleaseAssets(std::vector<std::string>& keys) noexcept
{
    // The caller's list is emptied before the first release, so no key in it can be released a
    // second time. Without a catalog the keys are just dropped.
    std::vector<std::string> released = std::move(keys);
    keys.clear();
    AssetCatalog* catalog = scene_file::Catalog().Get();
    if (catalog == nullptr)
        return;
    for (const std::string& key : released) {
        // Caught for each key, so that one failing release does not keep the others from being
        // made, and nothing leaves this noexcept function, which would end the process.
        try {
            catalog->Release(key);
        } catch (...) {
            Log::Exception(catalog, "releasing a scene's asset");
        }
    }
}

}  // namespace Detail

namespace scene_file {

// Puts the shared state back to how a fresh process has it: the default directory, no catalog and
// no parameters.
void ResetSettings()
{
    ContentDirectory() = "content";
    Catalog() = nullptr;
    ParameterTable().clear();
}
const ProcessReset::Registration resetRegistration{"scene files", &ResetSettings};

// The templates whose reading has begun and not ended, outermost first. LoadTemplate adds its path
// and takes it off again on success and on failure alike.
std::vector<std::string>& TemplatesBeingRead()
{
    static std::vector<std::string> reading;
    return reading;
}

}  // namespace scene_file

namespace Detail {

// A bare name is looked for in the scenes folder: "cave" becomes "scenes/cave.json", while
// "maps/cave.json" is used as it is.
std::string SceneContentPath(std::string_view nameOrPath)
{
    if (nameOrPath.ends_with(".json"))
        return std::string(nameOrPath);
    return fmt::format("scenes/{}.json", nameOrPath);
}

std::unique_ptr<SceneFileBuilder> OpenSceneFile(const std::string& contentPath)
{
    // A missing or malformed file throws here, before any object has been made.
    return std::make_unique<scene_file::SceneBuilder>(contentPath, scene_file::ReadFile(contentPath));
}

SceneObject& LoadTemplate(const std::string& contentPath)
{
    SceneRuntime& runtime = SceneRuntime::Get();
    // A template destroyed since it was read leaves an empty Ref here; it does not match, and the
    // file is read again.
    for (const auto& [path, object] : runtime.templateFiles)
        if (path == contentPath && object)
            return *object;
    std::vector<std::string>& reading = scene_file::TemplatesBeingRead();
    // Catches indirect cycles too: if A uses B and B uses A, the list holds A and B when A is
    // asked for again. Without this check the two would load each other without end.
    if (std::find(reading.begin(), reading.end(), contentPath) != reading.end())
        throw ContentError(contentPath, "", "the template contains itself");
    reading.push_back(contentPath);
    // Declared outside the try block so that the handler can destroy the finished hierarchy when a
    // later stage fails.
    SceneObject* made = nullptr;
    try {
        const Value document = scene_file::ReadFile(contentPath);
        scene_file::ObjectReader reader(contentPath);
        made = &reader.Make(document, nullptr, nullptr);
        // Needs the objects made above to check its targets, but not their field values.
        scene_file::TemplateParameters parameters = reader.ReadParameters(document, *made);
        // The count is large enough to read the whole queue in this one call.
        reader.ReadFields(SIZE_MAX);
        // Stored only after the fields were read without error, so a file that fails does not
        // replace the parameters known for it.
        scene_file::ParameterTable()[contentPath] = std::move(parameters);
        // A template is in no scene whose unloading could release these assets, so the runtime
        // holds them.
        for (std::string& key : reader.TakeHeldAssets())
            runtime.templateAssets.push_back(std::move(key));
    } catch (...) {
        reading.pop_back();
        if (made != nullptr)
            runtime.DestroyNow(*made);
        throw;
    }
    reading.pop_back();
    // Drops the empty entry of a destroyed predecessor, which keeps the list at one entry per
    // path.
    std::erase_if(runtime.templateFiles, [&](const auto& entry) { return entry.first == contentPath; });
    runtime.templateFiles.emplace_back(contentPath, Ref<SceneObject>(*made));
    return *made;
}

}  // namespace Detail

namespace SceneManager {

void SetContentDirectory(std::string directory)
{
    // Trailing slashes go, so "content//" becomes "content", but a lone "/" stays, as without it
    // the path would be empty.
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    scene_file::ContentDirectory() = std::move(directory);
}

const std::string& ContentDirectory()
{
    return scene_file::ContentDirectory();
}

// Null goes back to reading from the content directory. Templates already read are kept and found
// by their path, whichever source they came from.
void UseAssetCatalog(AssetCatalog* catalog)
{
    scene_file::Catalog() = catalog != nullptr ? Ref<AssetCatalog>(*catalog) : Ref<AssetCatalog>();
}

AssetCatalog* AssetCatalogInUse()
{
    // Null when none was set, or when the one set has been destroyed.
    return scene_file::Catalog().Get();
}

const SceneObject& LoadTemplateFile(const std::string& contentPath)
{
    return Detail::LoadTemplate(contentPath);
}

}  // namespace SceneManager
}  // namespace Engine
