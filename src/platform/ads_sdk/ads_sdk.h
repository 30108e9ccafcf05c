#pragma once
// The ads platform area: the local ad network that stands in for a mobile ads SDK
// (ad_network.h), its ad formats, the inventory of house creatives and the presenter that
// draws ads over the game.
#include "platform/ads_sdk/ad_inventory.h"
#include "platform/ads_sdk/ad_network.h"
#include "platform/ads_sdk/ad_network_settings.h"
#include "platform/ads_sdk/ad_presenter.h"
#include "platform/ads_sdk/ad_types.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/interstitial_ad.h"
#include "platform/ads_sdk/rewarded_ad.h"
#include "platform/ads_sdk/rewarded_interstitial_ad.h"
