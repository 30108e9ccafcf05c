/*
 * Keeps pictures in memory as four bytes per pixel, bottom row first, and loads, edits, shares and
 * saves them. Lookup by name tries a cache of weak pointers, then picture files, then the built-in
 * pictures; scene fields load through the same path. Methods that touch pixels call painted()
 * first, so that deferred content is in place before it is read or changed. Decoding and to_image
 * both flip the rows, because image files start at the top.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/render/texture_library.h"

namespace offroad {

namespace {

// Clamps first, since converting an out-of-range float to a byte is undefined. Adding 0.5 rounds
// to nearest: 0.5 becomes 128.
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Named textures are shared while someone holds them: a scene that names "grass" in ten
// materials uploads one picture. Entries expire with their last holder.
struct NamedTextures {
  // Guards by_name. find holds it for lookups and inserts, not while a picture loads.
  std::mutex mutex;
  std::unordered_map<std::string, std::weak_ptr<Texture>> by_name;
};
NamedTextures& named_textures() {
  static NamedTextures cache;
  return cache;
}

constexpr std::string_view kRenderTargetPrefix = "render:";

std::shared_ptr<Texture> load_named(std::string_view name) {
  // Named render targets: cameras draw them, so there is no file or picture to look for.
  if (name.starts_with(kRenderTargetPrefix)) {
    // The bare prefix names no target.
    if (name.size() == kRenderTargetPrefix.size()) return nullptr;
    return Texture::render_target(256, 256);
  }
  // A file under assets/textures first: shipped art wins over the built-in picture.
  std::filesystem::path base = default_shipped_data_dir() / "textures";
  std::string stem(name);
  if (stem.rfind("textures/", 0) == 0) stem = stem.substr(9);
  // A stem containing ".." skips the file search and goes on to the built-in pictures.
  if (stem.find("..") == std::string::npos) {
    // The order decides between files with the same stem: .png comes before .jpg. A file that
    // can't be decoded is logged and the next extension is tried.
    for (const char* ext : {".png", ".jpg", ".jpeg", ".tga", ".bmp"}) {
      std::filesystem::path file = base / (stem + ext);
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec)) {
        std::string error;
        if (auto t = Texture::from_file(file, &error)) return t;
        log_error(fmt::format("texture {}: {}", file.string(), error));
      }
    }
  }
  // Big painted surfaces wait for their first use: a scene names many that stay hidden.
  if (procedural_texture_paints_later(stem)) return Texture::deferred([stem] { return make_procedural_texture(stem); });
  return make_procedural_texture(stem);
}

}  // namespace

bool write_png(const std::filesystem::path& file, const Picture& image, std::string* error) {
  // The size must match exactly, because the PNG writer reads width * height * 4 bytes without
  // knowing the buffer's length.
  if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = "empty picture";
    return false;
  }
  // The error code keeps a failed folder creation from throwing; the write below then reports the
  // failure.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Sizes below 1 become 1, so there is at least one pixel, and the content starts as transparent
// black. pixels_ is sized from width_ and height_, so they must be declared before it.
Texture::Texture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

std::shared_ptr<Texture> Texture::create(int width, int height, Color fill_color) {
  auto t = std::make_shared<Texture>(width, height);
  t->fill(fill_color);
  return t;
}

std::shared_ptr<Texture> Texture::find(std::string_view name) {
  if (name.empty()) return nullptr;
  NamedTextures& cache = named_textures();
  std::string key(name);
  {
    // Released before loading, so a slow file doesn't hold up other lookups. Two callers may then
    // load the same picture, which the second lock settles.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.by_name.find(key); it != cache.by_name.end())
      if (auto t = it->second.lock()) return t;
  }
  std::shared_ptr<Texture> t = load_named(name);
  if (!t) return nullptr;
  // Named before it enters the cache, so no other caller can get it without its name.
  t->set_name(key);
  std::lock_guard lock(cache.mutex);
  // Another caller may have made it meanwhile: keep theirs.
  if (auto existing = cache.by_name[key].lock()) return existing;
  cache.by_name[key] = t;
  return t;
}

std::shared_ptr<Texture> Texture::deferred(std::function<std::shared_ptr<Texture>()> make) {
  // One transparent pixel stands in until the picture is made.
  auto t = std::make_shared<Texture>(1, 1);
  t->deferred_ = std::make_unique<Deferred>();
  t->deferred_->make = std::move(make);
  return t;
}

std::shared_ptr<Texture> Texture::render_target(int width, int height) {
  auto t = std::make_shared<Texture>(width, height);
  t->render_target_ = true;
  // Sampled as a view of the surroundings: no repeats at its edges, no mipmaps to keep.
  t->wrap = TextureWrap::Clamp;
  t->mipmaps = false;
  return t;
}

void Texture::paint_deferred() const {
  // Callers arriving together wait for one of them to paint. If make throws, the flag stays unset
  // and the next call tries again.
  std::call_once(deferred_->once, [this] {
    // The picture was this texture's content all along: filling it in is not a change
    // anyone holding the texture could see, hence the const_cast.
    auto& self = const_cast<Texture&>(*this);
    // When nothing is made, the single transparent pixel stays.
    if (std::shared_ptr<Texture> made = deferred_->make ? deferred_->make() : nullptr; made && made.get() != this) {
      self.width_ = made->width();
      self.height_ = made->height();
      self.pixels_ = made->pixels();
    }
    // Frees whatever the function captured, as it won't run again.
    self.deferred_->make = nullptr;
    ++self.version_;
    // Set last, with release order, so a thread that sees it through an acquire load also sees the
    // finished size and pixels.
    deferred_->done.store(true, std::memory_order_release);
  });
}

std::shared_ptr<Texture> Texture::from_image_bytes(std::span<const uint8_t> bytes, std::string* error) {
  auto t = std::make_shared<Texture>(1, 1);
  if (!t->load_image_bytes(bytes, error)) return nullptr;
  return t;
}

std::shared_ptr<Texture> Texture::from_file(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto t = from_image_bytes(bytes, error);
  // The file's stem is a first name; find replaces it with the name it was asked for.
  if (t) t->set_name(file.stem().string());
  return t;
}

bool Texture::load_image_bytes(std::span<const uint8_t> bytes, std::string* error) {
  painted();
  // The decoder takes its length as an int, which sets the upper limit.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    if (error) *error = "no picture data";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which the row copies below depend on.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = std::string("not a picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
    return false;
  }
  // Nothing is changed before decoding succeeds, so a failure leaves the old picture whole.
  width_ = w;
  height_ = h;
  pixels_.resize(static_cast<size_t>(w) * h * 4);
  // Files store the top row first; textures keep the bottom row first.
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels_[static_cast<size_t>(h - 1 - y) * w * 4], data + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
  stbi_image_free(data);
  ++version_;
  return true;
}

Color Texture::get_pixel(int x, int y) const {
  painted();
  // Reads outside the picture return the nearest edge pixel: in a texture 4 wide, x = 9 reads
  // column 3. set_pixel ignores such positions instead.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::set_pixel(int x, int y, const Color& c) {
  painted();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = to_byte(c.r);
  p[1] = to_byte(c.g);
  p[2] = to_byte(c.b);
  p[3] = to_byte(c.a);
}

void Texture::set_pixels(std::span<const uint8_t> rgba) {
  painted();
  if (rgba.size() != pixels_.size()) {
    log_error(fmt::format("texture {}: {} bytes given for a {}x{} picture", name_, rgba.size(), width_, height_));
    return;
  }
  std::copy(rgba.begin(), rgba.end(), pixels_.begin());
  ++version_;
}

void Texture::fill(const Color& c) {
  painted();
  const uint8_t px[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
  ++version_;
}

void Texture::set_region(int x, int y, int w, int h, std::span<const uint8_t> rgba) {
  painted();
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return;
  for (int row = 0; row < h; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= height_) continue;
    for (int col = 0; col < w; ++col) {
      // Clips to the texture while the source index still steps through full rows. With x = -2 and
      // w = 4, source columns 0 and 1 are dropped and 2 and 3 land in columns 0 and 1.
      int tx = x + col;
      if (tx < 0 || tx >= width_) continue;
      std::memcpy(&pixels_[(static_cast<size_t>(ty) * width_ + tx) * 4], &rgba[(static_cast<size_t>(row) * w + col) * 4], 4);
    }
  }
  ++version_;
}

void Texture::resize(int width, int height) {
  painted();
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  // Clears to transparent black; the old picture is neither kept nor scaled.
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  ++version_;
}

Picture Texture::to_image() const {
  painted();
  Picture image{width_, height_, std::vector<uint8_t>(pixels_.size())};
  for (int y = 0; y < height_; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(height_ - 1 - y) * width_ * 4],
                &pixels_[static_cast<size_t>(y) * width_ * 4], static_cast<size_t>(width_) * 4);
  return image;
}

void FieldTraits<TexturePtr>::read(TexturePtr& v, const nlohmann::json& j, const FieldReader&) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) detail::field_type_error("a texture name", j);
  auto t = Texture::find(j.get<std::string>());
  // Thrown before v is assigned, so the field keeps its earlier texture.
  if (!t) throw FieldError("no texture named \"" + j.get<std::string>() + "\" (not in assets/textures, not built in)");
  v = std::move(t);
}

nlohmann::json FieldTraits<TexturePtr>::write(const TexturePtr& v) {
  // An unnamed texture is written as null, because a name is all that read could find it by.
  if (!v || v->name().empty()) return nullptr;
  return v->name();
}

}  // namespace offroad
