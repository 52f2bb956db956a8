#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTreeVersion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UICanvas.h"

namespace engine {
namespace {

// Damage is widened by this much (canvas units, a couple of window pixels) for edges that antialiasing
// and rounding to pixels spread.
constexpr float DAMAGE_MARGIN = 4.0f;

// Disabled components are found too: Walk asks images, labels, canvases and masks for Enabled() on
// every update.
template <typename T>
T* FirstLive(const SceneObject& object) {
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

bool Empty(const Rect& rect) { return rect.width <= 0.0f || rect.height <= 0.0f; }

// Rectangles that merely share an edge count as overlapping, so AddDamage merges neighbours as
// well.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax();
}

float AreaOf(const Rect& rect) { return rect.width * rect.height; }

// Sharing more than an edge: rectangles that only touch stay apart in the damage (a frame's four sides).
bool SharesArea(const Rect& a, const Rect& b) {
  return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

Rect Union(const Rect& a, const Rect& b) {
  return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                          {std::max(a.XMax(), b.XMax()), std::max(a.YMax(), b.YMax())});
}

Rect Inflate(const Rect& rect, float dx, float dy) {
  return {rect.x - dx, rect.y - dy, rect.width + 2 * dx, rect.height + 2 * dy};
}

// Every edge of `a` within `tolerance` of the same edge of `b`.
bool EdgesWithin(const Rect& a, const Rect& b, float tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
         std::abs(a.XMax() - b.XMax()) <= tolerance && std::abs(a.YMax() - b.YMax()) <= tolerance;
}

// The canvas pixels an element may touch: its rectangle, turned when it is rotated, text spilling above
// and below its box, within its clip.
Rect BoundsOf(const UIElement& element) {
  Rect bounds = element.canvasRect;
  // The square whose side is the diagonal holds the rectangle turned to any angle about its
  // centre: 30 x 40 has a diagonal of 50, so half is 25 and the bounds become 50 x 50. Whole turns
  // keep the plain rectangle.
  if (std::fmod(std::abs(element.rotation), 360.0f) > 0.01f) {
    const float half = 0.5f * std::hypot(bounds.width, bounds.height);
    const Vec2 centre = bounds.Center();
    bounds = {centre.x - half, centre.y - half, 2 * half, 2 * half};
  }
  if (element.label != nullptr) {
    // Wrapped text is centred on its box and may be taller than it: estimate its lines from the text's
    // length (bytes overcount letters, which errs on the safe side) and a generous line height.
    const Label& label = *element.label;
    // With font size 50 a letter advances about 30, so a box 310 wide takes 10 per line and 25
    // bytes make 3 lines. Those need 3 * 1.3 * 50 = 195 units; in a box 95 high, 50 spill out
    // above and 50 below. The lower limits of 1 keep tiny fonts and narrow boxes from dividing by
    // zero.
    const float advance = 0.6f * label.fontSize;
    const float perLine = std::max(1.0f, std::floor(bounds.width / std::max(advance, 1.0f)));
    const float lines = std::max(1.0f, std::ceil(static_cast<float>(label.text.size()) / perLine));
    const float spill = std::max(0.0f, (lines * 1.3f * label.fontSize - bounds.height) / 2.0f);
    bounds = Inflate(bounds, 0.0f, spill);
  }
  bounds = Inflate(bounds, DAMAGE_MARGIN, DAMAGE_MARGIN);
  if (element.clipped) bounds = bounds.Intersect(element.clipRect);
  return bounds;
}

// Packs the fields that shape the drawn image into one number for a single comparison: type from
// bit 0, fill method from bit 2, origin in bits 6 to 8, then two flags. Type 1, method 2, origin 1
// and clockwise give 1 + 8 + 64 + 512 = 585. Type has to stay below 4 and fill method below 16, or
// their bits run into the next field.
int ShapeOf(const Image& image) {
  return static_cast<int>(image.type) | static_cast<int>(image.fillMethod) << 2 | (image.fillOrigin & 7) << 6 |
         (image.fillClockwise ? 1 << 9 : 0) | (image.preserveAspect ? 1 << 10 : 0);
}

}  // namespace

// One more than the limit, because AddDamage appends first and collapses the list afterwards.
UIDrawList::UIDrawList() { _damage.reserve(MAX_DAMAGE_RECTS + 1); }

const std::vector<UIElement>& UIDrawList::Update(SceneManager& scenes) {
  ++_updates;
  _damage.clear();
  _changed = false;
  _fullDamage = _forceFull;
  _forceFull = false;
  const Rect canvas = UICanvas::CanvasRect();
  if (canvas != _canvas) {
    _canvas = canvas;
    _fullDamage = true;
    for (Node& node : _nodes) node.layoutValid = false;
  }
  const bool sameScenes = _active == &scenes.ActiveScene() && _surviving == &scenes.SurvivingScene();
  if (_treeVersion != SceneTreeVersion::Current() || !sameScenes) {
    // Objects that came or went in the same scenes (a muzzle flare) damage only their own places.
    if (!Rebuild(scenes, sameScenes && !_fullDamage)) _fullDamage = true;
  }
  Walk();
  _outside.clear();
  if (_fullDamage) _damage.clear();
  return _elements;
}

bool UIDrawList::Rebuild(SceneManager& scenes, bool keep) {
  ++_rebuilds;
  _treeVersion = SceneTreeVersion::Current();
  _active = &scenes.ActiveScene();
  _surviving = &scenes.SurvivingScene();
  std::swap(_oldNodes, _nodes);
  _nodes.clear();
  _groups.clear();
  for (Scene* scene : {&scenes.ActiveScene(), &scenes.SurvivingScene()}) {
    for (const auto& root : scene->Roots()) AddNodes(*root, 0);
  }
  int depth = 0;
  for (const Node& node : _nodes) depth = std::max(depth, node.depth);
  _stack.assign(static_cast<std::size_t>(depth) + 2, Inherited{});
  _treeOrder.reserve(_nodes.size());
  _elements.reserve(_nodes.size());
  _drawnNodes.reserve(_nodes.size());
  _previouslyDrawn.reserve(_nodes.size());
  _pending.reserve(_nodes.size());
  _drawnNodes.clear();
  if (keep) {
    // The objects drawn in the last update, by address, and where each stood in the old tree.
    _carried.clear();
    for (std::size_t i = 0; i < _oldNodes.size(); ++i) {
      if (_oldNodes[i].drawnUpdate + 1 == _updates) _carried.emplace_back(_oldNodes[i].object, static_cast<int>(i));
    }
    std::sort(_carried.begin(), _carried.end());
    int lastOld = -1;
    for (std::size_t i = 0; keep && i < _nodes.size(); ++i) {
      Node& node = _nodes[i];
      auto found =
          std::lower_bound(_carried.begin(), _carried.end(), std::pair<const SceneObject*, int>{node.object, -1});
      if (found == _carried.end() || found->first != node.object) continue;
      // Drawn before in another order: what overlaps may now stack differently.
      if (found->second <= lastOld) {
        keep = false;
        break;
      }
      lastOld = found->second;
      Node& old = _oldNodes[static_cast<std::size_t>(found->second)];
      node.drawnUpdate = old.drawnUpdate;
      node.bounds = old.bounds;
      node.drawn = std::move(old.drawn);
      node.seenRect = old.seenRect;
      node.seenClip = old.seenClip;
      old.drawnUpdate = 0;  // carried
      _drawnNodes.push_back(static_cast<int>(i));
    }
    // What was drawn and is gone from the tree leaves a hole to repaint.
    if (keep) {
      for (const auto& [object, index] : _carried) {
        const Node& old = _oldNodes[static_cast<std::size_t>(index)];
        if (old.drawnUpdate + 1 == _updates) {
          _outside.push_back(old.bounds);
          NoteChange(std::numeric_limits<int>::min(), 0);
        }
      }
    }
  }
  if (!keep) {
    // Nothing of the old tree is known to be on screen any more: the full damage covers it.
    _drawnNodes.clear();
  }
  _oldNodes.clear();
  return keep;
}

// Lays the tree out parent first, with each subtree in one unbroken run. A parent at index 3 with
// two leaf children has them at 4 and 5 and gets end = 6, the index Walk jumps to when it skips
// the subtree.
void UIDrawList::AddNodes(SceneObject& object, int depth) {
  if (object.IsDestroyed()) return;
  const int index = static_cast<int>(_nodes.size());
  _nodes.emplace_back();
  {
    // This reference must not outlive the block: the recursion below appends to _nodes, which may
    // move its storage. That is why `end` is set through the index.
    Node& node = _nodes.back();
    node.object = &object;
    node.depth = depth;
    node.rect = FirstLive<RectTransform>(object);
    node.canvas = FirstLive<Canvas>(object);
    node.mask = FirstLive<RectMask>(object);
    node.image = FirstLive<Image>(object);
    node.rawImage = FirstLive<RawImage>(object);
    node.label = FirstLive<Label>(object);
    // All live groups of an object count, not just the first, so the node keeps a range into the
    // shared _groups.
    node.groupsBegin = static_cast<int>(_groups.size());
    for (const auto& component : object.Components()) {
      if (component->IsDestroyed()) continue;
      if (auto* group = dynamic_cast<CanvasGroup*>(component.get())) _groups.push_back(group);
    }
    node.groupsEnd = static_cast<int>(_groups.size());
  }
  for (const auto& child : object.Children()) AddNodes(*child, depth + 1);
  _nodes[static_cast<std::size_t>(index)].end = static_cast<int>(_nodes.size());
}

void UIDrawList::Walk() {
  _treeOrder.clear();
  std::swap(_previouslyDrawn, _drawnNodes);
  _drawnNodes.clear();
  _pending.clear();
  _stack[0] = Inherited{};
  const int count = static_cast<int>(_nodes.size());
  for (int i = 0; i < count;) {
    Node& node = _nodes[static_cast<std::size_t>(i)];
    SceneObject& object = *node.object;
    if (!object.ActiveSelf() || object.IsDestroyed()) {
      i = node.end;
      continue;
    }
    Inherited state = _stack[static_cast<std::size_t>(node.depth)];
    for (int g = node.groupsBegin; g < node.groupsEnd; ++g) {
      const CanvasGroup* group = _groups[static_cast<std::size_t>(g)];
      if (!group->Enabled()) continue;
      state.alpha *= group->alpha;
      state.raycasts = state.raycasts && group->allowsHitTests;
      state.interaction = state.interaction && group->interactable;
    }
    // Neither seen nor hit: a hidden view's whole subtree is passed over.
    if (state.alpha <= 0.001f && !state.raycasts) {
      i = node.end;
      continue;
    }
    if (node.canvas != nullptr && node.canvas->Enabled()) state.sortingOrder = node.canvas->sortingOrder;
    if (node.rect != nullptr) {
      const RectTransform& rect = *node.rect;
      const Vec3& scale = object.GetTransform().localScale;
      const Vec2 inputs[6] = {rect.anchorMin,         rect.anchorMax,        rect.pivot,
                              rect.sizeBeyondAnchors, rect.anchoredPosition, {scale.x, scale.y}};
      // A subtree that was inactive while its parent moved still sees the move: the parent's stamp differs.
      if (!node.layoutValid || node.parentStamp != state.parentStamp || !std::equal(inputs, inputs + 6, node.inputs)) {
        const RectLayout layout = rect.LayoutIn(state.parentLayout);
        if (!node.layoutValid || !(layout == node.layout)) node.layoutStamp = ++_stamps;
        node.layout = layout;
        node.layoutValid = true;
        node.parentStamp = state.parentStamp;
        std::copy(inputs, inputs + 6, node.inputs);
      }
      state.parentLayout = &node.layout;
      state.parentStamp = node.layoutStamp;

      UIElement element;
      element.object = &object;
      element.rect = node.rect;
      element.image =
          node.image != nullptr && node.image->Enabled() && !node.image->IsDestroyed() ? node.image : nullptr;
      element.rawImage = node.rawImage != nullptr && node.rawImage->Enabled() && !node.rawImage->IsDestroyed()
                             ? node.rawImage
                             : nullptr;
      element.label =
          node.label != nullptr && node.label->Enabled() && !node.label->IsDestroyed() ? node.label : nullptr;
      element.canvasRect = node.layout.canvas;
      element.clipped = state.clipped;
      element.clipRect = state.clip;
      element.alpha = state.alpha;
      element.rotation = object.GetTransform().localEulerAngles.z;
      element.raycastsAllowed = state.raycasts;
      element.interactionAllowed = state.interaction;
      element.sortingOrder = state.sortingOrder;
      element.treeIndex = static_cast<int>(_treeOrder.size());
      _treeOrder.push_back(element);
      if (element.Visible()) CheckDrawn(node, element);
      if (node.mask != nullptr && node.mask->Enabled()) {
        state.clip = state.clipped ? state.clip.Intersect(element.canvasRect) : element.canvasRect;
        state.clipped = true;
      }
    }
    if (node.end > i + 1) _stack[static_cast<std::size_t>(node.depth) + 1] = state;
    ++i;
  }
  // What was drawn before and is not now leaves a hole to repaint.
  for (int index : _previouslyDrawn) {
    Node& node = _nodes[static_cast<std::size_t>(index)];
    if (node.drawnUpdate != _updates) {
      AddDamage(node.bounds);
      NoteChange(std::numeric_limits<int>::min(), 0);
    }
  }
  for (const Rect& rect : _outside) AddDamage(rect);
  _outside.clear();
  PromotePending();
  // Stable by sorting order; insertion keeps the tree order within one order and needs no buffer.
  _elements.clear();
  _elements.insert(_elements.end(), _treeOrder.begin(), _treeOrder.end());
  for (std::size_t i = 1; i < _elements.size(); ++i) {
    if (_elements[i - 1].sortingOrder <= _elements[i].sortingOrder) continue;
    UIElement moving = _elements[i];
    std::size_t j = i;
    while (j > 0 && _elements[j - 1].sortingOrder > moving.sortingOrder) {
      _elements[j] = _elements[j - 1];
      --j;
    }
    _elements[j] = moving;
  }
}

void UIDrawList::CheckDrawn(Node& node, const UIElement& element) {
  const int index = static_cast<int>(&node - _nodes.data());
  // Has to be read before drawnUpdate is overwritten. An element that missed even one update
  // counts as new, and under full damage every element does, so its drawn state is recorded
  // afresh.
  const bool wasDrawn = node.drawnUpdate == _updates - 1 && !_fullDamage;
  node.drawnUpdate = _updates;
  _drawnNodes.push_back(index);
  bool moving = false;
  if (_tolerance > 0.0f) {
    // seenRect is where the element was at the last update, drawn.canvasRect where it was last
    // redrawn. With a tolerance of 2 and steps of 0.75, offsets 0.75 and 1.5 are held back and
    // 2.25 is redrawn. If it stops at 1.5 it is no longer moving and is redrawn there. Without a
    // tolerance, any change is redrawn at once.
    moving = node.seenRect != element.canvasRect || (element.clipped && node.seenClip != element.clipRect);
    node.seenRect = element.canvasRect;
    node.seenClip = element.clipRect;
  }
  const DrawnState& drawn = node.drawn;
  const bool sameGeometry =
      drawn.canvasRect == element.canvasRect && (!element.clipped || drawn.clipRect == element.clipRect);
  // The component pointers are compared first; the blocks below then look for changes inside the
  // same component.
  bool same = wasDrawn && drawn.clipped == element.clipped && drawn.alpha == element.alpha &&
              drawn.rotation == element.rotation && drawn.image == element.image && drawn.label == element.label &&
              drawn.rawImage == element.rawImage;
  if (same && element.image != nullptr) {
    const Image& image = *element.image;
    same = drawn.imageColor == image.color && drawn.spriteAsset == image.spriteAsset.get() &&
           drawn.fill == image.FillAmount() && drawn.imageShape == ShapeOf(image) && drawn.sprite == image.sprite;
  }
  if (same && element.rawImage != nullptr) {
    const RawImage& raw = *element.rawImage;
    // The version catches a texture object that stayed the same but reports new content.
    same = drawn.rawColor == raw.color && drawn.texture == raw.texture.get() &&
           drawn.textureVersion == (raw.texture ? raw.texture->Version() : 0);
  }
  if (same && element.label != nullptr) {
    const Label& label = *element.label;
    same = drawn.labelColor == label.color && drawn.fontSize == label.fontSize &&
           drawn.alignment == static_cast<int>(label.alignment) && drawn.text == label.text &&
           drawn.fontMaterial == label.fontMaterial;
  }
  if (same && sameGeometry) return;
  // Only moved, a little, and still on the way: shown as drawn until the motion adds up or stops.
  if (same && moving && EdgesWithin(drawn.canvasRect, element.canvasRect, _tolerance) &&
      (!element.clipped || EdgesWithin(drawn.clipRect, element.clipRect, _tolerance))) {
    _pending.push_back({index, element.treeIndex});
    return;
  }
  Redraw(node, element, wasDrawn);
}

void UIDrawList::Redraw(Node& node, const UIElement& element, bool wasDrawn) {
  DrawnState& drawn = node.drawn;
  NoteChange(element.sortingOrder, element.treeIndex);
  if (wasDrawn) AddDamage(node.bounds);
  node.bounds = BoundsOf(element);
  AddDamage(node.bounds);
  drawn.canvasRect = element.canvasRect;
  drawn.clipped = element.clipped;
  drawn.clipRect = element.clipRect;
  drawn.alpha = element.alpha;
  drawn.rotation = element.rotation;
  drawn.image = element.image;
  drawn.label = element.label;
  drawn.rawImage = element.rawImage;
  if (element.rawImage != nullptr) {
    const RawImage& raw = *element.rawImage;
    drawn.rawColor = raw.color;
    drawn.texture = raw.texture.get();
    drawn.textureVersion = raw.texture ? raw.texture->Version() : 0;
  }
  if (element.image != nullptr) {
    const Image& image = *element.image;
    drawn.imageColor = image.color;
    drawn.spriteAsset = image.spriteAsset.get();
    drawn.fill = image.FillAmount();
    drawn.imageShape = ShapeOf(image);
    if (drawn.sprite != image.sprite) drawn.sprite = image.sprite;
  }
  if (element.label != nullptr) {
    const Label& label = *element.label;
    drawn.labelColor = label.color;
    drawn.fontSize = label.fontSize;
    drawn.alignment = static_cast<int>(label.alignment);
    if (drawn.text != label.text) drawn.text = label.text;
    if (drawn.fontMaterial != label.fontMaterial) drawn.fontMaterial = label.fontMaterial;
  }
}

void UIDrawList::PromotePending() {
  // A window repaints damage with the elements as they are now: a pending element reaching into it would be
  // drawn partly as now and partly as before, so it is redrawn wholly, which may grow the damage further.
  bool grew = true;
  // Each further pass needs at least one element to have left _pending, so this ends. With no
  // damage at all, the held elements simply stay as they were drawn.
  while (grew && !_damage.empty()) {
    grew = false;
    for (std::size_t i = 0; i < _pending.size();) {
      const Pending pending = _pending[i];
      Node& node = _nodes[static_cast<std::size_t>(pending.node)];
      const UIElement& element = _treeOrder[static_cast<std::size_t>(pending.element)];
      // The first test is for where the element is shown now, the second for where it would be
      // drawn.
      if (TouchesDamage(node.bounds) || TouchesDamage(BoundsOf(element))) {
        Redraw(node, element, true);
        // The last entry takes the freed place, so i stays put to look at it next.
        _pending[i] = _pending.back();
        _pending.pop_back();
        grew = true;
      } else {
        ++i;
      }
    }
  }
}

bool UIDrawList::TouchesDamage(const Rect& rect) const {
  // A region is repainted out to whole window pixels: the margin keeps that rounding from reaching an
  // element the region only comes near.
  const Rect reach = Inflate(rect, DAMAGE_MARGIN, DAMAGE_MARGIN);
  for (const Rect& damage : _damage) {
    if (Overlaps(damage, reach)) return true;
  }
  return false;
}

void UIDrawList::NoteChange(int sortingOrder, int treeIndex) {
  if (!_changed || std::pair(sortingOrder, treeIndex) < std::pair(_lowestOrder, _lowestIndex)) {
    _lowestOrder = sortingOrder;
    _lowestIndex = treeIndex;
  }
  _changed = true;
}

bool UIDrawList::ChangedUnder(const UIElement& element) const {
  return !_fullDamage && _changed &&
         std::pair(_lowestOrder, _lowestIndex) < std::pair(element.sortingOrder, element.treeIndex);
}

void UIDrawList::AddDamage(Rect rect) {
  if (_fullDamage) return;
  rect = rect.Intersect(_canvas);
  if (Empty(rect)) return;
  // Merge with what it shares area with, until nothing more, where the merged rectangle is no bigger than
  // the two apart: a moved tile's old and new places become one; a band along the edge and a picture in
  // the middle stay two (overlapping), rather than one rectangle over most of the screen.
  for (std::size_t i = 0; i < _damage.size();) {
    if (SharesArea(_damage[i], rect) && AreaOf(Union(_damage[i], rect)) <= AreaOf(_damage[i]) + AreaOf(rect)) {
      rect = Union(_damage[i], rect);
      _damage[i] = _damage.back();
      _damage.pop_back();
      i = 0;
    } else {
      ++i;
    }
  }
  _damage.push_back(rect);
  if (_damage.size() > MAX_DAMAGE_RECTS) {
    Rect all = _damage[0];
    for (const Rect& each : _damage) all = Union(all, each);
    _damage.clear();
    _damage.push_back(all);
  }
}

// Uses a list of its own, so no layout or damage carries over between calls. The elements are
// copied out because Update returns a reference into that list, and they point at live scene
// objects and components, so they must not be used after those are gone.
std::vector<UIElement> UIDrawList::Collect(SceneManager& scenes) {
  UIDrawList list;
  return list.Update(scenes);
}

std::vector<UIElement> UIDrawList::Collect() { return Collect(Engine::Current().Scenes()); }

}  // namespace engine
