#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <mutex>

namespace engine::detail {
namespace {

// Timeline positions are products of summed frame times; a step this close to a position is at it.
constexpr double TIME_EPSILON = 1e-9;

// More spare timelines than this are not worth keeping.
constexpr std::size_t MAX_SPARE_TIMELINES = 64;

std::mutex spareMutex;

}  // namespace

SequenceCore::SequenceCore() : TweenCore(0), _items(TakeSpareItems()) { ease = Ease::Linear; }

SequenceCore::~SequenceCore() {
  _items.clear();
  KeepSpareItems(std::move(_items));
}

std::vector<SequenceCore::Item> SequenceCore::TakeSpareItems() {
  std::lock_guard lock(spareMutex);
  auto& spare = Spare();
  if (spare.empty()) return {};
  std::vector<Item> items = std::move(spare.back());
  spare.pop_back();
  return items;
}

void SequenceCore::KeepSpareItems(std::vector<Item>&& items) {
  if (items.capacity() == 0) return;
  std::lock_guard lock(spareMutex);
  auto& spare = Spare();
  if (spare.size() >= MAX_SPARE_TIMELINES) return;
  if (spare.capacity() == 0) spare.reserve(MAX_SPARE_TIMELINES);
  spare.push_back(std::move(items));
}

std::vector<std::vector<SequenceCore::Item>>& SequenceCore::Spare() {
  // Never destroyed: sequences let go by other statics at exit still return their timelines here.
  static auto* spare = new std::vector<std::vector<Item>>();
  return *spare;
}

void SequenceCore::AddTween(double atSeconds, std::shared_ptr<TweenCore> tween) {
  tween->nested = true;
  tween->parent = this;
  durationSeconds = std::max(durationSeconds, atSeconds + tween->SpanSeconds());
  auto at = std::upper_bound(_items.begin(), _items.end(), atSeconds,
                             [](double start, const Item& item) { return start < item.startSeconds; });
  _items.insert(at, Item{atSeconds, std::move(tween), {}});
  _lastStart = atSeconds;
}

void SequenceCore::AddCallback(double atSeconds, std::function<void()> callback) {
  durationSeconds = std::max(durationSeconds, atSeconds);
  auto at = std::upper_bound(_items.begin(), _items.end(), atSeconds,
                             [](double start, const Item& item) { return start < item.startSeconds; });
  _items.insert(at, Item{atSeconds, nullptr, std::move(callback)});
  _lastStart = atSeconds;
}

bool SequenceCore::Contains(const TweenCore* tween) const {
  for (const auto& item : _items) {
    if (!item.tween) continue;
    if (item.tween.get() == tween) return true;
    if (auto* inner = dynamic_cast<const SequenceCore*>(item.tween.get()); inner && inner->Contains(tween)) {
      return true;
    }
  }
  return false;
}

void SequenceCore::Apply(double eased) {
  const double to = std::clamp(eased, 0.0, 1.0) * durationSeconds;
  if (to >= _time) {
    MoveForward(to);
  } else {
    MoveBackward(to);
  }
  _time = to;
  _atLoopStart = false;
}

void SequenceCore::MoveForward(double to) {
  // By index over a snapshot of the size: a callback may not add items (the sequence is playing), but it
  // may kill this sequence, after which nothing more is done.
  for (std::size_t i = 0; i < _items.size() && !Ended(); ++i) {
    const Item& item = _items[i];
    if (item.startSeconds > to + TIME_EPSILON) break;
    if (!item.tween) {
      if (item.startSeconds > _time + TIME_EPSILON || (_atLoopStart && item.startSeconds + TIME_EPSILON >= _time)) {
        Invoke(item.callback, "sequence");
      }
      continue;
    }
    TweenCore& tween = *item.tween;
    const double local = to - item.startSeconds;
    const double span = tween.SpanSeconds();
    // A step already at its end stays there without being told again.
    if (tween.Begun() && tween.PositionSeconds() >= span && local >= span) continue;
    tween.Goto(local);
  }
}

void SequenceCore::MoveBackward(double to) {
  for (std::size_t i = _items.size(); i-- > 0 && !Ended();) {
    const Item& item = _items[i];
    if (!item.tween) continue;  // callbacks run on the way forward only
    TweenCore& tween = *item.tween;
    if (!tween.Begun()) continue;
    const double local = to - item.startSeconds;
    if (local <= 0 && tween.PositionSeconds() <= 0) continue;
    tween.Goto(local);
  }
}

void SequenceCore::Rewind() {
  // Latest first, so where several steps touch one value the earliest one's start value is what remains.
  for (std::size_t i = _items.size(); i-- > 0;) {
    const Item& item = _items[i];
    if (item.tween && item.tween->Begun()) item.tween->Goto(0);
  }
  _time = 0;
  _atLoopStart = true;
}

void SequenceCore::OnEnded() {
  for (auto& item : _items) {
    if (item.tween) item.tween->EndWithParent();
  }
}

void SequenceCore::NotifyEnded() {
  TweenCore::NotifyEnded();
  for (auto& item : _items) {
    if (item.tween) item.tween->NotifyEnded();
  }
}

}  // namespace engine::detail
