/*
 * Keeps promotion pictures as files named after the promoted app's package id, and fetches those
 * that are not there. Ids and pictures come from outside, so cache_file() and store_link() both go
 * through is_valid_package_id(), and decode_picture() checks the dimensions before it decodes.
 * fetch_picture() downloads, decodes and then stores with write_file_whole(), reporting through a
 * shared PictureFetch. take_cached_picture() reads a stored file back and deletes one that does
 * not decode, so that the caller can fetch it afresh.
 */
#include "remoteconfig/promo_picture_cache.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include <fmt/format.h>
#include <stb/stb_image.h>

#include "platform/core/core.h"
#include "platform/net/web_client.h"
#include "platform/net/web_request.h"
#include "platform/render/texture.h"
#include "remoteconfig/promo_entry.h"

namespace offroad::promo {

// The id ends up in a file name and a link, so only letters, digits, "_" and single dots between
// parts pass: "com.studio.game" does, while "com..game", ".game", "game." and "a/b" do not.
bool is_valid_package_id(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  bool part_empty = true;
  for (char c : id) {
    if (c == '.') {
      if (part_empty) return false;  // a leading ".", or ".." anywhere
      part_empty = true;
      continue;
    }
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!allowed) return false;
    part_empty = false;
  }
  // Catches a trailing dot, which the loop itself lets through.
  return !part_empty;
}

std::optional<std::filesystem::path> cache_file(const std::filesystem::path& data_folder, std::string_view id,
                                                std::string_view suffix) {
  if (!is_valid_package_id(id)) return std::nullopt;
  // "com.studio.game" with the suffix "#icon" gives "com.studio.game#icon.png"; the suffix keeps
  // an app's icon and full-screen picture apart.
  return data_folder / fmt::format("{}{}.png", id, suffix);
}

std::shared_ptr<Texture> decode_picture(std::span<const std::uint8_t> bytes, std::string* error) {
  // The upper bound is there because stb takes the length as an int.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    if (error) *error = "no picture data";
    return nullptr;
  }
  // The size first, from the header: a small file may claim a huge picture.
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
    if (error) *error = std::string("not a picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > max_picture_side || h > max_picture_side) {
    if (error) *error = fmt::format("picture of {} x {} is larger than {} x {}", w, h, max_picture_side, max_picture_side);
    return nullptr;
  }
  return Texture::from_image_bytes(bytes, error);
}

std::shared_ptr<Texture> read_picture(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return nullptr;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode_picture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, error);
}

bool write_file_whole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string* error) {
  // Written beside the target and then renamed, so that a reader finds either the old file or the
  // complete new one; the process id keeps two running games off each other's temporary file.
  std::filesystem::path temporary = file;
  temporary += fmt::format(".part{}", ::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the test, as a full disk may show only when the buffer is written out. The
    // end of the block then closes the file ahead of the rename.
    out.flush();
    if (!out) {
      if (error) *error = "cannot write " + temporary.string();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    if (error) *error = fmt::format("cannot move {} into place: {}", file.string(), ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::optional<std::string> store_link(const Engine& engine, std::string_view id) {
  if (!is_valid_package_id(id)) return std::nullopt;
  constexpr std::string_view market = "market://details?id=";
  std::string prefix = engine.settings().get_string("promotion.store_link_prefix");
  // Only the store's own forms: the market link, or an https page ending in "id=".
  const bool https_store = prefix.rfind("https://", 0) == 0 && prefix.size() > 11 &&
                           prefix.compare(prefix.size() - 3, 3, "id=") == 0 &&
                           prefix.find_first_of(" \"'<>\\#") == std::string::npos;
  if (!https_store) prefix = market;
  return prefix + std::string(id);
}

WebRequestOptions picture_request_options(const Engine& engine) {
  WebRequestOptions options;
  long long max_bytes = engine.settings().get<long long>("promotion.max_picture_bytes", 4 * 1024 * 1024);
  // Zero or a negative setting means 4 MiB, not "no limit".
  options.max_bytes = max_bytes > 0 ? static_cast<std::size_t>(max_bytes) : 4 * 1024 * 1024;
  double timeout = engine.settings().get<double>("promotion.request_timeout_seconds", 15.0);
  if (timeout > 0) options.timeout = std::chrono::milliseconds(static_cast<long long>(timeout * 1000));
  options.connect_timeout = std::min(options.timeout, options.connect_timeout);
  return options;
}

std::shared_ptr<Texture> take_cached_picture(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  std::string why;
  if (auto picture = read_picture(file, &why)) return picture;
  log_warning(fmt::format("Cached promotion picture {} dropped: {}", file.string(), why));
  std::filesystem::remove(file, ec);
  return nullptr;
}

// entry and file are copies that live through the wait; list is a reference and has to outlive the
// sequence, as the static lists in PromoAdIds do.
Sequence fetch_picture(Engine& engine, std::string entry, std::filesystem::path file, std::vector<std::string>& list,
                       std::shared_ptr<PictureFetch> result) {
  std::shared_ptr<WebRequest> request =
      web_client_of(engine).get(Get_link(entry).value_or(""), picture_request_options(engine));
  auto arrived = wait_until([request] { return request->is_done(); });
  co_await arrived;
  if (request->is_error()) {
    log("icon not find");
    result->outcome = PictureFetch::Outcome::RequestFailed;
    co_return;
  }
  std::string why;
  result->picture = decode_picture(request->bytes(), &why);
  if (!result->picture) {
    log_warning(fmt::format("Promotion picture \"{}\" left out: {}", entry, why));
    std::erase(list, entry);
    result->outcome = PictureFetch::Outcome::Unusable;
    co_return;
  }
  // Set before the write: a picture that cannot be stored is still handed over for showing, and
  // only kept becomes false.
  result->outcome = PictureFetch::Outcome::Fetched;
  result->kept = write_file_whole(file, request->bytes(), &why);
  if (!result->kept) log_warning("Promotion picture not kept: " + why);
}

}  // namespace offroad::promo
