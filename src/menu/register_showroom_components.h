#pragma once
// The showroom's and the selection pages' components: the vehicle stats row, the
// showroom panel hook, the orbit camera, the environment locks, the level slider and the
// level page companion. (MainMenuHandler registers its own showroom operations.)
namespace offroad {

class TypeRegistry;
void register_showroom_components(TypeRegistry& registry);

}  // namespace offroad
