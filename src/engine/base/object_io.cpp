/*
 * Moves described fields between typed instances and JSON-like records. ReadNew picks the class
 * from the record, makes the instance and fills it through ReadFields; WriteWithType puts the
 * class name in front of what WriteFields gives. While reading, the context keeps a stack of steps
 * into the data, so that a failure deep inside is thrown as a ContentError with its path. The
 * context's mode decides whether unknown members are errors or are skipped, but a record that is
 * not an object fails in both modes.
 */
#include "engine/base/object_io.h"

#include "engine/base/codec.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>

namespace Engine {
namespace {

// Empty parts are dropped together with their punctuation: file "a.json" with no field path gives
// "a.json: reason".
std::string ContentErrorText(const std::string& file, const std::string& fieldPath, const std::string& reason)
{
    std::string text;
    if (!file.empty())
        text = file + ": ";
    if (!fieldPath.empty())
        text += fmt::format("field `{}`: ", fieldPath);
    return text + reason;
}

}  // namespace

// The base class is initialized ahead of the members, so the message is built before the three
// strings are moved away.
ContentError::ContentError(std::string file, std::string fieldPath, std::string reason)
    : std::runtime_error(ContentErrorText(file, fieldPath, reason)),
      _file(std::move(file)),
      _fieldPath(std::move(fieldPath)),
      _reason(std::move(reason))
{}

void FieldRanges::AtLeast(std::string_view field, double value, double least) const
{
    // Written as a negation so that NaN, for which the comparison is false, is rejected.
    if (!(value >= least))
        throw ContentError(_file, std::string(field),
                           fmt::format("{} is out of range; it must be at least {}", value, least));
}

void FieldRanges::Between(std::string_view field, double value, double low, double high) const
{
    if (!(value >= low && value <= high))
        throw ContentError(_file, std::string(field),
                           fmt::format("{} is out of range; it must be from {} to {}", value, low, high));
}

ReadContext::ReadContext(ReadMode mode, ReferenceResolver* resolver, std::string file)
    : _mode(mode), _resolver(resolver), _file(std::move(file))
{}

void ReadContext::Fail(std::string reason) const
{
    throw ContentError(_file, FieldPath(), std::move(reason));
}

// Joins the steps from the outermost in. Steps "levels", 1, "cost" give "levels", then
// "levels[1]", then "levels[1].cost"; the dot is left out at the start, so a path may also begin
// with an index, as in "[0].cost".
std::string ReadContext::FieldPath() const
{
    std::string path;
    for (const PathPart& part : _path) {
        if (part.isIndex)
            path += fmt::format("[{}]", part.index);
        else {
            if (!path.empty())
                path += '.';
            path += part.member;
        }
    }
    return path;
}

ReadContext::Step::Step(ReadContext& context, std::string_view member) : _context(context)
{
    _context._path.push_back(PathPart{std::string(member), 0, false});
}

ReadContext::Step::Step(ReadContext& context, std::size_t index) : _context(context)
{
    _context._path.push_back(PathPart{{}, index, true});
}

// Pops whatever entry is last, so steps must end in the reverse order of their making, as nested
// scopes do. A thrown ContentError already holds its path as text and loses nothing when the stack
// unwinds.
ReadContext::Step::~Step()
{
    _context._path.pop_back();
}

// Members go straight into `target` one by one, so a failure midway leaves the earlier ones set.
// ReadNew deletes its half-filled instance in that case; a caller with its own target keeps it as
// it is.
void ReadFields(Instance target, const Value& record, ReadContext& context)
{
    if (!record.IsObject())
        context.Fail(
            fmt::format("expected a record of {}, got {}", target.type->FullName(), DescribeKind(record.Kind())));
    for (const auto& [name, value] : record.AsObject()) {
        if (name == TypeMember) {
            // The object exists already: its class can only be confirmed here, not chosen.
            const std::string* named = value.TryString();
            if (context.IsStrict() && (named == nullptr || *named != target.type->FullName())) {
                ReadContext::Step step(context, name);
                context.Fail(fmt::format("this is a {}, not {}", target.type->FullName(),
                                         named != nullptr ? *named : std::string(DescribeKind(value.Kind()))));
            }
            continue;
        }
        // Web JSON matches member names without regard to case.
        const FieldInfo* field =
            context.IsStrict() ? target.type->FindField(name) : target.type->FindFieldIgnoreCase(name);
        if (field == nullptr) {
            if (!context.IsStrict())
                continue;
            // Adds the unknown name to the path, so that the error points at the member and not at
            // the record around it.
            ReadContext::Step step(context, name);
            context.Fail(fmt::format("no such field in {}", target.type->FullName()));
        }
        // In Lenient mode a null leaves the field as it was; in Content mode it goes on to Set
        // like other values.
        if (value.IsNull() && !context.IsStrict())
            continue;
        field->Set(target, value, context);
    }
}

Value WriteFields(Instance source, WriteContext& context)
{
    Value record = Value::MakeObject();
    for (const FieldInfo* field : source.type->Fields()) {
        const FieldValue value(*field, source);
        // Reading such a record back does not clear the field: with no member for it, the target
        // keeps what it held.
        if (field->FieldCodec().IsAbsent(value.Address()))
            continue;
        record.Set(field->Name(), field->FieldCodec().Write(value.Address(), context));
    }
    return record;
}

Instance ReadNew(const TypeInfo& expected, const Value& record, ReadContext& context)
{
    if (!record.IsObject())
        context.Fail(fmt::format("expected a record of {}, got {}", expected.FullName(), DescribeKind(record.Kind())));
    const TypeInfo* type = &expected;
    const Value* named = context.IsStrict() ? record.Find(TypeMember) : record.FindIgnoreCase(TypeMember);
    if (named != nullptr && !named->IsNull()) {
        // Lasts to the end of this block, so the three failures below name "$type" as the field.
        ReadContext::Step step(context, TypeMember);
        const std::string* name = named->TryString();
        if (name == nullptr)
            context.Fail(fmt::format("expected a type name, got {}", DescribeKind(named->Kind())));
        type = Types::Find(*name);
        if (type == nullptr)
            context.Fail(fmt::format("no such type '{}'", *name));
        // The caller may treat the result as an `expected`, so an unrelated class must be refused
        // before it is made.
        if (!type->IsA(expected))
            context.Fail(fmt::format("{} is no {}", type->FullName(), expected.FullName()));
    }
    // Comes after the choice, so it covers both an abstract class named in the record and an
    // abstract `expected` with no name given.
    if (type->IsAbstract())
        context.Fail(fmt::format("{} is abstract: name the class to make with \"{}\"", type->FullName(), TypeMember));
    const Instance made = type->New();
    // Until the return nobody else owns the instance, so a failed read must delete it here before
    // the error goes on.
    try {
        ReadFields(made, record, context);
    } catch (...) {
        type->Delete(made);
        throw;
    }
    return made;
}

Value WriteWithType(Instance source, WriteContext& context)
{
    Value record = Value::MakeObject();
    // The full name is also what ReadFields compares with in Content mode, so the two must stay
    // the same text.
    record.Set(TypeMember, Value(source.type->FullName()));
    const Value fields = WriteFields(source, context);
    for (const auto& [name, value] : fields.AsObject())
        record.Set(name, value);
    return record;
}

Value WriteObject(Object& source, WriteContext& context)
{
    return WriteFields(InstanceOf(source), context);
}

void ReadObject(Object& target, const Value& record, ReadContext& context)
{
    ReadFields(InstanceOf(target), record, context);
}

}  // namespace Engine
