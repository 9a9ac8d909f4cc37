/*
 * Draws a picture or a plain colour as a quad, a nine-slice, tiles or a partial fill, and answers
 * hit tests by the picture's alpha. Setters choose what to mark dirty; the mesh is then rebuilt
 * through OnPopulateMesh, which picks one Populate method by type. Sizes in sprite pixels are
 * divided by PixelsPerUnit() to become local units, and DrawingRect gives the area to cover. The
 * hit test runs the other way, from a screen point through the same rectangle and slice edges to a
 * texture coordinate and a pixel. Geometry and hit test share these helpers, so a change to one
 * affects both.
 */
#include "engine/ui/image_graphic.h"

#include "engine/base/describe.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprite.h"

#include <algorithm>
#include <cmath>

DESCRIBE_ENUM(Engine::ImageType, Simple, Sliced, Tiled, Filled);
DESCRIBE_ENUM(Engine::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);
DESCRIBE(Engine::ImageGraphic, Engine::Graphic,
         PROPERTIES((sprite, Sprite, SetSprite), (type, Type, SetType),
                    (preserveAspect, PreserveAspect, SetPreserveAspect), (fillCenter, FillCenter, SetFillCenter),
                    (fillMethod, GetFillMethod, SetFillMethod), (fillAmount, FillAmount, SetFillAmount),
                    (fillClockwise, FillClockwise, SetFillClockwise), (fillOrigin, GetFillOrigin, SetFillOrigin),
                    (alphaHitTestMinimumThreshold, AlphaHitTestMinimumThreshold, SetAlphaHitTestMinimumThreshold)));

