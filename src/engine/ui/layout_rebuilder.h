#pragma once

namespace Engine {

class RectTransform;

/// Layout work is queued and done once per frame, before the canvases draw: a change marks the outermost layout
/// group above it (or the rectangle itself), and the pass runs the element inputs (children first) and then the
/// controllers (parents first), horizontal before vertical. Nothing marked, nothing done.
namespace LayoutRebuilder {

/// Queues the layout of the outermost chain of layout groups containing `rect`.
void MarkLayoutForRebuild(RectTransform& rect);
/// Lays out `layoutRoot` and everything below it now.
void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);
/// Runs the queued rebuilds (the canvases call it each frame).
void RebuildPending();
bool HasPending();

}  // namespace LayoutRebuilder

/// Reading the combined sizes of the layout elements on one object (highest priority with an opinion wins).
namespace LayoutUtility {

/// axis 0 horizontal, 1 vertical.
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
float GetMinWidth(const RectTransform& rect);
float GetPreferredWidth(const RectTransform& rect);
float GetFlexibleWidth(const RectTransform& rect);
float GetMinHeight(const RectTransform& rect);
float GetPreferredHeight(const RectTransform& rect);
float GetFlexibleHeight(const RectTransform& rect);

}  // namespace LayoutUtility

}  // namespace Engine
