/*
 * Checks how references behave over the life of their target: shared ones keep it alive, while one
 * to an object disposed of reads as null. Such a dead reference still keeps its hash, its id and
 * its equality, so it can go on serving as a key. A pin puts off the destruction itself, and casts
 * go between a class and its interface.
 */
#include "engine/base/ref.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

// Not derived from Engine::Object, so a Ref to it reaches the object through its interface alone.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Greet() const = 0;
};

class Record : public Engine::Object, public IGreeter {
public:
    explicit Record(int value, bool* destroyed = nullptr) : value(value), _destroyed(destroyed) {}
    ~Record() override
    {
        // The flag belongs to the test and must outlive the record. It tells when the destructor
        // really ran, which may be later than the Dispose call.
        if (_destroyed != nullptr)
            *_destroyed = true;
    }
    int Greet() const override { return value; }
    int value;

private:
    bool* _destroyed;
};

TEST(Ref, SharedRecordLivesWhileHeld)
{
    bool destroyed = false;
    Engine::Ref<Record> first = Engine::MakeShared<Record>(7, &destroyed);
    Engine::Ref<IGreeter> greeter = first;
    EXPECT_EQ(greeter->Greet(), 7);
    // The reference through the interface shares ownership, so the record lives until that one is
    // reset too.
    first.Reset();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(greeter->Greet(), 7);
    greeter.Reset();
    EXPECT_TRUE(destroyed);
}

TEST(Ref, DisposedTargetReadsNullButKeepsIdentity)
{
    auto* owned = new Record(3);
    Engine::Ref<Record> ref(*owned);
    Engine::Ref<IGreeter> asInterface = ref.As<IGreeter>();
    // Taken while the target lives, to be compared after it is gone.
    const std::size_t hash = ref.Hash();
    const std::int64_t id = ref.InstanceId();
    std::unordered_set<Engine::Ref<Record>> keys{ref};

    Engine::Dispose(*owned);
    // A hint to the cache over a freed target or no record at all reads nothing and changes nothing.
    ref.Prefetch();
    asInterface.Prefetch();
    Engine::Ref<Record>().Prefetch();

    EXPECT_FALSE(ref);
    EXPECT_FALSE(asInterface);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(ref.Hash(), hash);
    EXPECT_EQ(ref.InstanceId(), id);
    EXPECT_TRUE(ref == asInterface);
    // Finding the key needs both the same hash and equality with itself, even though the reference
    // now also equals nullptr.
    EXPECT_EQ(keys.count(ref), 1u);
    EXPECT_THROW(ref->Greet(), Engine::DeadReference);
    EXPECT_THROW(asInterface->Greet(), Engine::DeadReference);
    // A reference that never had a target throws the same error as one whose target is gone.
    EXPECT_THROW(Engine::Ref<Record>()->Greet(), Engine::DeadReference);
}

TEST(Ref, PinnedMemoryOutlivesDispose)
{
    bool destroyed = false;
    auto* owned = new Record(5, &destroyed);
    Engine::Ref<Record> ref(*owned);
    {
        Engine::Pin pin(*owned);
        Engine::Dispose(*owned);
        // Null at once, although the destructor waits until the pin goes out of scope.
        EXPECT_FALSE(ref);
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(owned->value, 5);  // a suspended routine may still read its own fields
    }
    EXPECT_TRUE(destroyed);
}

TEST(Ref, CastThroughInterfaces)
{
    Engine::Ref<Record> record = Engine::MakeShared<Record>(1);
    Engine::Ref<IGreeter> greeter = record.As<IGreeter>();
    ASSERT_TRUE(greeter);
    Engine::Ref<Record> back = greeter.As<Record>();
    EXPECT_TRUE(back == record);
    // A cast to an unrelated type gives an empty reference and does not throw.
    EXPECT_FALSE(Engine::Ref<Engine::Object>(record).As<std::exception>());
    EXPECT_NE(Engine::MakeShared<Record>(1).InstanceId(), record.InstanceId());
}

}  // namespace
