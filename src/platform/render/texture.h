#pragma once
// Pictures the renderer draws with: pixels kept in memory (RGBA, 8 bits a channel, first
// row at the bottom as OpenGL expects) plus the GPU copy the window renderer makes of them.
// Textures are shared: a material, a UI image and a scene field may all hold the same one.
//
//   auto grass = Texture::find("grass");          // procedural or assets/textures/grass.png
//   auto tex = Texture::create(250, 250);          // a blank picture to fill later
//   tex->load_image_bytes(downloaded_bytes);       // PNG/JPEG bytes from a web request
//   auto mirror = Texture::find("render:Reflection"); // a render target a camera draws into
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/math.h"

namespace offroad {

// A plain RGBA picture in memory, first row at the top (as image files and screenshots
// store them).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes a PNG; false with `error` set when it cannot.
bool write_png(const std::filesystem::path& file, const Picture& image, std::string* error = nullptr);

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Nearest };

// What a renderer keeps for a texture on the GPU; freed with the texture.
class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

class Texture {
 public:
  Texture(int width, int height);

  // A texture of the given size filled with one colour.
  static std::shared_ptr<Texture> create(int width, int height, Color fill = {1, 1, 1, 1});
  // A texture by name: a file under assets/textures (name.png / .jpg) if there is one,
  // else one of the built-in procedural pictures (texture_library.h). Null for an unknown
  // name. The same name gives the same texture while someone holds it.
  static std::shared_ptr<Texture> find(std::string_view name);
  // From image file bytes (PNG, JPEG, BMP, TGA...); null with `error` set when they are not
  // a picture.
  static std::shared_ptr<Texture> from_image_bytes(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static std::shared_ptr<Texture> from_file(const std::filesystem::path& file, std::string* error = nullptr);
  // A texture whose picture `make` paints the first time its size or pixels are asked for
  // (or it is changed). Its wrap, filter and mipmap settings are its own, not the made
  // picture's. Safe to first use from any thread.
  static std::shared_ptr<Texture> deferred(std::function<std::shared_ptr<Texture>()> make);
  // A render target: a picture that a camera draws into on the GPU (Camera::target_texture)
  // and materials sample. Its pixels in memory stay blank; the GPU copy is the picture.
  // Texture::find("render:<name>") gives a shared one of 256 x 256 by name, so a camera and
  // the materials that show its picture can name the same target in scene files.
  static std::shared_ptr<Texture> render_target(int width, int height);

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  int width() const { return painted().width_; }
  int height() const { return painted().height_; }

  // Pixels, row 0 at the bottom.
  const std::vector<uint8_t>& pixels() const { return painted().pixels_; }
  Color get_pixel(int x, int y) const;
  void set_pixel(int x, int y, const Color& color);
  // Replaces all pixels (row 0 at the bottom); sizes must match.
  void set_pixels(std::span<const uint8_t> rgba);
  void fill(const Color& color);
  // Writes a block of RGBA pixels (rows bottom first) at (x, y); parts outside are cut.
  void set_region(int x, int y, int width, int height, std::span<const uint8_t> rgba);
  // Changes size; the content is cleared to transparent black.
  void resize(int width, int height);

  bool is_render_target() const { return render_target_; }
  // Render targets: what the camera that last drew into it saw, as its view-projection
  // (shaders that look a direction up in the picture need it), and how often it was drawn.
  struct Capture {
    Mat4 view_projection{1};
    int64_t count = 0;
  };
  const Capture& capture() const { return capture_; }
  // Set by the renderer after it drew into this target.
  void captured(const Mat4& view_projection) const {
    capture_.view_projection = view_projection;
    ++capture_.count;
  }
  // Replaces the content and size with decoded image bytes; false (content kept) when
  // the bytes are not a picture.
  bool load_image_bytes(std::span<const uint8_t> bytes, std::string* error = nullptr);
  // Marks pixel changes made through set_pixel as ready for the GPU (set_pixels, fill,
  // resize and load do it themselves).
  void apply() {
    painted();
    ++version_;
  }

  TextureWrap wrap = TextureWrap::Repeat;
  TextureFilter filter = TextureFilter::Linear;
  bool mipmaps = true;

  // Grows with every change the GPU copy must follow.
  uint64_t version() const { return painted().version_; }
  // Whether the picture is in memory yet (a deferred one before its first use is not).
  bool is_painted() const { return !deferred_ || deferred_->done.load(std::memory_order_acquire); }
  // The renderer's GPU copy (set by the renderer only).
  GpuResource* gpu() const { return gpu_.get(); }
  void set_gpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }

  // The picture with the first row at the top.
  Picture to_image() const;

 private:
  struct Deferred {
    std::function<std::shared_ptr<Texture>()> make;
    std::once_flag once;
    std::atomic<bool> done{false};
  };
  // This texture with its picture made (a no-op unless deferred).
  const Texture& painted() const {
    if (deferred_ && !deferred_->done.load(std::memory_order_acquire)) paint_deferred();
    return *this;
  }
  void paint_deferred() const;

  std::string name_;
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  mutable std::unique_ptr<GpuResource> gpu_;
  std::unique_ptr<Deferred> deferred_;
  bool render_target_ = false;
  mutable Capture capture_;
};

using TexturePtr = std::shared_ptr<Texture>;

// Scene files name a texture ("grass", "textures/decal_3") or write null.
template <>
struct FieldTraits<TexturePtr> {
  static void read(TexturePtr& v, const nlohmann::json& j, const FieldReader&);
  static nlohmann::json write(const TexturePtr& v);
  static void remap(TexturePtr&, const ReferenceMap&) {}
};

}  // namespace offroad
