#pragma once
// The first scene's controller. On the first visit of a run it asks once for the player's
// consent (the consent panel's agree and privacy buttons), starts the ad manager and the
// app analytics after agreement, then shows the company image for 10 s, the title image
// 1 s later for 10 s more, and opens the main menu (build index 1): 21 s from consent, or
// from the start for a player who agreed on an earlier launch. Later visits in the same
// run open the menu at once.
//
// For developers the setting "splash.skip" (command line --skip-splash) leaves out the
// images: the menu opens as soon as consent is known. The consent question itself is
// never skipped.
#include <string>

#include "platform/core/core.h"

namespace offroad {

class AnalyticsBootstrap;
class Image;
class Text;

class StartImagecontroller : public Component {
 public:
  // 0 until the first scene has run once in this run of the application.
  static inline int firstcount = 0;

  Handle<Image> startimage;      // the splash image; shows the company image first
  Handle<GameObject> PrivacyObj;  // the consent panel
  std::string GameImg;            // the title image's sprite, swapped in after the company image
  Handle<GameObject> admob;       // the ad manager's object
  Handle<AnalyticsBootstrap> analyticsBootstrap;
  // Declared for the scene's sake; nothing reads them.
  std::string filePath, imagePath, tempaddsprite, AccImg;
  Handle<Text> LoadingPercentage;
  Handle<Image> Filler;

  static constexpr float kCompanySeconds = 10;
  static constexpr float kTitleDelaySeconds = 1;
  static constexpr float kTitleSeconds = 10;

  void awake() override;

  void On_AgreeButton();
  void On_PrivacyButton();
  void companyimagefadein();
  void load_gameimage();
  void gameimagefadein();
  void On_NativeBanRun() {}

  // Back to a fresh start of the application (tests).
  static void reset() { firstcount = 0; }

 private:
  void SplashSequence();
  bool skip_images() const;
};

}  // namespace offroad
