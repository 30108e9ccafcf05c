/*
 * Names the environment components in the registry and lists which of their members can be reached
 * by string. Nearly all entries are plain pairs of a string and a member pointer. The exception is
 * ModeHandler's SetTerrainSplatMap, which does work of its own when it is called: it reads the
 * selected environment and picks the texture to pass on.
 */
#include "drive/register_environment_components.h"

#include "drive/ChangeTextureOffset.h"
#include "drive/Grass_Handler.h"
#include "drive/LerpColor.h"
#include "drive/LightHandler.h"
#include "drive/ModeHandler.h"
#include "drive/Mud_Handler.h"
#include "drive/Rock_Handler.h"
#include "drive/SetWeather.h"
#include "drive/Skybox_Handler.h"
#include "drive/Tree_Handler.h"
#include "drive/environment_support.h"
#include "drive/lay.h"

namespace offroad {

void register_environment_components(TypeRegistry& registry) {
  registry.add<Skybox_Handler>("Skybox_Handler")
      .field("SkyBox_Day", &Skybox_Handler::SkyBox_Day)
      .field("SkyBox_Snow", &Skybox_Handler::SkyBox_Snow)
      .field("SkyBox_Night", &Skybox_Handler::SkyBox_Night);

  // SetTerrainSplatMap needs a terrain and a texture while the operation carries one GameObject,
  // so a lambda works out both; it does not consult the handler's terrain field.
  registry.add<ModeHandler>("ModeHandler")
      .field("Night_material", &ModeHandler::Night_material)
      .field("Snow_material", &ModeHandler::Snow_material)
      .field("renderer", &ModeHandler::renderer)
      .field("TextureWinter", &ModeHandler::TextureWinter)
      .field("TextureSummer", &ModeHandler::TextureSummer)
      .field("terrain", &ModeHandler::terrain)
      // A scene event names the terrain's object; the textures are the environment's own
      // set (winter in snow, summer otherwise).
      .operation_fn<GameObject*>("SetTerrainSplatMap", [](ModeHandler& h, GameObject* target) {
        // An event with no object leaves the surface as it is.
        if (!target) return;
        // Read at each call, not at registration, so a later change of environment counts. Value 1
        // selects TextureWinter; 0, 2 or any other value selects TextureSummer.
        const bool snow = environment::selected_environment(h.engine()) == 1;
        h.SetTerrainSplatMap(target->get_component<Terrain>(), snow ? h.TextureWinter : h.TextureSummer);
      });

  registry.add<Grass_Handler>("Grass_Handler")
      .field("Grass", &Grass_Handler::Grass)
      .field("Green_Grass", &Grass_Handler::Green_Grass)
      .field("Snow_grass", &Grass_Handler::Snow_grass);

  registry.add<Rock_Handler>("Rock_Handler")
      .field("renderer", &Rock_Handler::renderer)
      .field("Rock_Black", &Rock_Handler::Rock_Black)
      .field("Snow_Rock", &Rock_Handler::Snow_Rock);

  registry.add<Tree_Handler>("Tree_Handler")
      .field("renderer", &Tree_Handler::renderer)
      .field("green_tree", &Tree_Handler::green_tree)
      .field("Snow_tree", &Tree_Handler::Snow_tree);

  // Mud_Pach and snowey are spelled this way in both string and member; changing the string alone
  // changes the registered name.
  registry.add<Mud_Handler>("Mud_Handler")
      .field("Mud_Pach", &Mud_Handler::Mud_Pach)
      .field("Muddy", &Mud_Handler::Muddy)
      .field("snowey", &Mud_Handler::snowey);

  registry.add<LightHandler>("LightHandler")
      .field("Snow_Light", &LightHandler::Snow_Light)
      .field("Forest_Light", &LightHandler::Forest_Light)
      .field("Forest_Light1", &LightHandler::Forest_Light1)
      .field("Spot_Light", &LightHandler::Spot_Light);

  // ChangeWeather is the only operation in this group bound straight to a method.
  registry.add<SetWeather>("SetWeather")
      .field("nightSkyBox", &SetWeather::nightSkyBox)
      .field("rain", &SetWeather::rain)
      .field("bgMusic", &SetWeather::bgMusic)
      .field("lowMusic", &SetWeather::lowMusic)
      .operation("ChangeWeather", &SetWeather::ChangeWeather);

  registry.add<ChangeTextureOffset>("ChangeTextureOffset")
      .field("scrollSpeed", &ChangeTextureOffset::scrollSpeed)
      .field("rend", &ChangeTextureOffset::rend);

  registry.add<LerpColor>("LerpColor")
      .field("StartColor", &LerpColor::StartColor)
      .field("EndColor", &LerpColor::EndColor)
      .field("time", &LerpColor::time)
      .field("isText", &LerpColor::isText);

  registry.add<lay>("lay")
      .field("layermask", &lay::layermask)
      .field("cam", &lay::cam);
}

}  // namespace offroad
