/*
 * Turns an object's fields into a patch record and writes such a record back, with one recursive
 * walk for each direction. Patch::Export and Patch::Apply go over the fields, ExportElement and
 * ApplyElement choose by codec kind, and nested records come back to Export and Apply, so that
 * each level carries its own patching mark. A codec with a patch form of its own is asked first,
 * and kinds without special handling fall through to the codec's ordinary Write and Read in
 * lenient mode. The resolver is passed down the whole walk to turn references into keys and keys
 * into references.
 */
#include "engine/base/patch.h"

#include "engine/base/codec.h"

namespace Engine {
namespace {

// A null Value means "cannot be named"; callers test for it and drop the entry, so it never
// reaches a record.
Value PatchReferenceRecord(const Ref<Object>& target, ReferenceResolver* resolver)
{
    if (!target || resolver == nullptr)
        return Value();
    std::string key = resolver->KeyOf(*target);
    if (key.empty())
        return Value();
    // typeid needs a reference to the object itself to see its runtime class, so the record names
    // that class and not the one the field declares.
    const Object& targetObject = *target;
    const TypeInfo* type = Types::Find(typeid(targetObject));
    Value record = Value::MakeObject();
    record.Set(Patch::TypeMember, Value(type != nullptr ? type->FullName() : std::string_view()));
    record.Set(Patch::IdMember, Value(std::move(key)));
    return record;
}

// A record without a usable id gives an empty Ref, which the callers assign: such a record clears
// the reference, while a value that is no object leaves a single reference field untouched.
Ref<Object> ResolvePatchReference(const Value& record, ReferenceResolver& resolver)
{
    const std::string* id = record[Patch::IdMember].TryString();
    if (id == nullptr || id->empty())
        return nullptr;
    return resolver.Resolve(*id);
}

Value ExportElement(const Codec& codec, const void* address, ReferenceResolver* resolver, bool& keep);

// False only for references to a class that the resolver says it never names; an unknown class may be named.
bool CanName(const Codec& element, ReferenceResolver* resolver)
{
    if (element.Kind() != FieldKind::Reference || resolver == nullptr)
        return true;
    // NamedClasses is an optional side interface. A resolver that does not implement it counts as
    // able to name every class, so its lists are exported, if need be as empty arrays.
    const auto* named = dynamic_cast<const Patch::NamedClasses*>(resolver);
    const TypeInfo* type = element.Type();
    return named == nullptr || type == nullptr || named->NamesClass(*type);
}

Value ExportHeld(const Codec& codec, const void* address, ReferenceResolver* resolver)
{
    // A record lies directly at the address, while a subclass field holds its instance elsewhere
    // and must be asked for it. Instance takes a mutable pointer, hence the cast; the export only
    // reads through it.
    if (codec.Kind() == FieldKind::Record)
        return Patch::Export(Instance{const_cast<void*>(address), codec.Type()}, resolver);
    const Instance held = static_cast<const Detail::SubclassCodecBase&>(codec).HeldInstance(address);
    if (!held)
        return Value();
    Value record = Patch::Export(held, resolver);
    // Export does not write the class, so it is added here; ApplyNewElement needs it to make an
    // element of the same derived class again.
    record.Set(Patch::TypeMember, Value(held.type->FullName()));
    return record;
}

// One field's export; `keep` is false when the field has no entry.
Value ExportElement(const Codec& codec, const void* address, ReferenceResolver* resolver, bool& keep)
{
    keep = true;
    if (codec.HasPatchForm()) {
        Value record = codec.ExportPatch(address);
        keep = !record.IsNull();
        return record;
    }
    switch (codec.Kind()) {
        case FieldKind::Event:
        case FieldKind::Opaque:
            keep = false;
            return Value();
        case FieldKind::Reference: {
            Value record =
                PatchReferenceRecord(static_cast<const Detail::ReferenceCodecBase&>(codec).Held(address), resolver);
            keep = !record.IsNull();
            return record;
        }
        case FieldKind::Record:
        case FieldKind::Subclass:
            return ExportHeld(codec, address, resolver);
        case FieldKind::List: {
            const auto* list = dynamic_cast<const Detail::ListCodecBase*>(&codec);
            const Codec& element = *codec.Element();
            const FieldKind kind = element.Kind();
            if (list != nullptr && element.HasPatchForm()) {
                // Elements without a patch form (names of nothing) are dropped, so the list may get shorter.
                Value records = Value::MakeArray();
                for (std::size_t i = 0; i < list->Size(address); ++i)
                    if (Value record = element.ExportPatch(list->At(const_cast<void*>(address), i)); !record.IsNull())
                        records.Push(std::move(record));
                return records;
            }
            // Lists of simple values need no records, so the codec writes them whole after the
            // switch.
            if (list == nullptr || kind == FieldKind::Plain || kind == FieldKind::Text || kind == FieldKind::Enum)
                break;
            // Leaving the field out differs from exporting an empty array: ApplyList would take
            // the empty array as an order to clear the target's list.
            if (kind == FieldKind::Event || kind == FieldKind::Opaque || !CanName(element, resolver)) {
                keep = false;
                return Value();
            }
            Value records = Value::MakeArray();
            void* mutableList = const_cast<void*>(address);
            for (std::size_t i = 0; i < list->Size(address); ++i) {
                const void* item = list->At(mutableList, i);
                if (kind == FieldKind::Reference) {
                    // References that cannot be named are dropped, so the list may get shorter.
                    Value record = PatchReferenceRecord(
                        static_cast<const Detail::ReferenceCodecBase&>(element).Held(item), resolver);
                    if (!record.IsNull())
                        records.Push(std::move(record));
                } else if (kind == FieldKind::Record || kind == FieldKind::Subclass)
                    records.Push(ExportHeld(element, item, resolver));  // an absent element stays in its place
                else {
                    // The inner verdict is not used: an item without an entry is pushed as null,
                    // so that later items keep their index.
                    bool keepItem = false;
                    records.Push(ExportElement(element, item, resolver, keepItem));
                }
            }
            return records;
        }
        default:
            break;
    }
    WriteContext context(ReadMode::Lenient, resolver);
    return codec.Write(address, context);
}

void ApplyElement(const Codec& codec, void* address, const Value& value, ReferenceResolver* resolver);

// A new element for a list of records: the class a record names, or the declared one.
bool ApplyNewElement(const Codec& element, void* address, const Value& record, ReferenceResolver* resolver)
{
    // A record element already exists in the slot that Resize made, so it is filled in place; a
    // subclass element must first be created.
    if (element.Kind() == FieldKind::Record)
        return Patch::Apply(Instance{address, element.Type()}, record, resolver);
    const TypeInfo* base = element.Type();
    if (base == nullptr)
        return false;
    // The named class counts only if it is registered and derives from the declared one; otherwise
    // the declared class is made. With a declared Shape, "Circle" deriving from it gives a Circle,
    // and an unknown name gives a Shape.
    const TypeInfo* type = base;
    if (const std::string* name = record[Patch::TypeMember].TryString())
        if (const TypeInfo* named = Types::Find(*name); named != nullptr && named->IsA(*base))
            type = named;
    if (type->IsAbstract())
        return false;
    const Instance made = type->New();
    const auto& subclass = static_cast<const Detail::SubclassCodecBase&>(element);
    // The slot takes ownership before Apply runs, so an exception there cannot leak the instance.
    // The slot gets the address as the declared base, which may differ from the object's own;
    // Apply still uses the full type and so reaches the derived fields.
    subclass.Adopt(address, made.type->Upcast(made.address, *base));
    return Patch::Apply(made, record, resolver);
}

// A list is replaced as a whole, not merged by index. The shape of every item is checked before
// the first Resize, so a rejected value leaves the old list intact.
void ApplyList(const Codec& codec, void* address, const Value& value, ReferenceResolver* resolver)
{
    const auto* list = dynamic_cast<const Detail::ListCodecBase*>(&codec);
    const Codec& element = *codec.Element();
    const FieldKind kind = element.Kind();
    if (list != nullptr && element.HasPatchForm()) {
        if (!value.IsArray())
            return;
        for (const Value& item : value.AsArray())
            if (!item.IsObject() && !item.IsNull())
                return;  // not a list of records: skipped
        // Emptying first makes every slot new. Going straight from 3 elements to 2 would keep two
        // old elements, and fields their records do not name would retain old values.
        list->Resize(address, 0);
        list->Resize(address, value.Size());
        for (std::size_t i = 0; i < value.Size(); ++i)
            element.ApplyPatch(list->At(address, i), value[i], true);
        return;
    }
    if (list == nullptr || kind == FieldKind::Plain || kind == FieldKind::Text || kind == FieldKind::Enum) {
        ReadContext context(ReadMode::Lenient, resolver);
        codec.Read(address, value, context);
        return;
    }
    if (!value.IsArray())
        return;
    for (const Value& item : value.AsArray())
        if (!item.IsObject() && !item.IsNull())
            return;  // not a list of records: skipped
    if (kind == FieldKind::Reference) {
        if (resolver == nullptr)
            return;  // references are left as they are when nothing can resolve them
        const auto& reference = static_cast<const Detail::ReferenceCodecBase&>(element);
        list->Resize(address, 0);
        list->Resize(address, value.Size());
        // A null item or an unknown key keeps its place: three items with a null in the middle
        // give a list of three.
        for (std::size_t i = 0; i < value.Size(); ++i)
            if (value[i].IsObject())
                reference.Assign(list->At(address, i), ResolvePatchReference(value[i], *resolver));
        return;
    }
    if (kind != FieldKind::Record && kind != FieldKind::Subclass)
        return;
    list->Resize(address, 0);
    list->Resize(address, value.Size());
    for (std::size_t i = 0; i < value.Size(); ++i)
        if (value[i].IsObject())
            ApplyNewElement(element, list->At(address, i), value[i], resolver);
}

void ApplyElement(const Codec& codec, void* address, const Value& value, ReferenceResolver* resolver)
{
    if (codec.HasPatchForm()) {
        codec.ApplyPatch(address, value, false);
        return;
    }
    switch (codec.Kind()) {
        case FieldKind::Event:
        case FieldKind::Opaque:
            return;
        case FieldKind::Reference:
            if (resolver != nullptr && value.IsObject())
                static_cast<const Detail::ReferenceCodecBase&>(codec).Assign(address,
                                                                             ResolvePatchReference(value, *resolver));
            return;
        case FieldKind::Record:
            // An optional record may have no instance at the address to patch, so the codec reads
            // the value itself.
            if (codec.IsOptional() || codec.Type() == nullptr)
                break;
            Patch::Apply(Instance{address, codec.Type()}, value, resolver);
            return;
        case FieldKind::Subclass: {
            // The object already held is patched in place and keeps its class; the class name in
            // the record is not consulted, and an absent object stays absent.
            const Instance held = static_cast<const Detail::SubclassCodecBase&>(codec).HeldInstance(address);
            if (held)
                Patch::Apply(held, value, resolver);
            return;
        }
        case FieldKind::List:
            ApplyList(codec, address, value, resolver);
            return;
        default:
            break;
    }
    ReadContext context(ReadMode::Lenient, resolver);
    codec.Read(address, value, context);
}

}  // namespace

namespace Patch {

Value Export(Instance source, ReferenceResolver* resolver)
{
    Value record = Value::MakeObject();
    for (const FieldInfo* field : source.type->Fields()) {
        bool keep = false;
        const FieldValue held(*field, source);
        Value value = ExportElement(field->FieldCodec(), held.Address(), resolver, keep);
        if (keep)
            record.Set(field->Name(), std::move(value));
    }
    // Nested records get the mark through this same line; without it Apply would ignore them.
    record.Set(PatchingMember, Value(true));
    return record;
}

bool Apply(Instance target, const Value& record, ReferenceResolver* resolver)
{
    if (!target || !record.IsObject() || !record.Contains(PatchingMember))
        return false;
    // The walk follows the record, not the type, so fields it does not name are never touched.
    // Members such as "__TYPE" are skipped as unknown when no field bears that name.
    for (const auto& [name, value] : record.AsObject()) {
        const FieldInfo* field = target.type->FindField(name);
        if (field == nullptr)
            continue;
        // The try block surrounds one field, so a bad value costs only that field and its Commit.
        // Exceptions other than ContentError leave Apply, with earlier fields already written.
        try {
            const FieldValue held(*field, target);
            ApplyElement(field->FieldCodec(), held.Address(), value, resolver);
            held.Commit();
        } catch (const ContentError&) {
            // A value of the wrong shape for its field is skipped.
        }
    }
    // True says that the record was accepted, not that every value in it was written.
    return true;
}

}  // namespace Patch

}  // namespace Engine
