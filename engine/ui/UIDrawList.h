#pragma once
// Every UI rectangle of the loaded scenes, back to front, with what a renderer and the hit tester need:
// its canvas rectangle, the clip of the masks above it, its opacity and input switches from the canvas
// groups above it, its sorting order, and the image and label it draws. Inactive or destroyed subtrees
// are left out, and so are subtrees faded out by a canvas group that also lets taps through (a hidden
// view): they can neither be seen nor hit.
//
// Order: ascending sorting order; within one order, scene-tree order (depth first, the active scene
// before the objects that survive scene loads), so later objects are drawn over earlier ones.
//
// The list is retained: the tree's shape and each object's components are looked up once and kept until
// the shape changes (SceneTreeVersion); each update reads only switches, colours and placements, reuses
// the rectangles whose inputs and parent did not change, and records the canvas rectangles whose pixels
// changed (the damage) for a window that redraws only those. A screen that is up updates without heap
// allocations.
//
// A motion tolerance lets slow motion wait: an element that only moved, by no more than the tolerance
// from where it was last drawn, and is still moving, keeps its drawn state and is not damaged (it is
// pending). Once it comes to rest it is damaged at once, and a pending element that touches any damage is
// damaged wholly, so every element on screen shows either wholly as last drawn or wholly as now.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class SceneManager;
class SceneObject;
class Scene;
class Canvas;
class CanvasGroup;
class RectMask;
class Image;
class RawImage;
class Label;
class VideoTexture;
class Sprite;

struct UIElement {
  SceneObject* object = nullptr;
  RectTransform* rect = nullptr;
  // The object's enabled image, raw image (video frames) and label, when it has them.
  const Image* image = nullptr;
  const RawImage* rawImage = nullptr;
  const Label* label = nullptr;
  Rect canvasRect{};
  bool clipped = false;
  Rect clipRect{};
  float alpha = 1.0f;
  // Degrees about the rectangle's centre, as drawn (layout ignores it).
  float rotation = 0.0f;
  bool raycastsAllowed = true;
  bool interactionAllowed = true;
  int sortingOrder = 0;
  int treeIndex = 0;

  // Inside both the rectangle and the clip.
  bool Contains(Vec2 canvasPoint) const {
    return canvasRect.Contains(canvasPoint) && (!clipped || clipRect.Contains(canvasPoint));
  }
  // Drawn at all: faded-out elements only take part in hit testing.
  bool Visible() const { return alpha > 0.001f; }
};

class UIDrawList {
 public:
  // At most this many separate damage rectangles; beyond it they merge into their bounding box.
  static constexpr std::size_t MAX_DAMAGE_RECTS = 12;

  UIDrawList();

  // Brings the list up to date with `scenes` and returns it (valid until the next update).
  const std::vector<UIElement>& Update(SceneManager& scenes);
  const std::vector<UIElement>& Elements() const { return _elements; }

  // What the last update changed on screen: everything (the first update, a tree of other scenes, a new
  // canvas), or the canvas rectangles listed in Damage(), which overlap only where one rectangle round
  // both would cover much more. No damage and no full damage: the picture is the same as before.
  bool FullDamage() const { return _fullDamage; }
  const std::vector<Rect>& Damage() const { return _damage; }
  // Whether the last update's damage came from anything drawn before `element` (of this update's list):
  // an element below it that changed, or one that went (where it was in the order is not kept). What
  // Invalidate() marks is drawn over the list, so it does not count. False too when the damage is full.
  bool ChangedUnder(const UIElement& element) const;
  // Marks everything as changed for the next update's readers (a window that was uncovered, resized).
  void InvalidateAll() { _forceFull = true; }
  // Marks a canvas rectangle as changed for the next update: something drawn with the list (an overlay)
  // changed there. It joins that update's damage, so what waits to move and reaches into it is drawn anew.
  void Invalidate(const Rect& rect) { _outside.push_back(rect); }
  // How far (canvas units) a moving element's edges may be from where it was last drawn before it is
  // damaged; 0 (the default) damages every change at once.
  void SetMotionTolerance(float canvasUnits) { _tolerance = canvasUnits > 0.0f ? canvasUnits : 0.0f; }
  float MotionTolerance() const { return _tolerance; }

