// Cost of the physics queries: buffer queries (3D and 2D) allocate nothing once warm, and a ray among 10,000
// colliders costs at most 2x a bare Bullet ray over the same colliders, measured side by side in one run (in the
// optimised build: the library is always optimised).

#include "engine/base/clock.h"
#include "engine/base/process_reset.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include "support/allocation_hook.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace physics_query_bench {

using Engine::Testing::AllocationHook::ProgramAllocations;

using Engine::Vec2;
using Engine::Vec3;

// Compares ray casts through the engine with the same casts through a bare Bullet world, and
// counts the allocations of buffer queries. Level() and Rays() give repeatable data;
// BuildEngineLevel and BareWorld turn the same pieces into colliders on either side, and
// EngineRays and BareRays fire the same rays and return hit counts. Benchmarks on the engine side
// create a World first, then the objects, and run one Frame before they query. Exceeding a limit
// marks the benchmark as failed.
constexpr int colliderCount = 10'000;
constexpr int rayCount = 256;
constexpr float rayLength = 150.0f;

// Brackets a benchmark that uses the engine with a process reset at both ends. It is declared
// before the other locals, so it is destroyed after them.
class World {
public:
    World()
    {
        Engine::ProcessReset::ResetAll();
        _clock = std::make_shared<Engine::ManualClock>();
        Engine::InstallClock(_clock);
    }
    ~World() { Engine::ProcessReset::ResetAll(); }

    void Frame()
    {
        _clock->Advance(0.02);
        Engine::FrameLoop::Step();
    }

private:
    std::shared_ptr<Engine::ManualClock> _clock;
};

/// The same numbers every run.
class Numbers {
public:
    float Next(float low, float high)
    {
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        float unit = static_cast<float>(_state >> 40) / static_cast<float>(1ull << 24);
        return low + (high - low) * unit;
    }

private:
    std::uint64_t _state = 12345;
};

// Describes a box or a sphere: size holds full side lengths and is used when box is set, radius is
// used otherwise.
struct Piece {
    bool box = false;
    Vec3 position{0.0f};
    Vec3 size{1.0f};
    float radius = 0.5f;
};

std::vector<Piece> Level()
{
    Numbers numbers;
    std::vector<Piece> pieces(colliderCount);
    for (Piece& piece : pieces) {
        // Eight numbers are drawn for each piece whatever its kind, so a piece's place in the
        // sequence does not depend on the kinds of those before it. About half become boxes.
        piece.box = numbers.Next(0.0f, 1.0f) < 0.5f;
        piece.position = Vec3(numbers.Next(-100.0f, 100.0f), numbers.Next(0.0f, 20.0f), numbers.Next(-100.0f, 100.0f));
        piece.size = Vec3(numbers.Next(0.5f, 2.0f), numbers.Next(0.5f, 2.0f), numbers.Next(0.5f, 2.0f));
        piece.radius = numbers.Next(0.25f, 1.0f);
    }
    return pieces;
}

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

std::vector<Ray> Rays()
{
    Numbers numbers;
    // Level() starts from the same seed, so some numbers are discarded to keep the rays from
    // repeating its sequence. 99 is 12 pieces of 8 numbers plus 3, which starts the first ray in
    // the middle of a piece's numbers.
    for (int i = 0; i < 99; ++i)
        numbers.Next(0.0f, 1.0f);
    std::vector<Ray> rays(rayCount);
    for (Ray& ray : rays) {
        ray.origin = Vec3(numbers.Next(-100.0f, 100.0f), numbers.Next(0.0f, 20.0f), numbers.Next(-100.0f, 100.0f));
        Vec3 direction(numbers.Next(-1.0f, 1.0f), numbers.Next(-0.2f, 0.2f), numbers.Next(-1.0f, 1.0f));
        // Unit length matters: BareRays multiplies the direction by rayLength to find the end
        // point, which is 150 away only for a unit vector.
        ray.direction = glm::normalize(direction);
    }
    return rays;
}

void BuildEngineLevel(const std::vector<Piece>& pieces)
{
    for (const Piece& piece : pieces) {
        Engine::SceneObject& object = Engine::CreateObject("piece");
        object.GetTransform().SetPosition(piece.position);
        if (piece.box)
            object.AddComponent<Engine::BoxCollider>().SetSize(piece.size);
        else
            object.AddComponent<Engine::SphereCollider>().SetRadius(piece.radius);
    }
}

