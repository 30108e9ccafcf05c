#pragma once
// The backdrop behind the small banner: stays only when an ad facade is present and has a
// small banner ready; otherwise its object is switched off.
#include "platform/core/core.h"

namespace offroad {

class MediationHandler;

class TransparentImageHandler : public Component {
 public:
  Handle<MediationHandler> mediationHandler;

  void awake() override;
  void start() override;
};

}  // namespace offroad
