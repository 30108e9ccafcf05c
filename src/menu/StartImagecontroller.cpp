/*
 * Leads from the consent check to the menu through a chain of timed calls, each step scheduling
 * the next by name. Renaming a step therefore means changing its string too.
 */
#include "menu/StartImagecontroller.h"

#include "analytics/analytics_bootstrap.h"
#include "menu/SplashFade.h"
#include "menu/menu_support.h"
#include "platform/ui/image.h"
#include "progress/progress.h"

namespace offroad {

namespace {
constexpr int kMenuBuildIndex = 1;
}

bool StartImagecontroller::skip_images() const { return engine().settings().get<bool>("splash.skip", false); }

void StartImagecontroller::awake() {
  // The count is static, so it outlasts this component and tells a return to the scene from the
  // first visit.
  if (firstcount != 0) {
    engine().scenes().load_scene(kMenuBuildIndex);
    return;
  }
  firstcount = 1;
  if (progress::get_int(engine(), keys::GDPRConsentAd) == 1) SplashSequence();
  // Otherwise the consent panel stays on screen until the player agrees.
}

void StartImagecontroller::On_AgreeButton() {
  // Saved before anything is started, so the next launch goes straight to the splash. A failed ad
  // start is logged and holds up neither the analytics nor the splash.
  progress::set_int(engine(), keys::GDPRConsentAd, 1);
  if (!call_operation_on(engine(), admob.get(), "initAdmob")) log("GG >> no ad manager to start");
  if (AnalyticsBootstrap* bootstrap = analyticsBootstrap.get()) bootstrap->AnalyticsInit_External();
  SplashSequence();
}

void StartImagecontroller::On_PrivacyButton() {
  const std::string url = engine().settings().get_string("links.privacy_policy");
  if (url.empty())
    log_warning("GG >> no privacy policy link set (links.privacy_policy)");
  else
    engine().app().open_url(url);
}

void StartImagecontroller::SplashSequence() {
  set_panel(PrivacyObj, false);
  if (skip_images()) {
    engine().scenes().load_scene(kMenuBuildIndex);
    return;
  }
  if (Image* image = startimage.get()) image->game_object().set_active(true);
  if (auto* fade = get_component<SplashFade>()) fade->set_enabled(true);
  invoke("companyimagefadein", kCompanySeconds);
}

void StartImagecontroller::companyimagefadein() { invoke("load_gameimage", kTitleDelaySeconds); }

// Runs 11 s into the splash, when SplashFade with its default times is just leaving the dark gap,
// so the sprite changes while the image is still clear.
void StartImagecontroller::load_gameimage() {
  if (Image* image = startimage.get()) image->sprite = GameImg;
  invoke("gameimagefadein", kTitleSeconds);
}

void StartImagecontroller::gameimagefadein() { engine().scenes().load_scene(kMenuBuildIndex); }

}  // namespace offroad
