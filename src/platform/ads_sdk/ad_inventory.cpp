/*
 * Supplies ad creatives from a local folder or an ad server. A pick takes the mutex, loads and
 * checks the list if that has not yet succeeded, chooses a creative of the wanted format and
 * decodes its picture on first use. Both the list and the pictures pass through read_bytes, which
 * hides where the bytes come from. The lock is held during file and network reads, so a slow
 * server also delays other callers of the same inventory.
 */
#include "platform/ads_sdk/ad_inventory.h"

#include <fstream>
#include <iterator>

#include <curl/curl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/json_limits.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace offroad {
namespace {

// Accepts 1 to 256 characters of printable ASCII without spaces. The ".." test looks anywhere in
// the text, so "a..b.png" is refused as well as "../b.png"; the colon test rules out drive letters
// and URL schemes.
bool safe_relative_path(std::string_view path) {
  if (path.empty() || path.size() > 256 || path.front() == '/') return false;
  if (path.find("..") != std::string_view::npos || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos)
    return false;
  for (char c : path)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) return false;
  return true;
}

bool allowed_link(std::string_view url) {
  return url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://");
}

// The inverse of creative_format_name; a new format has to be added to both.
std::optional<CreativeFormat> format_from(std::string_view name) {
  if (name == "fullscreen") return CreativeFormat::FullScreen;
  if (name == "banner") return CreativeFormat::Banner;
  if (name == "medium_rectangle") return CreativeFormat::MediumRectangle;
  return std::nullopt;
}

// Passed to on_data through libcurl's user pointer. body belongs to the caller of http_get, and
// too_big records that the size cap, not the network, ended the transfer.
struct Download {
  std::string* body;
  int64_t max_bytes;
  bool too_big = false;
};

size_t on_data(char* data, size_t size, size_t count, void* user) {
  auto* d = static_cast<Download*>(user);
  size_t n = size * count;
  // Tested before appending, so body never grows past the cap. With a cap of 100 and 90 bytes
  // held, a block of 10 is taken and a block of 11 stops the transfer.
  if (static_cast<int64_t>(d->body->size() + n) > d->max_bytes) {
    d->too_big = true;
    return 0;  // stops the transfer
  }
  d->body->append(data, n);
  return n;
}

}  // namespace

