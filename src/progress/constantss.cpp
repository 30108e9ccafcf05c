#include "progress/constantss.h"

namespace offroad {

// Assigned through a temporary: g++ 12 warns falsely (-Wrestrict) on a one-letter literal.
void Constantss::reset() { adsRemoteConfigStatus = std::string("1"); }

}  // namespace offroad