  // How often the tree was walked afresh; an unchanged tree is walked once.
  std::uint64_t RebuildCount() const { return _rebuilds; }

  // A one-off list of `scenes` (hit testing, screenshots).
  static std::vector<UIElement> Collect(SceneManager& scenes);
  // From the current engine's scenes.
  static std::vector<UIElement> Collect();

 private:
  // What an element looked like when last drawn: a change in any of it damages its bounds.
  struct DrawnState {
    Rect canvasRect{};
    bool clipped = false;
    Rect clipRect{};
    float alpha = 0.0f;
    float rotation = 0.0f;
    const Image* image = nullptr;
    const Label* label = nullptr;
    Color imageColor{};
    const Sprite* spriteAsset = nullptr;
    std::string sprite;
    float fill = 1.0f;
    int imageShape = 0;  // type, method, origin, direction and aspect packed together
    const RawImage* rawImage = nullptr;
    Color rawColor{};
    const VideoTexture* texture = nullptr;
    std::uint64_t textureVersion = 0;
    Color labelColor{};
    std::string text;
    std::string fontMaterial;
    float fontSize = 0.0f;
    int alignment = 0;
  };
  struct Node {
    SceneObject* object = nullptr;
    int depth = 0;
    int end = 0;  // one past the last node of this subtree
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask* mask = nullptr;
    Image* image = nullptr;
    RawImage* rawImage = nullptr;
    Label* label = nullptr;
    int groupsBegin = 0;
    int groupsEnd = 0;
    // The cached layout and the inputs it was made from.
    bool layoutValid = false;
    Vec2 inputs[6]{};
    std::uint64_t layoutStamp = 0;  // changes whenever the layout does
    std::uint64_t parentStamp = 0;  // the parent layout's stamp this one was made from
    RectLayout layout{};
    // Drawing.
    std::uint64_t drawnUpdate = 0;  // the update that last drew it
    Rect bounds{};                  // the canvas pixels it covered then
    DrawnState drawn;
    // Its geometry in the last update that listed it visible: a change since then is motion.
    Rect seenRect{};
    Rect seenClip{};
  };
  // An element left as drawn this update: the node and its place in the tree-order list.
  struct Pending {
    int node = 0;
    int element = 0;
  };
  struct Inherited {
    float alpha = 1.0f;
    bool raycasts = true;
    bool interaction = true;
    int sortingOrder = 0;
    bool clipped = false;
    Rect clip{};
    const RectLayout* parentLayout = nullptr;
    std::uint64_t parentStamp = 0;
  };

  // Walks the tree afresh. `keep`: what the last update drew is carried over to the same objects, so only
  // what came, went or changed is damaged; false when it cannot be (objects drawn before came out in
  // another order), and everything must be repainted.
  bool Rebuild(SceneManager& scenes, bool keep);
  void AddNodes(SceneObject& object, int depth);
  void Walk();
  void CheckDrawn(Node& node, const UIElement& element);
  void Redraw(Node& node, const UIElement& element, bool wasDrawn);
  void PromotePending();
  bool TouchesDamage(const Rect& rect) const;
  void AddDamage(Rect rect);
  // Where in the drawing order the lowest change of this update lies: (sorting order, tree index).
  void NoteChange(int sortingOrder, int treeIndex);

  std::vector<Node> _nodes;
  std::vector<Node> _oldNodes;
  std::vector<std::pair<const SceneObject*, int>> _carried;
  std::vector<CanvasGroup*> _groups;
  std::vector<Inherited> _stack;
  std::vector<UIElement> _treeOrder;
  std::vector<UIElement> _elements;
  std::vector<int> _drawnNodes;
  std::vector<int> _previouslyDrawn;
  std::vector<Rect> _damage;
  std::vector<Pending> _pending;
  float _tolerance = 0.0f;
  std::uint64_t _treeVersion = 0;
  const Scene* _active = nullptr;
  const Scene* _surviving = nullptr;
  Rect _canvas{};
  std::uint64_t _updates = 0;
  std::uint64_t _rebuilds = 0;
  std::uint64_t _stamps = 0;
  bool _fullDamage = true;
  bool _changed = false;
  int _lowestOrder = 0;
  int _lowestIndex = 0;
  std::vector<Rect> _outside;
  bool _forceFull = true;
};

}  // namespace engine