/// The same colliders in a collision world of the library, as a program using it directly would set it up.
class BareWorld {
public:
    explicit BareWorld(const std::vector<Piece>& pieces)
    {
        for (const Piece& piece : pieces) {
            std::unique_ptr<btCollisionShape> shape;
            // Bullet takes half extents, hence the 0.5: a side of 2 becomes 1.
            if (piece.box)
                shape = std::make_unique<btBoxShape>(btVector3(piece.size.x, piece.size.y, piece.size.z) * 0.5f);
            else
                shape = std::make_unique<btSphereShape>(piece.radius);
            auto object = std::make_unique<btCollisionObject>();
            // Shape and origin are set before the object is added, because adding it computes its
            // bounding box for the broadphase from both.
            object->setCollisionShape(shape.get());
            object->getWorldTransform().setOrigin(btVector3(piece.position.x, piece.position.y, piece.position.z));
            world.addCollisionObject(object.get());
            // The collision world keeps raw pointers, so these vectors own the shapes and objects.
            // Moving a unique_ptr leaves the object at its address, so the pointers already handed
            // over stay valid.
            _shapes.push_back(std::move(shape));
            _objects.push_back(std::move(object));
        }
        world.updateAabbs();
    }
    // The vectors are declared after the world and so are destroyed before it. The objects must
    // leave the world first, or its destructor would reach into freed ones.
    ~BareWorld()
    {
        for (auto& object : _objects)
            world.removeCollisionObject(object.get());
    }

    // Declaration order matters here: the world points at the three members above it, so they must
    // be built before it and outlive it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};

private:
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
};