namespace Engine {

void ImageGraphic::SetSprite(Ref<UISprite> sprite)
{
    if (sprite == _sprite)
        return;
    _sprite = std::move(sprite);
    // A sprite brings its own texture, uvs and preferred size, so batching, vertices and layout
    // are all affected.
    SetAllDirty();
}

void ImageGraphic::SetType(ImageType type)
{
    if (type == _type)
        return;
    _type = type;
    SetVerticesDirty();
    // The type decides whether the preferred size is the whole sprite or just its borders, so the
    // layout has to hear of it too.
    SetLayoutDirty();
}

void ImageGraphic::SetPreserveAspect(bool preserve)
{
    if (preserve == _preserveAspect)
        return;
    _preserveAspect = preserve;
    SetVerticesDirty();
}

void ImageGraphic::SetFillCenter(bool fill)
{
    if (fill == _fillCenter)
        return;
    _fillCenter = fill;
    SetVerticesDirty();
}

void ImageGraphic::SetFillMethod(FillMethod method)
{
    if (method == _fillMethod)
        return;
    _fillMethod = method;
    // An origin number means a side, a corner or an edge depending on the method, so the old one
    // isn't carried over.
    _fillOrigin = 0;
    SetVerticesDirty();
}

void ImageGraphic::SetFillAmount(float amount)
{
    // NaN must be caught before the comparison: clamp would pass it through, and since NaN never
    // equals itself, each call would mark the vertices dirty.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount == _fillAmount)
        return;
    _fillAmount = amount;
    SetVerticesDirty();
}

void ImageGraphic::SetFillClockwise(bool clockwise)
{
    if (clockwise == _fillClockwise)
        return;
    _fillClockwise = clockwise;
    SetVerticesDirty();
}

void ImageGraphic::SetFillOrigin(FillOrigin origin)
{
    if (origin == _fillOrigin)
        return;
    _fillOrigin = origin;
    SetVerticesDirty();
}

float ImageGraphic::PixelsPerUnit() const
{
    // Used when there is no canvas above, so a size can be asked for before the graphic is
    // attached.
    float reference = 100.0f;
    if (Ref<Canvas> canvas = GetCanvas())
        reference = canvas->ReferencePixelsPerUnit();
    const float sprite = _sprite ? _sprite->pixelsPerUnit : 100.0f;
    const float ratio = sprite / (reference > 0.0f ? reference : 100.0f);
    // Callers divide by the result, so it must be positive. A sprite at 200 pixels per unit under
    // a reference of 100 gives 2, and 64 pixels become 32 local units.
    return ratio > 0.0f ? ratio : 1.0f;
}

void ImageGraphic::SetNativeSize()
{
    if (!_sprite)
        return;
    const glm::vec2 size = _sprite->Size() / PixelsPerUnit();
    RectTransform& rect = GetRectTransform();
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

std::shared_ptr<Texture> ImageGraphic::MainTexture() const
{
    return _sprite ? _sprite->Texture() : nullptr;
}

float ImageGraphic::PreferredWidth() const
{
    if (!_sprite)
        return 0.0f;
    // The middle of these types can stretch or repeat, so only the borders need room: borders of
    // 12 and 12 pixels at ratio 1 prefer a width of 24.
    if (_type == ImageType::Sliced || _type == ImageType::Tiled)
        return (_sprite->border.x + _sprite->border.z) / PixelsPerUnit();
    return _sprite->Size().x / PixelsPerUnit();
}

float ImageGraphic::PreferredHeight() const
{
    if (!_sprite)
        return 0.0f;
    if (_type == ImageType::Sliced || _type == ImageType::Tiled)
        return (_sprite->border.y + _sprite->border.w) / PixelsPerUnit();
    return _sprite->Size().y / PixelsPerUnit();
}

// Returns the area as min x, min y, max x, max y in local space, not as a position and size.
glm::vec4 ImageGraphic::DrawingRect(bool shouldPreserveAspect) const
{
    const RectTransform& rectTransform = GetRectTransform();
    const RectTransform::Rect r = rectTransform.GetRect();
    glm::vec4 out{r.x, r.y, r.x + r.width, r.y + r.height};
    if (!shouldPreserveAspect || !_sprite)
        return out;
    const glm::vec2 size = _sprite->Size();
    // An empty sprite or rectangle has no usable ratio; returning the full rectangle avoids
    // dividing by zero.
    if (size.x <= 0.0f || size.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return out;
    const float spriteRatio = size.x / size.y;
    const float rectRatio = r.width / r.height;
    const glm::vec2 pivot = rectTransform.Pivot();
    // The sprite is relatively wider, so it keeps the full width and loses height. A 200 by 100
    // sprite in a 100 by 100 rectangle becomes 50 high, and pivot 0.5 puts 25 units free above and
    // below. The other branch does the same for the width.
    if (spriteRatio > rectRatio) {
        const float height = r.width / spriteRatio;
        const float y = r.y + (r.height - height) * pivot.y;
        out.y = y;
        out.w = y + height;
    } else {
        const float width = r.height * spriteRatio;
        const float x = r.x + (r.width - width) * pivot.x;
        out.x = x;
        out.z = x + width;
    }
    return out;
}

void ImageGraphic::OnPopulateMesh(UIMeshBuilder& mesh)
{
    if (!_sprite) {
        // A plain colour: slicing and tiling need a picture, filling does not.
        if (_type == ImageType::Filled)
            PopulateFilled(mesh);
        else
            PopulateSimple(mesh);
        return;
    }
    switch (_type) {
        case ImageType::Sliced:
            // Without borders just the centre cell has any area, and with fillCenter off nothing
            // would be drawn, so a single quad is used.
            if (_sprite->HasBorder())
                PopulateSliced(mesh);
            else
                PopulateSimple(mesh);
            break;
        case ImageType::Tiled:
            PopulateTiled(mesh);
            break;
        case ImageType::Filled:
            PopulateFilled(mesh);
            break;
        case ImageType::Simple:
        default:
            PopulateSimple(mesh);
            break;
    }
}

void ImageGraphic::PopulateSimple(UIMeshBuilder& mesh) const
{
    const glm::vec4 r = DrawingRect(_preserveAspect);
    const glm::vec4 uv = _sprite ? _sprite->OuterUv() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    mesh.AddRect({r.x, r.y}, {r.z, r.w}, {uv.x, uv.y}, {uv.z, uv.w}, Color());
}

namespace image_graphic {

/// The four edges along one axis of a nine-slice: outer min, inner min, inner max, outer max. Borders wider than
/// the rectangle shrink in proportion so that they meet.
void SliceEdges(float lo, float hi, float borderLo, float borderHi, float (&edges)[4])
{
    const float size = hi - lo;
    const float borders = borderLo + borderHi;
    // Borders of 20 and 40 on a size of 30 are scaled by 0.5 to 10 and 20, so the edges are 0, 10,
    // 10, 30 and the middle is empty. Unscaled, the inner edges would cross.
    if (borders > size && borders > 0.0f) {
        const float scale = size / borders;
        borderLo *= scale;
        borderHi *= scale;
    }
    edges[0] = lo;
    edges[1] = lo + borderLo;
    edges[2] = hi - borderHi;
    edges[3] = hi;
}

/// Fills [lo, hi] with tiles of `tile`, the last one cut short; each span carries its uv fraction 0..1 of a tile.
template <class Emit>
void ForTiles(float lo, float hi, float tile, const Emit& emit)
{
    if (hi <= lo)
        return;
    const float extent = hi - lo;
    // A tile size that is zero, negative or NaN would never advance the loop, and more than 512
    // tiles would flood the mesh; both cases become one stretched span.
    if (!(tile > 0.0f) || extent / tile > 512.0f) {
        emit(lo, hi, 1.0f);
        return;
    }
    // From 0 to 250 with tiles of 100, the spans are 0-100, 100-200 and 200-250, the last with
    // fraction 0.5. The small tolerance keeps rounding from adding a sliver at the end.
    for (float at = lo; at < hi - 1e-4f; at += tile) {
        const float end = std::min(at + tile, hi);
        emit(at, end, (end - at) / tile);
    }
}

/// A point on the edge of the unit square seen from `center` at `degrees`.
glm::vec2 EdgePoint(glm::vec2 center, float degrees)
{
    const float radians = glm::radians(degrees);
    const glm::vec2 d(std::cos(radians), std::sin(radians));
    // Each side the ray heads for gives a distance, and the smallest one is the side hit first.
    // Components near zero are left out, since that ray runs parallel to the side. From the middle
    // at 45 degrees both distances are about 0.707, which ends at corner (1, 1).
    float t = 1e9f;
    if (d.x > 1e-6f)
        t = std::min(t, (1.0f - center.x) / d.x);
    if (d.x < -1e-6f)
        t = std::min(t, -center.x / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (1.0f - center.y) / d.y);
    if (d.y < -1e-6f)
        t = std::min(t, -center.y / d.y);
    // Absorbs rounding that would put the point slightly outside the square and its uv outside the
    // sprite.
    return glm::clamp(center + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

/// The fan of a radial fill in the unit square: `start` degrees, sweeping `sweep` degrees (negative: clockwise),
/// with a point at every corner passed.
void RadialFan(glm::vec2 center, float start, float sweep, glm::vec2 (&points)[8], int& count)
{
    // The start, at most four corners and the end make six points, which fit the array of eight.
    count = 0;
    points[count++] = EdgePoint(center, start);
    const glm::vec2 corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    float passed[4];
    int passedCount = 0;
    for (const glm::vec2& corner : corners) {
        const glm::vec2 to = corner - center;
        // When the centre is itself a corner, the direction to it is undefined, so it is left out.
        if (glm::dot(to, to) < 1e-10f)
            continue;
        float angle = glm::degrees(std::atan2(to.y, to.x));
        // The distance travelled from the start in the sweep's direction, in [0, 360).
        float along = sweep < 0.0f ? start - angle : angle - start;
        // fmod keeps the sign, so a negative distance needs a full turn added. Clockwise from 45
        // degrees to the corner at 135 is 45 - 135 = -90, which becomes 270.
        along = std::fmod(along, 360.0f);
        if (along < 0.0f)
            along += 360.0f;
        // Corners that coincide with either end are excluded, because the start and end points are
        // added separately and would be duplicated.
        if (along > 1e-4f && along < std::fabs(sweep) - 1e-4f)
            passed[passedCount++] = along;
    }
    // The corners are tested in a fixed order, but the fan must meet them in the order of the
    // sweep, or its triangles would overlap.
    std::sort(passed, passed + passedCount);
    const float direction = sweep < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < passedCount; ++i)
        points[count++] = EdgePoint(center, start + direction * passed[i]);
    points[count++] = EdgePoint(center, start + sweep);
}

}  // namespace image_graphic

void ImageGraphic::PopulateSliced(UIMeshBuilder& mesh) const
{
    const glm::vec4 r = DrawingRect(false);
    const glm::vec4 border = _sprite->border / PixelsPerUnit();
    const glm::vec4 outer = _sprite->OuterUv();
    const glm::vec4 inner = _sprite->InnerUv();
    float xs[4];
    float ys[4];
    image_graphic::SliceEdges(r.x, r.z, border.x, border.z, xs);
    image_graphic::SliceEdges(r.y, r.w, border.y, border.w, ys);
    // The uv lines pair with the position edges by index, so a corner keeps its own part of the
    // picture while only the middle bands stretch.
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1 && !_fillCenter)
                continue;
            // Skips cells without area, such as the middle when shrunken borders meet or a side
            // that has no border.
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f)
                continue;
            mesh.AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, Color());
        }
}

