#pragma once
namespace offroad {
class TypeRegistry;
// The exception log file and the frame-rate readout.
void register_diagnostics_components(TypeRegistry& registry);
}  // namespace offroad
