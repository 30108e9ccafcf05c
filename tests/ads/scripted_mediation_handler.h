#pragma once
// An ad facade for tests, scripted per case: which formats report ready, whether a shown
// rewarded ad pays out at once or on pay_out(), and whether calls throw. Records every call.
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/MediationHandler.h"

namespace offroad::test {

class ScriptedMediationHandler : public MediationHandler {
 public:
  // Readiness answers.
  bool rewarded_ready = false;
  bool rewarded_interstitial_ready = false;
  bool interstitial_ready = false;
  bool banner_ready = false;
  // A shown rewarded ad calls its callback at once (else on pay_out()).
  bool pay_out_at_once = true;
  // Every operation throws a std::runtime_error("scripted ad failure").
  bool throw_on_call = false;

  std::vector<std::string> calls;  // operation names, "ShowInterstitial:GamePlayAD" with placement
  RewardUserDelegate pending;      // the last rewarded callback handed over

  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
  void pay_out() {
    if (!pending) return;
    RewardUserDelegate reward = std::move(pending);
    pending = nullptr;
    reward();
  }

  bool IsRewardedAdReady() override { return note("IsRewardedAdReady"), rewarded_ready; }
  bool IsRewardedInterstitialAdReady() override { return note("IsRewardedInterstitialAdReady"), rewarded_interstitial_ready; }
  bool IsMediumBannerReady() override { return note("IsMediumBannerReady"), banner_ready; }
  bool IsSmallBannerReady() override { return note("IsSmallBannerReady"), banner_ready; }
  bool IsSmallAdaptiveBannerReady() override { return note("IsSmallAdaptiveBannerReady"), banner_ready; }
  bool IsSmallSmartBannerReady() override { return note("IsSmallSmartBannerReady"), banner_ready; }
  bool IsVideoAdReady() override { return note("IsVideoAdReady"), interstitial_ready; }
  bool IsInterstitialAdReady() override { return note("IsInterstitialAdReady"), interstitial_ready; }

  void LoadSmallBanner() override { note("LoadSmallBanner"); }
  void LoadMediumBanner() override { note("LoadMediumBanner"); }
  void LoadSmallAdaptiveBanner() override { note("LoadSmallAdaptiveBanner"); }
  void LoadInterstitial() override { note("LoadInterstitial"); }
  void LoadVideo() override { note("LoadVideo"); }
  void LoadRewardedVideo() override { note("LoadRewardedVideo"); }
  void LoadRewardedInterstitial() override { note("LoadRewardedInterstitial"); }

  void ShowInterstitial(const std::string& placement) override { note("ShowInterstitial:" + placement); }
  void ShowVideo() override { note("ShowVideo"); }
  void ShowSmallBanner(BannerPosition) override { note("ShowSmallBanner"); }
  void ShowSmallAdaptiveBanner(BannerPosition) override { note("ShowSmallAdaptiveBanner"); }
  void ShowSmallSmartBanner(BannerPosition) override { note("ShowSmallSmartBanner"); }
  void ShowMediumBanner(BannerPosition) override { note("ShowMediumBanner"); }
  void HideSmallBannerEvent() override { note("HideSmallBannerEvent"); }
  void HideSmallAdaptiveBannerEvent() override { note("HideSmallAdaptiveBannerEvent"); }
  void HideSmallSmartBannerEvent() override { note("HideSmallSmartBannerEvent"); }
  void HideMediumBannerEvent() override { note("HideMediumBannerEvent"); }
  void ShowRewardedVideo(RewardUserDelegate callback) override { show_rewarded("ShowRewardedVideo", std::move(callback)); }
  void ShowRewardedInterstitialAd(RewardUserDelegate callback) override {
    show_rewarded("ShowRewardedInterstitialAd", std::move(callback));
  }

 private:
  void note(const std::string& call) {
    calls.push_back(call);
    if (throw_on_call) throw std::runtime_error("scripted ad failure");
  }
  void show_rewarded(const std::string& call, RewardUserDelegate callback) {
    note(call);
    pending = std::move(callback);  // a new request replaces the pending one
    if (pay_out_at_once) pay_out();
  }
};

}  // namespace offroad::test
