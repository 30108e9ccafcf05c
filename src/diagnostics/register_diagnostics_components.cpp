/*
 * Registers the exception log and the frame-rate readout under string names; only the readout also
 * lists fields, four of its members, by name.
 */
#include "diagnostics/register_diagnostics_components.h"

#include "diagnostics/HUDFPS.h"
#include "diagnostics/MyLog.h"
#include "platform/core/type_registry.h"

namespace offroad {

void register_diagnostics_components(TypeRegistry& registry) {
  registry.add<MyLog>("MyLog");
  registry.add<HUDFPS>("HUDFPS")
      .field("updateInterval", &HUDFPS::updateInterval)
      .field("accum", &HUDFPS::accum)
      .field("frames", &HUDFPS::frames)
      .field("timeleft", &HUDFPS::timeleft);
}

}  // namespace offroad
