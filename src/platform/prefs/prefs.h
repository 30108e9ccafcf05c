#pragma once
// The preference store area: what other areas include.
#include "platform/crypto/base64.h"
#include "platform/prefs/data_folder_lock.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/prefs_value.h"
#include "platform/prefs/stored_float_array.h"
