/*
 * Adds ControlBinding's type to the registry the caller passes in.
 */
#include "platform/input/register_input_components.h"

#include "platform/input/control_binding.h"

namespace offroad {

void register_input_components(TypeRegistry& registry) { ControlBinding::register_type(registry); }

}  // namespace offroad
