/*
 * Picks a promotion picture, gets it from the disk cache or by download, and shows it in the
 * scene's RawImage. on_enable checks the shared PromoAdIds switches and either starts that path or
 * unloads the scene. icon_Controller chooses the entry and starts LoadSave_Icon_Routine, which may
 * call back into icon_Controller when a picture proves unusable.
 */
#include "remoteconfig/full_screen_inters_controller.h"

#include <filesystem>

#include "platform/render/texture.h"
#include "platform/ui/raw_image.h"
#include "remoteconfig/promo_ad_ids.h"
#include "remoteconfig/promo_entry.h"
#include "remoteconfig/promo_picture_cache.h"

namespace offroad {

void FullScreen_IntersController::on_enable() {
  try {
    tex = Texture::create(250, 250);
    // The image stays hidden until the routine has a real picture, so the blank 250 by 250 texture
    // is not shown.
    if (auto* image = get_component<RawImage>()) image->set_enabled(false);
    if (PromoAdIds::checkAdIcon && PromoAdIds::is_ParsingDone && !PromoAdIds::Ads_Purchase)
      icon_Controller();
    else
      unload();
  } catch (const std::exception& e) {
    log(std::string("ex-") + e.what());
  }
}

void FullScreen_IntersController::icon_Controller() {
  const auto& list = PromoAdIds::FullInst_list;
  if (list.empty() || !PromoAdIds::fullinters_firstload) return;
  // The distribution includes both ends, hence size() - 1; the empty-list return above keeps that
  // subtraction from wrapping around. Without iteration the first entry is used.
  const std::size_t position =
      PromoAdIds::fullinters_iterate ? std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random_) : 0;
  temp_iconurl = list[position];
  temp_addpackage = Get_package(temp_iconurl, ".").value_or("");
  start_sequence(LoadSave_Icon_Routine());
}

Sequence FullScreen_IntersController::LoadSave_Icon_Routine() {
  // A local copy, because temp_iconurl can be reassigned by another icon_Controller call while
  // this sequence is suspended.
  const std::string entry = temp_iconurl;
  const std::optional<std::filesystem::path> file =
      promo::cache_file(engine().app().persistent_data_path, temp_addpackage, PromoAdIds::fullinters_linkKey);
  if (!file) co_return;
  // A cached picture skips the download and goes straight to display.
  std::shared_ptr<Texture> picture = promo::take_cached_picture(*file);
  if (!picture) {
    auto fetched = std::make_shared<promo::PictureFetch>();
    Sequence fetch = promo::fetch_picture(engine(), entry, *file, PromoAdIds::FullInst_list, fetched);
    co_await fetch;
    switch (fetched->outcome) {
      case promo::PictureFetch::Outcome::RequestFailed: game_object().set_active(false); co_return;
      case promo::PictureFetch::Outcome::Unusable:
        if (PromoAdIds::FullInst_list.empty()) {
          unload();
        } else {
          // Starts a separate sequence for the new choice; this one ends just below.
          icon_Controller();  // the next picture takes its place
        }
        co_return;
      case promo::PictureFetch::Outcome::Fetched: picture = std::move(fetched->picture); break;
    }
  }
  // The member shares ownership, so the picture stays alive after the sequence ends.
  tex = std::move(picture);
  if (auto* image = get_component<RawImage>()) {
    image->set_texture(tex);
    image->set_enabled(true);
  }
}

void FullScreen_IntersController::on_CloseButton() { unload(); }

void FullScreen_IntersController::on_ClickAdButton() {
  if (auto link = promo::store_link(engine(), temp_addpackage))
    engine().app().open_url(*link);
  else
    log_warning(fmt::format("No store page for \"{}\"", temp_addpackage));
}

void FullScreen_IntersController::unload() { engine().scenes().unload_scene_async(scene_name); }

}  // namespace offroad
