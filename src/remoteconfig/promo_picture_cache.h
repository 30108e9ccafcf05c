#pragma once
// The promotion pictures kept in the player's data folder: one file per promoted app and
// kind, named package id + suffix + ".png" ("com.studio.game#icon.png"). Package ids come
// from downloaded documents, so a name is only built from an id of the package-id
// alphabet, and a picture is kept only when it decodes, written whole through a temporary
// file so that a half-written picture is never read back.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/sequence.h"

namespace offroad {

class Engine;
class Texture;
struct WebRequestOptions;

namespace promo {

// Letters, digits, "_" and "." between non-empty parts ("com.studio.game"), at most 255
// characters. No path separators, no "..", nothing that leaves the data folder.
bool is_valid_package_id(std::string_view id);

// data_folder / (id + suffix + ".png"), or nothing for an id that is not valid.
std::optional<std::filesystem::path> cache_file(const std::filesystem::path& data_folder, std::string_view id,
                                                std::string_view suffix);

// Largest width or height a promotion picture may have.
inline constexpr int max_picture_side = 2048;

// The decoded picture, or null (with `error` set) for bytes that are not a picture, are
// cut short or are larger than max_picture_side on a side.
std::shared_ptr<Texture> decode_picture(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::shared_ptr<Texture> read_picture(const std::filesystem::path& file, std::string* error = nullptr);

// Writes the bytes through a temporary file beside `file` and renames it into place.
bool write_file_whole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// The store page of a promoted app: "market://details?id=" + id by default, or the https
// form the setting "promotion.store_link_prefix" names. Nothing for an invalid id.
std::optional<std::string> store_link(const Engine& engine, std::string_view id);

// How promotion pictures are fetched: web addresses only (the web client refuses file://
// unless asked), a size cap and a time limit
// ("promotion.max_picture_bytes", "promotion.request_timeout_seconds").
WebRequestOptions picture_request_options(const Engine& engine);

// --- The steps every promotion that shows a picture takes -------------------------------

// The picture kept in `file`, or null when there is none. A damaged file is deleted (with
// a warning) so that the picture is fetched anew.
std::shared_ptr<Texture> take_cached_picture(const std::filesystem::path& file);

// What fetching a promotion's picture came to.
struct PictureFetch {
  enum class Outcome {
    RequestFailed,  // no answer, or an error: the entry stays on its list
    Unusable,       // the answer is not a usable picture: the entry is taken off its list
    Fetched,        // `picture` holds it
  };
  Outcome outcome = Outcome::RequestFailed;
  std::shared_ptr<Texture> picture;
  bool kept = false;  // the picture was written to the cache file (a failed write only warns)
};

// Fetches the picture `entry` links to and keeps it in `file`: a sequence the promotion's
// own sequence awaits, then reads `result`. A failed request logs "icon not find"; an
// unusable answer warns and takes `entry` off `list`, the promotion's list of entries.
//
//   auto fetched = std::make_shared<promo::PictureFetch>();
//   Sequence fetch = promo::fetch_picture(engine(), entry, *file, PromoAdIds::Iconlist, fetched);
//   co_await fetch;
Sequence fetch_picture(Engine& engine, std::string entry, std::filesystem::path file, std::vector<std::string>& list,
                       std::shared_ptr<PictureFetch> result);

}  // namespace promo
}  // namespace offroad
