#pragma once
// A view that carries advertisements: when it has become visible it checks the connection, and an
// offline device brings up the lost-connection popup (through NetworkStateEvent on the message hub).

#include "app/views/BaseCustomUIView.h"

namespace quelmar {

class CustomViewShowAds : public BaseCustomUIView {
 public:
  void ExtraActionOnVisible() override;
};

}  // namespace quelmar
