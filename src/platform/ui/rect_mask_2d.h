#pragma once
// Clips what is drawn under this element to its rectangle, and ignores pointers outside it
// (the viewport of a scroll area).
#include "platform/core/component.h"

namespace offroad {

class TypeRegistry;

class RectMask2D : public Component {
 public:
  static void register_type(TypeRegistry& registry);
};

}  // namespace offroad
