/*
 * Publishes six component types to the type registry, so that code holding only text can reach
 * their fields and operations. Each block names a type, then ties pieces of text to its members by
 * pointer or, where the call needs adapting, by a small lambda. The pointers are checked at build
 * time and the text is not, so renaming a member breaks the build here while a changed text goes
 * unnoticed. Nothing is kept here: the registry passed in holds the result.
 */
#include "remoteconfig/register_remoteconfig_components.h"

#include "platform/core/type_registry.h"
#include "remoteconfig/full_screen_inters_controller.h"
#include "remoteconfig/gm_fps_decider.h"
#include "remoteconfig/main_ads_manager_controller.h"
#include "remoteconfig/promo_config_reader.h"
#include "remoteconfig/promo_icon_loader.h"
#include "remoteconfig/promo_icon_shower.h"

namespace offroad {

// Three of the reader's operations take one string from the caller, its type named in the template
// argument. get_onlineXmlPath gives back a sequence, so its lambda must hand that to the reader's
// own start_sequence rather than just call the method. The other two lambdas call straight through
// and drop any result.
void register_remoteconfig_components(TypeRegistry& registry) {
  using R = PromoConfigReader;
  // The pass phrase is deliberately not a field: it comes from the settings only, so it is
  // never written into scene files or shown by tools that list fields.
  registry.add<R>("PromoConfigReader")
      .field("xmlpath", &R::xmlpath)
      .field("type_xml", &R::type_xml)
      .field("is_Available_adscallerobj", &R::is_Available_adscallerobj)
      .field("Fullscreen_AdA", &R::Fullscreen_AdA)
      .field("Fullscreen_AdB", &R::Fullscreen_AdB)
      .field("Fullscreen_AdC", &R::Fullscreen_AdC)
      .field("Fullscreen_AdD", &R::Fullscreen_AdD)
      .field("Fullscreen_AdE", &R::Fullscreen_AdE)
      .field("Fullscreen_AdF", &R::Fullscreen_AdF)
      .field("ICON_AdA", &R::ICON_AdA)
      .field("ICON_AdB", &R::ICON_AdB)
      .field("ICON_AdC", &R::ICON_AdC)
      .field("ICON_AdD", &R::ICON_AdD)
      .field("ICON_AdE", &R::ICON_AdE)
      .field("ICON_AdF", &R::ICON_AdF)
      .field("ICON_AdG", &R::ICON_AdG)
      .field("ICON_AdH", &R::ICON_AdH)
      .field("ICON_AdI", &R::ICON_AdI)
      .field("ICON_AdJ", &R::ICON_AdJ)
      .field("Game_UR", &R::Game_UR)
      .field("Account_UR", &R::Account_UR)
      .field("Inster_AdOrder", &R::Inster_AdOrder)
      .field("time_MainLoading", &R::time_MainLoading)
      .operation_fn<std::string>("get_onlineXmlPath",
                                 [](R& reader, std::string url) { reader.start_sequence(reader.get_onlineXmlPath(std::move(url))); })
      .operation_fn<std::string>("get_localXmlPath", [](R& reader, std::string path) { reader.get_localXmlPath(path); })
      .operation_fn<std::string>("Parsing_Xml", [](R& reader, std::string text) { reader.Parsing_Xml(text); })
      .operation("getAdValues", &R::getAdValues)
      .operation("add_icon_inList", &R::add_icon_inList)
      .operation("parsing_done", &R::parsing_done);

  using M = MainAdsManagerController;
  // show_My_Inster goes through a lambda that calls it without arguments. In C++ a member pointer
  // carries the full parameter list and no default arguments, so a plain pointer would not do for
  // a method that relies on defaults.
  registry.add<M>("MainAdsManagerController")
      .field("tempadorder_name", &M::tempadorder_name)
      .operation("Check_AD_performance", &M::Check_AD_performance)
      .operation_fn("show_My_Inster", [](M& m) { m.show_My_Inster(); })
      .operation("show_house_ad_between_panels", &M::show_house_ad_between_panels);

  using D = GM_FPS_Decider;
  registry.add<D>("GM_FPS_Decider")
      .field("frequency", &D::frequency)
      .field("count_wait", &D::count_wait)
      .field("average_val", &D::average_val)
      .operation("decider_fps", &D::decider_fps)
      .operation("FPS_checking", &D::FPS_checking);

  using L = PromoIconLoader;
  registry.add<L>("PromoIconLoader")
      .field("icon_linkKey", &L::icon_linkKey)
      .field("fullinters_linkKey", &L::fullinters_linkKey)
      .field("temp_iconlink", &L::temp_iconlink)
      .field("temp_fullinterslink", &L::temp_fullinterslink)
      .field("iterateicon", &L::iterateicon)
      .field("iteratefullinters", &L::iteratefullinters)
      .operation("save_Adicon", &L::save_Adicon)
      .operation("save_FullInterstAd", &L::save_FullInterstAd)
      .operation("destroythis", &L::destroythis);

  using S = PromoIconShower;
  // temp_addpackage and temp_iconurl are registered again under FullScreen_IntersController, bound
  // there to that class's members, so a field name picks out a member only together with its type
  // name.
  registry.add<S>("PromoIconShower")
      .field("temp_addpackage", &S::temp_addpackage)
      .field("temp_iconurl", &S::temp_iconurl)
      .field("tempChild_addpackage", &S::tempChild_addpackage)
      .field("tempChild_iconurl", &S::tempChild_iconurl)
      .field("AdiconSwitch", &S::AdiconSwitch)
      .field("is_childimage", &S::is_childimage)
      .field("loopturn", &S::loopturn)
      .operation("on_Icon_Click", &S::on_Icon_Click)
      .operation("OnCrossbtn", &S::OnCrossbtn)
      .operation("On_nowObject", &S::On_nowObject);

  using F = FullScreen_IntersController;
  registry.add<F>("FullScreen_IntersController")
      .field("temp_addpackage", &F::temp_addpackage)
      .field("temp_iconurl", &F::temp_iconurl)
      .operation("on_CloseButton", &F::on_CloseButton)
      .operation("on_ClickAdButton", &F::on_ClickAdButton);
}

}  // namespace offroad
