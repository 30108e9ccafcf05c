/*
 * Waits for the configuration run to end, then works through Iconlist and FullInst_list in two
 * separate chains. In each, save_next() picks the entry at the current position and starts
 * load_save(), which makes sure the picture is in the cache, advances the position and calls
 * save_next() again, so a list has one download at a time. Both functions serve either list,
 * chosen by Kind. The flags icon_firstload and icon_iterate in PromoAdIds tell PromoIconShower how
 * much of the cache it can count on.
 */
#include "remoteconfig/promo_icon_loader.h"

#include <filesystem>

#include "platform/net/web_client.h"
#include "platform/render/texture.h"
#include "remoteconfig/promo_ad_ids.h"
#include "remoteconfig/promo_config_reader.h"
#include "remoteconfig/promo_entry.h"
#include "remoteconfig/promo_picture_cache.h"

namespace offroad {

void PromoIconLoader::start() {
  engine().dont_destroy_on_load(game_object());
  icon_linkKey = "#icon";
  fullinters_linkKey = "%fulladd";
  start_sequence(wait_for_configuration());
}

Sequence PromoIconLoader::wait_for_configuration() {
  // The lists are known once the configuration reader has finished its run (it removes
  // itself then) or has read every stage.
  auto run_over = wait_until([] { return PromoAdIds::is_ParsingDone || !PromoConfigReader::instance; });
  co_await run_over;
  save_Adicon();
  save_FullInterstAd();
}

void PromoIconLoader::save_Adicon() { save_next(Kind::Icon); }
void PromoIconLoader::save_FullInterstAd() { save_next(Kind::FullScreen); }
Sequence PromoIconLoader::Load_Save_IconRoutine() { return load_save(Kind::Icon); }
Sequence PromoIconLoader::Load_Save_FullintersRoutine() { return load_save(Kind::FullScreen); }

void PromoIconLoader::save_next(Kind kind) {
  const bool icons = kind == Kind::Icon;
  std::vector<std::string>& list = icons ? PromoAdIds::Iconlist : PromoAdIds::FullInst_list;
  if (!PromoAdIds::checkAdIcon || list.empty()) return;
  std::int32_t& position = icons ? iterateicon : iteratefullinters;
  if (position < static_cast<std::int32_t>(list.size())) {
    (icons ? temp_iconlink : temp_fullinterslink) = list[static_cast<std::size_t>(position)];
    start_sequence(icons ? Load_Save_IconRoutine() : Load_Save_FullintersRoutine());
    return;
  }
  (icons ? PromoAdIds::icon_iterate : PromoAdIds::fullinters_iterate) = true;
  // Only the end of the icon list removes the loader; the end of the full-screen list just sets
  // its flag.
  if (icons) destroythis();
}

Sequence PromoIconLoader::load_save(Kind kind) {
  const bool icons = kind == Kind::Icon;
  std::vector<std::string>& list = icons ? PromoAdIds::Iconlist : PromoAdIds::FullInst_list;
  std::int32_t& position = icons ? iterateicon : iteratefullinters;
  // A copy, because the code below waits for a download and drop_entry() erases from the list this
  // text came from.
  const std::string entry = icons ? temp_iconlink : temp_fullinterslink;
  auto drop_entry = [&](const std::string& why) {
    // Not shown and not kept: the entry leaves the list for this run and the next one
    // takes its place.
    log_warning(fmt::format("Promotion picture \"{}\" left out: {}", entry, why));
    // The position stays put, as the next entry slides into it: dropping b from {a, b, c} at
    // position 1 leaves c there.
    std::erase(list, entry);
    save_next(kind);
  };

  const std::optional<std::string> package = Get_package(entry, ".");
  const std::optional<std::filesystem::path> file =
      promo::cache_file(engine().app().persistent_data_path, package.value_or(""), icons ? icon_linkKey : fullinters_linkKey);
  if (!file) {
    drop_entry("its package id is not a valid package id");
    co_return;
  }
  std::error_code ec;
  // A file already there counts as done without being opened.
  if (!std::filesystem::exists(*file, ec)) {
    const std::optional<std::string> link = Get_link(entry);
    std::shared_ptr<WebRequest> request =
        web_client_of(engine()).get(link.value_or(""), promo::picture_request_options(engine()));
    auto arrived = wait_until([request] { return request->is_done(); });
    co_await arrived;
    if (request->is_error()) {
      // This list stops here for the run; the pictures already cached stay usable.
      log("Icon not find.");
      co_return;
    }
    std::string why;
    // Decoded only as a test; the bytes are stored as they came.
    if (!promo::decode_picture(request->bytes(), &why)) {
      drop_entry(why);
      co_return;
    }
    if (!promo::write_file_whole(*file, request->bytes(), &why)) {
      log_warning("Promotion picture not kept: " + why);
      co_return;
    }
  }
  // Entry 0 is the one the icon falls back on while the list is incomplete, so its arrival is
  // announced at once.
  if (position == 0) (icons ? PromoAdIds::icon_firstload : PromoAdIds::fullinters_firstload) = true;
  ++position;
  save_next(kind);
}

void PromoIconLoader::destroythis() {
  stop_all_sequences();
  engine().destroy(&game_object());
}

}  // namespace offroad