std::string_view creative_format_name(CreativeFormat format) {
  switch (format) {
    case CreativeFormat::FullScreen: return "fullscreen";
    case CreativeFormat::Banner: return "banner";
    case CreativeFormat::MediumRectangle: return "medium_rectangle";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

bool http_get(const std::string& url, int timeout_ms, int64_t max_bytes, std::string& body, std::string* error) {
  body.clear();
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    if (error) *error = "only http and https ad servers are used";
    return false;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    if (error) *error = "no http client";
    return false;
  }
  Download download{&body, max_bytes};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed, so a 302 answer ends up in the status check below and counts as a
  // failure.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which matters because requests run on
  // threads other than the main one.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // This limit covers the whole transfer, connecting included, so the two timeouts do not add up.
  // libcurl reads 0 as no overall limit.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_ms));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_ms));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
  CURLcode result = curl_easy_perform(curl);
  long status = 0;
  // Must come before the cleanup, which frees the handle. status stays 0 if no response arrived.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // Checked before result, because stopping in on_data also makes libcurl report a write error,
  // which would hide the real cause.
  if (download.too_big) {
    if (error) *error = fmt::format("answer larger than {} bytes", max_bytes);
    return false;
  }
  if (result != CURLE_OK) {
    if (error) *error = curl_easy_strerror(result);
    return false;
  }
  // libcurl treats a 404 as a successful transfer, so the status needs its own test. body may then
  // hold the server's error page; callers must use it only on true.
  if (status != 200) {
    if (error) *error = fmt::format("http status {}", status);
    return false;
  }
  return true;
}

// error is set only when the document has the wrong shape. A valid list that is empty, or whose
// entries are all skipped, returns an empty vector and leaves error alone.
std::vector<Creative> parse_inventory(std::string_view json_text, std::string* error) {
  std::vector<Creative> out;
  nlohmann::json doc = parse_json_or_discarded(json_text);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("creatives") || !doc["creatives"].is_array()) {
    if (error) *error = "inventory.json is not a list of creatives";
    return out;
  }
  for (const auto& entry : doc["creatives"]) {
    if (!entry.is_object()) continue;
    // A missing key and a value that is not a string both become "", which the checks below refuse
    // for all four keys.
    auto text = [&](const char* key) {
      auto it = entry.find(key);
      return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    Creative c;
    c.id = text("id");
    c.image = text("image");
    c.click_url = text("click_url");
    auto format = format_from(text("format"));
    if (c.id.empty() || c.id.size() > 64 || !format || !safe_relative_path(c.image) || !allowed_link(c.click_url)) {
      log_warning(fmt::format("Ads SDK: inventory entry \"{}\" skipped (id, format, image or link not usable)",
                              c.id.substr(0, 64)));
      continue;
    }
    c.format = *format;
    out.push_back(std::move(c));
  }
  return out;
}

AdInventory::AdInventory(AdInventorySettings settings) : settings_(std::move(settings)) {
  // read_bytes joins address and path by plain concatenation, so the slash has to be there: "ads"
  // plus "inventory.json" would otherwise give "adsinventory.json".
  if (!settings_.server_url.empty() && settings_.server_url.back() != '/') settings_.server_url += '/';
}

size_t AdInventory::fetches() const {
  std::lock_guard lock(mutex_);
  return fetches_;
}

// Call with mutex_ held, since it changes fetches_. A set server address excludes the folder: a
// failed download does not fall back to the shipped files. Failed requests are counted too.
bool AdInventory::read_bytes(const std::string& relative, std::string& out, std::string* error) {
  if (!settings_.server_url.empty()) {
    ++fetches_;
    return http_get(settings_.server_url + relative, settings_.timeout_ms, settings_.max_bytes, out, error);
  }
  std::ifstream in(settings_.folder / relative, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("{} cannot be read", (settings_.folder / relative).string());
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (static_cast<int64_t>(out.size()) > settings_.max_bytes) {
    if (error) *error = fmt::format("{} is larger than {} bytes", relative, settings_.max_bytes);
    return false;
  }
  return true;
}

// loaded_ is set only once at least one creative is usable, so after a failure the next pick reads
// the list again.
bool AdInventory::load_list_locked(std::string* error) {
  if (loaded_) return true;
  std::string text;
  if (!read_bytes("inventory.json", text, error)) return false;
  std::string why;
  creatives_ = parse_inventory(text, &why);
  if (creatives_.empty()) {
    // An empty why means the list parsed but left nothing usable.
    if (error) *error = why.empty() ? "the inventory is empty" : why;
    return false;
  }
  loaded_ = true;
  return true;
}

std::optional<Creative> AdInventory::pick(CreativeFormat format, uint64_t n, std::string* error) {
  std::lock_guard lock(mutex_);
  if (!load_list_locked(error)) return std::nullopt;
  std::vector<Creative*> matching;
  for (auto& c : creatives_)
    if (c.format == format) matching.push_back(&c);
  if (matching.empty()) {
    if (error) *error = fmt::format("no {} creative in the inventory", creative_format_name(format));
    return std::nullopt;
  }
  // Rotates through the matches: with three of them, n = 1, 2, 3, 4 gives indexes 1, 2, 0, 1. The
  // reference points into creatives_, so the texture stored below is kept for later picks.
  Creative& chosen = *matching[n % matching.size()];
  if (!chosen.texture) {
    std::string bytes;
    // A picture that cannot be read fails this pick without trying another creative. texture stays
    // null, so a later pick of the same creative tries again.
    if (!read_bytes(chosen.image, bytes, error)) return std::nullopt;
    std::string why;
    auto texture = Texture::from_image_bytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &why);
    if (!texture) {
      if (error) *error = fmt::format("{} is not a picture: {}", chosen.image, why);
      return std::nullopt;
    }
    texture->set_name("ad:" + chosen.id);
    texture->wrap = TextureWrap::Clamp;
    texture->mipmaps = false;
    chosen.texture = std::move(texture);
  }
  // Returns a copy that shares the decoded texture with the stored entry.
  return chosen;
}

}  // namespace offroad
