#pragma once
namespace offroad {

class TypeRegistry;

// The input area's component types (ControlBinding).
void register_input_components(TypeRegistry& registry);

}  // namespace offroad
