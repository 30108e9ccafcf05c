#pragma once
// Every call into the ad facade is skipped when no facade was found and guarded so that a
// failure never stops the game: the caller says what to report when one is caught.
#include <exception>
#include <string_view>
#include <utility>

#include "ads/MediationHandler.h"

namespace offroad {

// Runs call(handler) when there is a handler. A failure it throws is caught and handed to
// on_failure(what) (the failure's text). Returns true when the call ran to its end.
template <class Call, class OnFailure>
bool guarded_ad_call(MediationHandler* handler, Call&& call, OnFailure&& on_failure) {
  if (!handler) return false;
  try {
    std::forward<Call>(call)(*handler);
    return true;
  } catch (const std::exception& e) {
    std::forward<OnFailure>(on_failure)(std::string_view(e.what()));
  } catch (...) {
    std::forward<OnFailure>(on_failure)(std::string_view("unknown failure"));
  }
  return false;
}

}  // namespace offroad