void ImageGraphic::PopulateTiled(UIMeshBuilder& mesh) const
{
    const glm::vec4 r = DrawingRect(false);
    const float ppu = PixelsPerUnit();
    const glm::vec4 border = _sprite->border / ppu;
    const glm::vec4 outer = _sprite->OuterUv();
    const glm::vec4 inner = _sprite->InnerUv();
    const glm::vec2 spriteSize = _sprite->Size() / ppu;
    float xs[4];
    float ys[4];
    image_graphic::SliceEdges(r.x, r.z, border.x, border.z, xs);
    image_graphic::SliceEdges(r.y, r.w, border.y, border.w, ys);
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    // Corners are drawn once; edges tile along their length; the centre tiles both ways.
    const float tileW[3] = {xs[1] - xs[0], spriteSize.x - border.x - border.z, xs[3] - xs[2]};
    // An outer band's tile is exactly as long as the band, so it is emitted once. The middle tile
    // is the sprite less its borders: 64 units with borders of 8 and 8 repeat every 48.
    const float tileH[3] = {ys[1] - ys[0], spriteSize.y - border.y - border.w, ys[3] - ys[2]};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1 && !_fillCenter)
                continue;
            image_graphic::ForTiles(xs[x], xs[x + 1], tileW[x], [&](float x0, float x1, float fx) {
                image_graphic::ForTiles(ys[y], ys[y + 1], tileH[y], [&](float y0, float y1, float fy) {
                    // A tile cut short samples the same fraction of its uv range, so it is cropped
                    // and not squeezed: fx 0.5 stops halfway between the two uv lines.
                    const float u1 = us[x] + (us[x + 1] - us[x]) * fx;
                    const float v1 = vs[y] + (vs[y + 1] - vs[y]) * fy;
                    mesh.AddRect({x0, y0}, {x1, y1}, {us[x], vs[y]}, {u1, v1}, Color());
                });
            });
        }
}

