#pragma once
// The network's inventory: house creatives, each a picture with a click-through link, for
// full-screen ads ("fullscreen"), banners ("banner") and medium rectangles
// ("medium_rectangle"). The list is inventory.json:
//
//   {"creatives": [{"id": "mountain-rally", "format": "fullscreen",
//                   "image": "creatives/mountain_rally_fullscreen.png",
//                   "click_url": "market://details?id=com.offroad.mountainrally"}, ...]}
//
// read from the shipped folder assets/ads, or fetched from an ad server (then every
// picture is fetched from it too). Pictures are decoded once and shared. Used from the
// network's threads only; every call is safe from any thread.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace offroad {

class Texture;

enum class CreativeFormat { FullScreen, Banner, MediumRectangle };
std::string_view creative_format_name(CreativeFormat format);

struct Creative {
  std::string id;
  CreativeFormat format = CreativeFormat::FullScreen;
  std::string image;      // path inside the folder or on the server
  std::string click_url;  // opened when the player taps the ad
  std::shared_ptr<Texture> texture;
};

struct AdInventorySettings {
  std::filesystem::path folder;  // the shipped creatives (assets/ads)
  std::string server_url;        // when set, the inventory comes from there
  int timeout_ms = 5000;
  int64_t max_bytes = 4 << 20;
};

class AdInventory {
 public:
  explicit AdInventory(AdInventorySettings settings);

  // The creative for the n-th fill of a format (the list is read on first use), or an
  // empty result with `error` set: nothing of that format, or the server or the picture
  // could not be read.
  std::optional<Creative> pick(CreativeFormat format, uint64_t n, std::string* error);
  // How many http requests the inventory made (the ad server's side of "no ad request").
  size_t fetches() const;

 private:
  bool load_list_locked(std::string* error);
  bool read_bytes(const std::string& relative, std::string& out, std::string* error);

  AdInventorySettings settings_;
  mutable std::mutex mutex_;
  bool loaded_ = false;
  std::vector<Creative> creatives_;
  size_t fetches_ = 0;
};

// Parses inventory.json; entries with a bad id, format, image path (absolute, "..", back
// slashes) or click link (not http, https or market) are skipped with a warning.
std::vector<Creative> parse_inventory(std::string_view json_text, std::string* error);

// A GET of an http(s) URL with a time limit and a size cap; false with `error` set.
bool http_get(const std::string& url, int timeout_ms, int64_t max_bytes, std::string& body, std::string* error);

}  // namespace offroad
