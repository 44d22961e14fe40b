// Every fake port, for tests that build their own Ports.
#pragma once

#include "support/fake_balloon.h"
#include "support/fake_clock.h"
#include "support/fake_desktop.h"
#include "support/fake_dialogs.h"
#include "support/fake_event_loop.h"
#include "support/fake_layered_window.h"
#include "support/fake_main_window.h"
#include "support/fake_media_device.h"
#include "support/fake_popup_menu.h"
#include "support/fake_process.h"
#include "support/fake_settings_key.h"
#include "support/fake_shell.h"
#include "support/fake_startup_entry.h"
#include "support/fake_timer.h"