void ImageGraphic::PopulateFilled(UIMeshBuilder& mesh) const
{
    // Leaves the mesh empty; a radial fill would otherwise emit triangles without area.
    if (_fillAmount <= 0.0f)
        return;
    const glm::vec4 r = DrawingRect(_preserveAspect);
    const glm::vec4 uv = _sprite ? _sprite->OuterUv() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    // Positions and uvs both come from the same point of the unit square, so filling uncovers the
    // picture in place instead of squashing it into the filled part.
    const auto place = [&](glm::vec2 n) { return glm::vec2(r.x + (r.z - r.x) * n.x, r.y + (r.w - r.y) * n.y); };
    const auto uvOf = [&](glm::vec2 n) { return glm::vec2(uv.x + (uv.z - uv.x) * n.x, uv.y + (uv.w - uv.y) * n.y); };
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        // Origin 1 fills from the far side: an amount of 0.3 covers 0.7 to 1, while any other
        // origin covers 0 to 0.3.
        if (_fillOrigin == 1)
            lo[axis] = 1.0f - _fillAmount;
        else
            hi[axis] = _fillAmount;
        mesh.AddRect(place(lo), place(hi), uvOf(lo), uvOf(hi), Color());
        return;
    }
    glm::vec2 center(0.5f);
    float start = 0.0f;
    float sweep = 0.0f;
    const float turn = _fillClockwise ? -1.0f : 1.0f;
    if (_fillMethod == FillMethod::Radial90) {
        const glm::vec2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        // Directions from each corner to the middle of the square. Stepping back 45 degrees
        // against the turn gives the side where the sweep begins: origin 0 clockwise starts at 45
        // + 45 = 90, and an amount of 0.5 ends at 45.
        const float inward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        const int o = std::clamp(_fillOrigin, 0, 3);
        center = corners[o];
        start = inward[o] - turn * 45.0f;
        sweep = turn * 90.0f * _fillAmount;
    } else if (_fillMethod == FillMethod::Radial180) {
        const glm::vec2 edges[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        // The same scheme from the middle of an edge, with a half turn to cover: origin 0
        // clockwise starts at 90 + 90 = 180 and reaches 0 when full.
        const float inward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        const int o = std::clamp(_fillOrigin, 0, 3);
        center = edges[o];
        start = inward[o] - turn * 90.0f;
        sweep = turn * 180.0f * _fillAmount;
    } else {
        const float starts[4] = {-90.0f, 180.0f, 90.0f, 0.0f};
        // The origin is a plain number that the setter doesn't limit, so it is clamped before
        // indexing, as in the other radial cases.
        start = starts[std::clamp(_fillOrigin, 0, 3)];
        sweep = turn * 360.0f * _fillAmount;
    }
    glm::vec2 points[8];
    int count = 0;
    image_graphic::RadialFan(center, start, sweep, points, count);
    // Taken before adding vertices because the indices are absolute within the builder. The centre
    // is first, so three rim points give the triangles (first, first + 1, first + 2) and (first,
    // first + 2, first + 3).
    const std::uint32_t first = mesh.VertexCount();
    mesh.AddVertex(glm::vec3(place(center), 0.0f), Color(), uvOf(center));
    for (int i = 0; i < count; ++i)
        mesh.AddVertex(glm::vec3(place(points[i]), 0.0f), Color(), uvOf(points[i]));
    for (int i = 0; i + 1 < count; ++i)
        mesh.AddTriangle(first, first + 1 + static_cast<std::uint32_t>(i), first + 2 + static_cast<std::uint32_t>(i));
}

