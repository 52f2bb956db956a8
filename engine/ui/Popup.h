#pragma once
// A view shown above the screens, made fresh from the popup database for each opening and destroyed once
// it has finished hiding. Its settings say how it meets the back key and taps on its overlay (the dimmed
// area around its content); its canvas gives its drawing order.
//
// The back key is not handled here: whoever stacks popups reads hideOnBackButton. A popup with
// blockBackButton disables the normal back-button stream from the moment it starts to show until it has
// finished hiding (or is destroyed).

#include <functional>
#include <memory>
#include <string>

#include "engine/messaging/Signal.h"
#include "engine/messaging/Subscription.h"
#include "engine/ui/View.h"

namespace engine {

class Popup : public View {
 public:
  // The drawing order of a popup until someone sets another; the highest the framework itself uses.
  static constexpr int MAX_POPUP_SORTING_ORDER = 3276;

  bool hideOnBackButton = true;
  bool blockBackButton = false;
  bool hideOnClickOverlay = false;
  bool destroyOnHidden = true;

  // A tap on the overlay, whether or not it hides the popup.
  Signal<> onOverlayClick;

  Popup();

  // The name it was made under in the popup database; empty for a popup made by hand.
  const std::string& PopupName() const { return _popupName; }

  // Makes `overlay` the popup's overlay: taps on it reach OnOverlayClicked. It gets a button if it has none.
  void SetOverlay(SceneObject& overlay);
  // The overlay's object, or null.
  SceneObject* Overlay() const;
  void OnOverlayClicked();

  int SortingOrder() const;
  // Changes the drawing order at once.
  void ApplySortingOrder(int sortingOrder);

  // Hears every popup as it starts to show (shown = true) and as it starts to hide, or is destroyed
  // while on screen without hiding (false): traces and tests watch popups come and go through it.
  using ShowHideListener = std::function<void(const Popup& popup, bool shown)>;
  static int AddShowHideListener(ShowHideListener listener);
  static void RemoveShowHideListener(int id);
  // The name listeners should use: the popup database's, else the object's.
  const std::string& DisplayName() const;

 private:
  friend class PopupDatabase;

  void FrameworkCreated() override;
  void FrameworkDestroyed() override;
  void FrameworkStateChanged(ViewState state) override;
  void ReleaseBackButton();
  void AnnounceShown(bool shown);

  std::string _popupName;
  bool _holdsBackButton = false;
  bool _announcedShown = false;
  std::weak_ptr<SceneObject> _overlay;
  Subscription _overlayClick;
};

}  // namespace engine
