#pragma once
// A texture drawn as it is (downloaded promotion pictures, colour-picker squares): either
// a picture file by name, or a texture object the game made at run time, which wins when
// set. `uv_rect` (x, y, width, height in 0..1) picks the part of the texture shown.
#include <memory>
#include <string>

#include "platform/ui/graphic.h"

namespace offroad {

class Texture;  // the renderer's texture

class RawImage : public Graphic {
 public:
  std::string texture_name;
  Vec4 uv_rect{0, 0, 1, 1};

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void set_texture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  bool has_texture() const { return texture_ != nullptr || !texture_name.empty(); }

  static void register_type(TypeRegistry& registry);

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace offroad