// Maps a point of the drawn rectangle, as 0..1 on each axis, to a texture coordinate, and returns
// false where it counts as a miss. It dereferences the sprite, so callers must make sure there is
// one; AlphaAt does by returning early without a texture.
bool ImageGraphic::UvAt(glm::vec2 n, glm::vec2& uv) const
{
    if (n.x < 0.0f || n.y < 0.0f || n.x > 1.0f || n.y > 1.0f)
        return false;
    const glm::vec4 outer = _sprite->OuterUv();
    if ((_type == ImageType::Sliced || _type == ImageType::Tiled) && _sprite->HasBorder()) {
        const glm::vec4 r = DrawingRect(false);
        const glm::vec4 border = _sprite->border / PixelsPerUnit();
        const glm::vec4 inner = _sprite->InnerUv();
        // Back to local units, because the slice edges are measured in them and not as fractions.
        const glm::vec2 p(r.x + (r.z - r.x) * n.x, r.y + (r.w - r.y) * n.y);
        float xs[4];
        float ys[4];
        image_graphic::SliceEdges(r.x, r.z, border.x, border.z, xs);
        image_graphic::SliceEdges(r.y, r.w, border.y, border.w, ys);
        const float us[4] = {outer.x, inner.x, inner.z, outer.z};
        const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
        // Finds the band holding the position and interpolates inside it. With edges 0, 10, 90,
        // 100 and uvs 0, 0.25, 0.75, 1, position 50 is halfway through the middle band and gives
        // 0.5. A band without length yields its lower uv instead of dividing by zero.
        const auto map = [](float at, const float(&edges)[4], const float(&uvs)[4]) {
            for (int i = 0; i < 3; ++i)
                if (at <= edges[i + 1] || i == 2) {
                    const float span = edges[i + 1] - edges[i];
                    const float f = span > 0.0f ? (at - edges[i]) / span : 0.0f;
                    return uvs[i] + (uvs[i + 1] - uvs[i]) * std::clamp(f, 0.0f, 1.0f);
                }
            return uvs[3];
        };
        uv = {map(p.x, xs, us), map(p.y, ys, vs)};
        return true;
    }
    if (_type == ImageType::Filled && _fillAmount < 1.0f) {
        if (_fillAmount <= 0.0f)
            return false;
        if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
            const float at = _fillMethod == FillMethod::Horizontal ? n.x : n.y;
            // Mirrors the linear fill of the mesh: with origin 1 and an amount of 0.3, positions
            // below 0.7 miss.
            if (_fillOrigin == 1 ? at < 1.0f - _fillAmount : at > _fillAmount)
                return false;
        }
    }
    uv = {outer.x + (outer.z - outer.x) * n.x, outer.y + (outer.w - outer.y) * n.y};
    return true;
}

