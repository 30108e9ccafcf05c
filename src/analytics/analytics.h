#pragma once
// The analytics subsystem: the static facade (CustomAnalytics, Constant) and the start-up
// component that switches the app analytics service on after consent.
#include "analytics/analytics_bootstrap.h"
#include "analytics/analytics_services.h"
#include "analytics/constant.h"
#include "analytics/custom_analytics.h"
#include "analytics/register_analytics_components.h"
