#pragma once
// The whole setting family.
#include "presets/settings/AngleSetting.h"
#include "presets/settings/IDSetting.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/Setting.h"
#include "presets/settings/StringSetting.h"
#include "presets/settings/TimeSetting.h"