float ImageGraphic::AlphaAt(glm::vec2 screenPoint) const
{
    const std::shared_ptr<Texture> texture = MainTexture();
    // Without pixel data to read, the picture counts as fully opaque.
    if (!texture || texture->Face().width <= 0 || texture->Face().rgba.empty())
        return 1.0f;
    const glm::vec2 local = GetRectTransform().ScreenPointToLocalPoint(screenPoint);
    const bool aspect = _preserveAspect && (_type == ImageType::Simple || _type == ImageType::Filled);
    const glm::vec4 r = DrawingRect(aspect);
    // A rectangle without area can't be hit, and the division below needs a positive size.
    if (r.z <= r.x || r.w <= r.y)
        return 0.0f;
    const glm::vec2 n((local.x - r.x) / (r.z - r.x), (local.y - r.y) / (r.w - r.y));
    glm::vec2 uv;
    if (!UvAt(n, uv))
        return 0.0f;
    // A uv of exactly 1 on a texture 64 wide gives 64, one past the last column, so it is clamped
    // to 63.
    const int x =
        std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(texture->Width()))), 0, texture->Width() - 1);
    const int y = std::clamp(static_cast<int>(std::floor(uv.y * static_cast<float>(texture->Height()))), 0,
                             texture->Height() - 1);
    return texture->GetPixel(x, y).w;
}

bool ImageGraphic::IsRaycastLocationValid(glm::vec2 screenPoint) const
{
    // A threshold of zero or less accepts every point without reading a pixel, and a plain colour
    // has no picture to test.
    if (_alphaHitThreshold <= 0.0f || !_sprite)
        return true;
    return AlphaAt(screenPoint) >= _alphaHitThreshold;
}

}  // namespace Engine