// Returns the mean time of one call; runs must be above zero because it is the divisor.
double SecondsPerRun(int runs, const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

int EngineRays(const std::vector<Ray>& rays)
{
    int hits = 0;
    Engine::RaycastHit hit;
    for (const Ray& ray : rays)
        hits +=
            Engine::Physics::Raycast(ray.origin, ray.direction, hit, rayLength, Engine::LayerMask::everything) ? 1 : 0;
    return hits;
}

int BareRays(const BareWorld& bare, const std::vector<Ray>& rays)
{
    int hits = 0;
    for (const Ray& ray : rays) {
        btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        Vec3 end = ray.origin + ray.direction * rayLength;
        btVector3 to(end.x, end.y, end.z);
        // Keeps only the nearest hit, to match the single hit the engine's Raycast fills in.
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        bare.world.rayTest(from, to, result);
        hits += result.hasHit() ? 1 : 0;
    }
    return hits;
}

void RayAmongTenThousandColliders(benchmark::State& state)
{
    World world;
    std::vector<Piece> pieces = Level();
    BuildEngineLevel(pieces);
    world.Frame();
    BareWorld bare(pieces);
    std::vector<Ray> rays = Rays();
    // Equal totals are required before timing, so that both sides do comparable work. After an
    // error raised here the timed loop runs no iterations.
    if (EngineRays(rays) != BareRays(bare, rays))
        state.SkipWithError("the engine and the bare world found different hits");
    for (auto _ : state)
        benchmark::DoNotOptimize(EngineRays(rays));
    // One iteration fires all 256 rays, so the reported time covers the whole set while the item
    // rate counts single rays.
    state.SetItemsProcessed(state.iterations() * rayCount);
}
BENCHMARK(RayAmongTenThousandColliders);

void BareBulletRayAmongTenThousandColliders(benchmark::State& state)
{
    std::vector<Piece> pieces = Level();
    BareWorld bare(pieces);
    std::vector<Ray> rays = Rays();
    for (auto _ : state)
        benchmark::DoNotOptimize(BareRays(bare, rays));
    state.SetItemsProcessed(state.iterations() * rayCount);
}
BENCHMARK(BareBulletRayAmongTenThousandColliders);

// The budget itself: both in the same run, best of several rounds each.
void RayAgainstBareBullet(benchmark::State& state)
{
    World world;
    std::vector<Piece> pieces = Level();
    BuildEngineLevel(pieces);
    world.Frame();
    BareWorld bare(pieces);
    std::vector<Ray> rays = Rays();
    double ratio = 0;
    for (auto _ : state) {
        // The huge start values lose to the first sample. Each sample averages 20 passes of 256
        // rays, and taking the minimum drops rounds slowed by other activity. Alternating the two
        // sides exposes both to similar conditions.
        double engine = 1e30, library = 1e30;
        for (int round = 0; round < 5; ++round) {
            engine = std::min(engine, SecondsPerRun(20, [&] { benchmark::DoNotOptimize(EngineRays(rays)); }));
            library = std::min(library, SecondsPerRun(20, [&] { benchmark::DoNotOptimize(BareRays(bare, rays)); }));
        }
        // Each iteration overwrites the ratio, so the last one is reported and judged. Best times
        // of 1.8 ms and 1.0 ms give 1.8, which is within the limit.
        ratio = engine / library;
    }
    state.counters["ratio"] = ratio;
    if (ratio > 2.0)
        state.SkipWithError("a ray costs more than 2x a bare Bullet ray");
}
BENCHMARK(RayAgainstBareBullet)->Iterations(3);

void BufferQueriesAllocateNothing(benchmark::State& state)
{
    World world;
    std::vector<Piece> pieces = Level();
    pieces.resize(500);
    BuildEngineLevel(pieces);
    for (int i = 0; i < 200; ++i) {
        Engine::SceneObject& tile = Engine::CreateObject("tile");
        // Lays the tiles out in 10 rows of 20, one unit apart: tile 25 lands at (5, 1). At 0.8
        // wide they leave gaps of 0.2.
        tile.GetTransform().SetPosition(Vec3(static_cast<float>(i % 20), static_cast<float>(i / 20), 0.0f));
        tile.AddComponent<Engine::BoxCollider2D>().SetSize(Vec2(0.8f));
    }
    world.Frame();
    std::array<Engine::RaycastHit, 16> hits;
    std::array<Engine::Ref<Engine::Collider>, 16> found;
    std::array<Engine::RaycastHit2D, 16> hits2D;
    std::array<Engine::Ref<Engine::Collider2D>, 16> found2D;
    const Engine::Quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    auto queries = [&] {
        Engine::RaycastHit hit;
        Engine::Physics::Raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(1.0f, 0.0f, 0.2f), hit, 100.0f);
        Engine::Physics::RaycastNonAlloc(Vec3(0.0f, 5.0f, 0.0f), Vec3(1.0f, 0.0f, 0.2f), hits, 100.0f);
        Engine::Physics::SphereCastNonAlloc(Vec3(0.0f, 5.0f, 0.0f), 0.5f, Vec3(1.0f, 0.0f, 0.0f), hits, 100.0f);
        Engine::Physics::BoxCastNonAlloc(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.5f), Vec3(0.0f, 0.0f, 1.0f), hits, upright);
        Engine::Physics::CapsuleCastNonAlloc(Vec3(0.0f, 4.0f, 0.0f), Vec3(0.0f, 6.0f, 0.0f), 0.5f,
                                             Vec3(1.0f, 0.0f, 0.0f), hits, 100.0f);
        Engine::Physics::OverlapSphereNonAlloc(Vec3(0.0f, 5.0f, 0.0f), 20.0f, found);
        Engine::Physics::OverlapBoxNonAlloc(Vec3(0.0f, 5.0f, 0.0f), Vec3(10.0f), found, upright);
        Engine::Physics::CheckSphere(Vec3(0.0f, 5.0f, 0.0f), 5.0f);
        Engine::RaycastHit2D hit2D;
        // At y = 3.3 the ray runs through the row centred at 3, which spans 2.6 to 3.4. That row
        // has 20 tiles, more than the 16 slots of the result buffers.
        Engine::Physics2D::Raycast(Vec2(-1.0f, 3.3f), Vec2(1.0f, 0.0f), hit2D);
        Engine::Physics2D::RaycastNonAlloc(Vec2(-1.0f, 3.3f), Vec2(1.0f, 0.0f), hits2D);
        // Start and end coincide, which covers a line of zero length at the centre of a tile.
        Engine::Physics2D::LinecastNonAlloc(Vec2(3.0f, 3.0f), Vec2(3.0f, 3.0f), hits2D);
        Engine::Physics2D::CircleCastNonAlloc(Vec2(-1.0f, 3.3f), 0.3f, Vec2(1.0f, 0.0f), hits2D);
        Engine::Physics2D::BoxCastNonAlloc(Vec2(-1.0f, 3.3f), Vec2(0.4f), 30.0f, Vec2(1.0f, 0.0f), hits2D);
        Engine::Physics2D::OverlapCircleNonAlloc(Vec2(5.0f, 5.0f), 3.0f, found2D);
        Engine::Physics2D::OverlapBoxNonAlloc(Vec2(5.0f, 5.0f), Vec2(4.0f), 45.0f, found2D);
    };
    // An unmeasured pass lets buffers grow to their working size before the baseline count is
    // read.
    queries();
    std::size_t before = ProgramAllocations();
    std::int64_t runs = 0;
    for (auto _ : state) {
        queries();
        ++runs;
    }
    double perRun = static_cast<double>(ProgramAllocations() - before) / static_cast<double>(runs);
    state.counters["allocations/run"] = perRun;
    // Even one allocation in the whole loop fails: 1 in 1,000 runs gives 0.001, still above zero.
    if (perRun > 0)
        state.SkipWithError("a buffer query allocated");
}
BENCHMARK(BufferQueriesAllocateNothing);

}  // namespace physics_query_bench

BENCHMARK_MAIN();
