/*
 * Turns loaded models and hand-written JSON into animation clips whose curves name their
 * transforms by path. Both routes fill a curve's times, values and component count first and call
 * PrepareSegments on it last. The model route skips channels it cannot use and thins blend shape
 * curves, while the JSON route throws at the first thing it does not accept. FromFile picks the
 * route by the file's extension and rewraps JSON errors so that they name the file.
 */
#include "engine/animation/clip_import.h"

#include "engine/base/json.h"
#include "engine/render/model.h"
#include "engine/render/render_error.h"

#include <fmt/core.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

namespace Engine::ClipImport {

// Climbs the parent links and puts each name in front of what it has: from Spine it builds
// "Spine", "Hips/Spine", then "Survivor/Hips/Spine". An index outside the node list ends the
// climb, so an invalid `node` gives an empty path.
std::string NodePath(const ModelDescription& model, int node)
{
    std::string path;
    // Ends the climb after as many steps as there are nodes; parent links that form a ring would
    // otherwise loop forever.
    int guard = 0;
    for (int at = node;
         at >= 0 && at < static_cast<int>(model.nodes.size()) && guard < static_cast<int>(model.nodes.size());
         at = model.nodes[static_cast<std::size_t>(at)].parent, ++guard) {
        const std::string& name = model.nodes[static_cast<std::size_t>(at)].name;
        path = path.empty() ? name : std::string(name).append("/").append(path);
    }
    return path;
}

namespace {

/// glTF keys every blend shape of a mesh in one weights channel. A shape whose keys all hold the node's initial
/// weight (and, for splines, whose tangents are flat) is not animated by the clip: its curve drops it, so the
/// weight the game sets stays. Returns false when the clip animates none of them.
bool KeepAnimatedShapes(ClipCurve& curve, const std::vector<float>& initial)
{
    const auto n = static_cast<std::size_t>(curve.components);
    // A cubic spline key stores three parts in a row: in-tangents, values, out-tangents, each with
    // one number per shape. With 2 shapes the stride is 6, and the value of shape 1 at key 2 sits
    // at 2 * 6 + 1 * 2 + 1 = 15.
    const std::size_t parts = curve.interpolation == Interpolation::CubicSpline ? 3 : 1;
    const std::size_t stride = parts * n;
    // With fewer values than the keys call for, the indexing below would read past the end, so
    // such a curve is kept unchanged.
    if (curve.values.size() < stride * curve.times.size())
        return true;
    std::vector<int> kept;
    for (std::size_t shape = 0; shape < n; ++shape) {
        // A shape the node lists no initial weight for rests at 0.
        const float rest = shape < initial.size() ? initial[shape] : 0.0f;
        bool moves = false;
        for (std::size_t key = 0; key < curve.times.size() && !moves; ++key)
            for (std::size_t part = 0; part < parts && !moves; ++part) {
                const float value = curve.values[key * stride + part * n + shape];
                // Part 1 of a spline key is the value and is compared with the rest weight. The
                // tangents are compared with zero, because a slope moves the shape between two
                // keys that both hold the rest weight. The comparisons are exact, so even a tiny
                // difference counts as movement.
                const bool isValue = parts == 1 || part == 1;
                moves = isValue ? value != rest : value != 0.0f;
            }
        if (moves)
            kept.push_back(static_cast<int>(shape));
    }
    // Every shape moves, so the layout already fits and `shapes` is not filled in.
    if (kept.size() == n)
        return true;
    if (kept.empty())
        return false;
    // Copies the kept shapes in the same key, part, shape order. Of 3 shapes with 0 and 2 kept, a
    // linear key (0.1, 0.5, 0.9) becomes (0.1, 0.9) and `shapes` becomes {0, 2}.
    std::vector<float> values;
    values.reserve(curve.times.size() * parts * kept.size());
    for (std::size_t key = 0; key < curve.times.size(); ++key)
        for (std::size_t part = 0; part < parts; ++part)
            for (int shape : kept)
                values.push_back(curve.values[key * stride + part * n + static_cast<std::size_t>(shape)]);
    // Replaced only now, since the loop above reads the old values. The component count has to
    // change along with them, because it sets the stride of the new layout.
    curve.values = std::move(values);
    curve.components = static_cast<int>(kept.size());
    curve.shapes = std::move(kept);
    return true;
}

}  // namespace

std::vector<Ref<AnimationClip>> FromModel(const ModelDescription& model)
{
    std::vector<Ref<AnimationClip>> clips;
    for (const AnimationClipData& data : model.clips) {
        Ref<AnimationClip> clip = AnimationClip::Create(data.name, data.duration, false);
        for (const AnimationChannel& channel : data.channels) {
            // Both indices come from the model data and are checked before they are used; a bad
            // channel is skipped and the rest of the clip still loads.
            if (channel.node < 0 || channel.node >= static_cast<int>(model.nodes.size()) || channel.sampler < 0 ||
                channel.sampler >= static_cast<int>(data.samplers.size()))
                continue;
            const AnimationSampler& sampler = data.samplers[static_cast<std::size_t>(channel.sampler)];
            if (sampler.times.empty() || sampler.components <= 0)
                continue;
            // Built in place in the clip, so a weights channel that turns out to move nothing has
            // to be taken off again below.
            ClipCurve& curve = clip->curves.emplace_back();
            curve.path = NodePath(model, channel.node);
            switch (channel.path) {
                case AnimationPath::Translation:
                    curve.target = CurveTarget::Position;
                    break;
                case AnimationPath::Rotation:
                    curve.target = CurveTarget::Rotation;
                    break;
                case AnimationPath::Scale:
                    curve.target = CurveTarget::Scale;
                    break;
                case AnimationPath::Weights:
                    curve.target = CurveTarget::BlendShapes;
                    break;
            }
            curve.times = sampler.times;
            curve.values = sampler.values;
            curve.components = sampler.components;
            curve.interpolation = sampler.interpolation;
            // The test needs the values and interpolation copied above. After pop_back `curve`
            // refers to a removed element, which is why PrepareSegments runs only in the other
            // branch.
            if (curve.target == CurveTarget::BlendShapes &&
                !KeepAnimatedShapes(curve, model.nodes[static_cast<std::size_t>(channel.node)].weights))
                clip->curves.pop_back();
            else
                curve.PrepareSegments();
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

namespace {

// Rejects unknown names but not absent ones: a missing member passes here and is left to the
// checks on its value.
void OnlyMembers(const Value& record, std::initializer_list<std::string_view> known, std::string_view where)
{
    if (!record.IsObject())
        throw std::invalid_argument(fmt::format("{}: not a record", where));
    for (const auto& [name, value] : record.AsObject()) {
        bool found = false;
        for (const std::string_view member : known)
            found = found || member == name;
        if (!found)
            throw std::invalid_argument(fmt::format("{}: unknown member '{}'", where, name));
    }
}

// One entry that is not a number fails the whole list. Values are narrowed to float, so two key
// times that differ only beyond float precision become equal and then fail the rising test in
// ReadCurve.
std::vector<float> Numbers(const Value& list, std::string_view where)
{
    if (!list.IsArray())
        throw std::invalid_argument(fmt::format("{}: not a list of numbers", where));
    std::vector<float> numbers;
    numbers.reserve(list.Size());
    for (const Value& entry : list.AsArray()) {
        if (!entry.IsNumber())
            throw std::invalid_argument(fmt::format("{}: not a list of numbers", where));
        numbers.push_back(static_cast<float>(entry.AsDouble()));
    }
    return numbers;
}

// `where` is a prefix such as "clips[0].curves[2]" that goes in front of each message thrown here,
// so the author of the file can find the curve.
ClipCurve ReadCurve(const Value& record, const std::string& where)
{
    OnlyMembers(record, {"path", "target", "times", "values"}, where);
    ClipCurve curve;
    curve.path = record["path"].AsString();
    const std::string target = record["target"].AsString();
    if (target == "Position" || target == "Scale") {
        curve.target = target == "Position" ? CurveTarget::Position : CurveTarget::Scale;
        curve.components = 3;
    } else if (target == "Rotation") {
        curve.target = CurveTarget::Rotation;
        curve.components = 4;
    } else {
        throw std::invalid_argument(fmt::format("{}.target: '{}' is not Position, Rotation or Scale", where, target));
    }
    curve.times = Numbers(record["times"], where + ".times");
    curve.values = Numbers(record["values"], where + ".values");
    // The fit must be exact: 4 Rotation keys need 16 numbers, 4 Position keys 12. Refusing an
    // empty key list also lets FromJson call times.back() on every curve it has read.
    if (curve.times.empty() || curve.values.size() != curve.times.size() * static_cast<std::size_t>(curve.components))
        throw std::invalid_argument(fmt::format("{}.values: {} numbers for {} keys of {}", where, curve.values.size(),
                                                curve.times.size(), curve.components));
    // Equal neighbours are refused as well as falling ones, and the negated comparison would also
    // refuse a NaN.
    for (std::size_t i = 1; i < curve.times.size(); ++i)
        if (!(curve.times[i] > curve.times[i - 1]))
            throw std::invalid_argument(fmt::format("{}.times: the keys do not rise", where));
    curve.PrepareSegments();
    return curve;
}

}  // namespace

std::vector<Ref<AnimationClip>> FromJson(std::string_view text)
{
    const Value root = Json::Parse(text);
    OnlyMembers(root, {"clips"}, "clip file");
    if (!root["clips"].IsArray())
        throw std::invalid_argument("clip file: 'clips' is not a list");
    std::vector<Ref<AnimationClip>> clips;
    for (const Value& entry : root["clips"].AsArray()) {
        // The number of clips finished so far equals the index of this entry, because each entry
        // either adds one clip or throws.
        const std::string where = fmt::format("clips[{}]", clips.size());
        OnlyMembers(entry, {"name", "length", "curves"}, where);
        const std::string name = entry["name"].AsString();
        if (name.empty())
            throw std::invalid_argument(fmt::format("{}: no name", where));
        Ref<AnimationClip> clip = AnimationClip::Create(name, static_cast<float>(entry["length"].AsDouble()));
        // A clip may leave out "curves"; it then has none, and no key can supply a missing length.
        if (const Value* curves = entry.Find("curves")) {
            if (!curves->IsArray())
                throw std::invalid_argument(fmt::format("{}.curves: not a list", where));
            for (const Value& curve : curves->AsArray())
                clip->curves.push_back(ReadCurve(curve, fmt::format("{}.curves[{}]", where, clip->curves.size())));
        }
        // A clip without a length lasts until its last key.
        if (clip->length <= 0.0f)
            for (const ClipCurve& curve : clip->curves)
                clip->length = std::max(clip->length, curve.times.back());
        clips.push_back(std::move(clip));
    }
    return clips;
}

std::vector<Ref<AnimationClip>> FromFile(const std::string& path)
{
    // The match is case-sensitive: any other ending, ".JSON" included, goes to LoadModel.
    if (path.ends_with(".json")) {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            throw AssetLoadError(path, "the file cannot be read");
        std::ostringstream text;
        text << file.rdbuf();
        // Parse errors and the strict checks know only the place inside the text, so the file's
        // path is added here. Errors from LoadModel are passed on as they are.
        try {
            return FromJson(text.str());
        } catch (const std::exception& error) {
            throw AssetLoadError(path, error.what());
        }
    }
    return FromModel(LoadModel(path));
}

}  // namespace Engine::ClipImport
