/*
 * Shows a promotion picture from the cache and swaps in others on a timer. icon_Controller()
 * chooses the entry and loadicons() starts the sequences: one shows the current picture, one
 * brings the next into the cache, and CallManageRoutine() swaps them once is_childimage says the
 * next is ready. loadnextimage() then draws another entry and starts the last two again. The temp_
 * fields belong to the icon on show, the tempChild_ fields to the next one; the sequences pass
 * work on through them, so package and URL have to change together.
 */
#include "remoteconfig/promo_icon_shower.h"

#include <filesystem>

#include "platform/render/texture.h"
#include "platform/ui/raw_image.h"
#include "remoteconfig/promo_ad_ids.h"
#include "remoteconfig/promo_entry.h"
#include "remoteconfig/promo_picture_cache.h"

namespace offroad {

void PromoIconShower::on_enable() {
  try {
    tex = Texture::create(250, 250);
    // The new texture holds no promotion picture yet, so the image stays off until show_picture().
    hide_picture();
    if (PromoAdIds::Ads_Purchase) {
      game_object().set_active(false);
      return;
    }
    if (PromoAdIds::is_ParsingDone && PromoAdIds::checkAdIcon && !PromoAdIds::Iconlist.empty()) {
      icon_Controller();
      switch_IconController();
    } else {
      game_object().set_active(false);
    }
  } catch (const std::exception& e) {
    log(std::string("ex-") + e.what());
    game_object().set_active(false);
  }
}

void PromoIconShower::icon_Controller() {
  if (AdiconSwitch) {
    if (game_object().child_count() > 0)
      adiconchild = game_object().child(0);
    else
      AdiconSwitch = false;
  }
  const auto& list = PromoAdIds::Iconlist;
  if (list.empty() || !PromoAdIds::icon_firstload) return;  // nothing cached yet
  // With the whole list cached any entry will do; otherwise only the first is sure to be.
  const std::size_t position = PromoAdIds::icon_iterate ? draw(list.size()) : 0;
  temp_iconurl = list[position];
  temp_addpackage = Get_package(temp_iconurl, ".").value_or("");
  loadicons();
}

void PromoIconShower::loadicons() {
  if (AdiconSwitch) {
    // The next icon starts out equal to the one on show; loadnextimage() later tries to draw a
    // different one.
    tempChild_addpackage = temp_addpackage;
    tempChild_iconurl = temp_iconurl;
    start_sequence(LoadSave_Icon_Routine());
    start_sequence(ChildObj_LoadSave_Icon_Routine());
    start_sequence(CallManageRoutine());
  } else {
    start_sequence(LoadSave_Icon_Routine());
  }
}

Sequence PromoIconShower::LoadSave_Icon_Routine() {
  // Copied because CallManageRoutine() may change temp_iconurl while the fetch below is waiting.
  const std::string entry = temp_iconurl;
  const std::optional<std::filesystem::path> file =
      promo::cache_file(engine().app().persistent_data_path, temp_addpackage, PromoAdIds::icon_linkKey);
  if (!file) co_return;  // never a name outside the data folder
  if (auto picture = promo::take_cached_picture(*file)) {
    show_picture(std::move(picture));
    co_return;
  }
  auto fetched = std::make_shared<promo::PictureFetch>();
  Sequence fetch = promo::fetch_picture(engine(), entry, *file, PromoAdIds::Iconlist, fetched);
  co_await fetch;
  switch (fetched->outcome) {
    case promo::PictureFetch::Outcome::RequestFailed: game_object().set_active(false); break;
    case promo::PictureFetch::Outcome::Unusable:
      // Not shown and not kept; the entry has left the list and the icon moves on.
      if (PromoAdIds::Iconlist.empty()) {
        game_object().set_active(false);
      } else if (!AdiconSwitch) {
        // The unusable entry has left the list, so these repeated draws end at the latest when the
        // list is empty.
        icon_Controller();
      }
      break;
    case promo::PictureFetch::Outcome::Fetched: show_picture(std::move(fetched->picture)); break;
  }
}

Sequence PromoIconShower::ChildObj_LoadSave_Icon_Routine() {
  const std::string entry = tempChild_iconurl;
  const std::optional<std::filesystem::path> file =
      promo::cache_file(engine().app().persistent_data_path, tempChild_addpackage, PromoAdIds::icon_linkKey);
  if (!file) co_return;
  std::error_code ec;
  // Presence is enough here: LoadSave_Icon_Routine() decodes the file when its turn comes and
  // fetches it again if it is broken.
  if (std::filesystem::exists(*file, ec)) {
    is_childimage = true;
    co_return;
  }
  auto fetched = std::make_shared<promo::PictureFetch>();
  Sequence fetch = promo::fetch_picture(engine(), entry, *file, PromoAdIds::Iconlist, fetched);
  co_await fetch;
  if (fetched->outcome == promo::PictureFetch::Outcome::RequestFailed && adiconchild) adiconchild->set_active(false);
  // The next icon shows from the cache file, so it is ready only once kept there.
  if (fetched->kept) is_childimage = true;
}

Sequence PromoIconShower::CallManageRoutine() {
  co_await wait_seconds_realtime(2.5);
  if (is_childimage) {
    // The package id moves along with the URL, since on_Icon_Click() opens the store page from
    // temp_addpackage.
    temp_addpackage = tempChild_addpackage;
    temp_iconurl = tempChild_iconurl;
    start_sequence(LoadSave_Icon_Routine());
  }
  co_await wait_seconds_realtime(1.0);
  switch_IconController();
}

void PromoIconShower::switch_IconController() {
  if (is_childimage) {
    loopturn = 0;
    loadnextimage();
  } else if (loopturn >= 2) {
    stop_all_sequences();
    loopturn = 0;
    loadnextimage();
  } else {
    ++loopturn;
  }
}

void PromoIconShower::loadnextimage() {
  // Cleared before the draw, or the previous picture's readiness would count for the new entry.
  is_childimage = false;
  const auto& list = PromoAdIds::Iconlist;
  if (list.empty()) return;
  const std::string before = tempChild_iconurl;
  last_draw_count_ = 0;
  // Bounded because a repeat cannot always be avoided: with a single entry that was also the last
  // choice, all five draws match and the fifth is accepted. With two entries, a repeat survives
  // with a chance of 1 in 32.
  do {
    tempChild_iconurl = list[draw(list.size())];
    ++last_draw_count_;
  } while (tempChild_iconurl == before && last_draw_count_ < 5);
  tempChild_addpackage = Get_package(tempChild_iconurl, ".").value_or("");
  start_sequence(ChildObj_LoadSave_Icon_Routine());
  start_sequence(CallManageRoutine());
}

void PromoIconShower::on_Icon_Click() {
  if (auto link = promo::store_link(engine(), temp_addpackage))
    engine().app().open_url(*link);
  else
    log_warning(fmt::format("No store page for \"{}\"", temp_addpackage));
}

void PromoIconShower::OnCrossbtn() {
  // A second press while the icon is hidden must not queue another return.
  if (!game_object().active_self()) return;
  game_object().set_active(false);
  // Timed calls keep running while the object is off (in game time).
  invoke([this] { On_nowObject(); }, 10.0f, "On_nowObject");
}

void PromoIconShower::On_nowObject() { game_object().set_active(true); }

void PromoIconShower::show_picture(std::shared_ptr<Texture> picture) {
  tex = std::move(picture);
  if (auto* image = get_component<RawImage>()) {
    image->set_texture(tex);
    image->set_enabled(true);
  }
}

void PromoIconShower::hide_picture() {
  if (auto* image = get_component<RawImage>()) image->set_enabled(false);
}

std::size_t PromoIconShower::draw(std::size_t size) {
  // Both bounds are inclusive, hence size - 1. size must not be 0, where that would wrap round to
  // the largest value; the callers test for an empty list first.
  return std::uniform_int_distribution<std::size_t>(0, size - 1)(random_);
}

}  // namespace offroad
