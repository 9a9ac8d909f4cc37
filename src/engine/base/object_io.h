#pragma once

#include "engine/base/type.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Content is our own authored JSON: an unknown type, field or reference is an error. Web JSON comes from services:
/// nulls and unknown members are skipped, member names match exactly as declared, enums are numbers.
enum class ReadMode : std::uint8_t { Content, Lenient };

/// A fault in what was read. The message names the file and the field path:
/// "content/data/items/pistol.json: field `weaponType`: no such asset 'data/weapon_types/pistl.json'".
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string fieldPath, std::string reason);
    const std::string& File() const noexcept { return _file; }
    const std::string& FieldPath() const noexcept { return _fieldPath; }
    const std::string& Reason() const noexcept { return _reason; }

private:
    std::string _file;
    std::string _fieldPath;
    std::string _reason;
};

/// Checks the ranges of fields once a content file is read; a value out of range is a ContentError naming the file
/// and the field ("levels[2].successRate"). A number that is not finite is out of every range.
class FieldRanges {
public:
    explicit FieldRanges(std::string file) : _file(std::move(file)) {}
    const std::string& File() const noexcept { return _file; }

    void AtLeast(std::string_view field, double value, double least) const;
    void Between(std::string_view field, double value, double low, double high) const;

private:
    std::string _file;
};

/// Turns reference keys into objects and back. The asset catalog resolves content paths; the scene loader resolves
/// ids local to a scene or template. An object still being read may be returned, so references may be cyclic.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// The object named by `key` (never empty), or an empty Ref when there is none.
    virtual Ref<Object> Resolve(std::string_view key) = 0;
    /// The key under which `object` is written; empty when it has none.
    virtual std::string KeyOf(const Object& object) = 0;
    /// What a key names, for messages: "no such asset 'x'".
    virtual std::string_view Noun() const { return "object"; }
};

class ReadContext {
public:
    explicit ReadContext(ReadMode mode = ReadMode::Content, ReferenceResolver* resolver = nullptr,
                         std::string file = {});

    ReadMode Mode() const noexcept { return _mode; }
    bool IsStrict() const noexcept { return _mode == ReadMode::Content; }
    ReferenceResolver* Resolver() const noexcept { return _resolver; }
    const std::string& File() const noexcept { return _file; }

    /// Throws ContentError for the field being read now.
    [[noreturn]] void Fail(std::string reason) const;
    /// "items[2].damage", empty at the top.
    std::string FieldPath() const;

    /// Marks a step into a member or element for the life of the scope.
    class Step {
    public:
        Step(ReadContext& context, std::string_view member);
        Step(ReadContext& context, std::size_t index);
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ~Step();

    private:
        ReadContext& _context;
    };

private:
    struct PathPart {
        std::string member;
        std::size_t index = 0;
        bool isIndex = false;
    };

    ReadMode _mode;
    ReferenceResolver* _resolver;
    std::string _file;
    std::vector<PathPart> _path;
};

class WriteContext {
public:
    explicit WriteContext(ReadMode mode = ReadMode::Content, ReferenceResolver* resolver = nullptr)
        : _mode(mode), _resolver(resolver)
    {}
    ReadMode Mode() const noexcept { return _mode; }
    ReferenceResolver* Resolver() const noexcept { return _resolver; }

private:
    ReadMode _mode;
    ReferenceResolver* _resolver;
};

/// The member that names the actual class of a polymorphic object ("$type": "Korvane.Pistol").
inline constexpr std::string_view TypeMember = "$type";

/// Reads the members of `record` into the fields of `target`. Absent members keep their defaults.
void ReadFields(Instance target, const Value& record, ReadContext& context);
/// The fields as a record in declaration order; absent values (empty references and subclasses) are left out.
Value WriteFields(Instance source, WriteContext& context);

/// Makes the object that `record` describes: its "$type" must name `expected` or a class derived from it (with no
/// "$type", `expected` itself is made). The caller owns the result (see TypeInfo::New).
Instance ReadNew(const TypeInfo& expected, const Value& record, ReadContext& context);
/// Like WriteFields, with "$type" first.
Value WriteWithType(Instance source, WriteContext& context);

template <class T>
void ReadInto(T& target, const Value& record, ReadContext& context)
{
    ReadFields(Instance{&target, &TypeOf<T>()}, record, context);
}
template <class T>
Value WriteOf(const T& source, WriteContext& context)
{
    return WriteFields(Instance{const_cast<T*>(&source), &TypeOf<T>()}, context);
}
/// For objects whose actual class may be derived from T.
Value WriteObject(Object& source, WriteContext& context);
void ReadObject(Object& target, const Value& record, ReadContext& context);

}  // namespace Engine
