#pragma once
// The remote configuration: the enciphered XML documents read at launch and what they
// decide (promotion lists and switches, the ad-order table).
#include "remoteconfig/ad_order_handler.h"
#include "remoteconfig/full_screen_inters_controller.h"
#include "remoteconfig/gm_fps_decider.h"
#include "remoteconfig/main_ads_manager_controller.h"
#include "remoteconfig/promo_ad_ids.h"
#include "remoteconfig/promo_config_reader.h"
#include "remoteconfig/promo_icon_loader.h"
#include "remoteconfig/promo_icon_shower.h"
#include "remoteconfig/promo_picture_cache.h"
#include "remoteconfig/promo_entry.h"
#include "remoteconfig/register_remoteconfig_components.h"
#include "remoteconfig/string_cipher.h"
