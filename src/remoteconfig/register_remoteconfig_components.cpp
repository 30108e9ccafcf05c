#include "remoteconfig/register_remoteconfig_components.h"

#include "platform/core/type_registry.h"
#include "remoteconfig/promo_config_reader.h"

namespace offroad {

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
}

}  // namespace offroad
