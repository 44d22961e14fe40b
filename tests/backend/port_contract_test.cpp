// The port contracts of tests/support/contract run against the fakes and the Linux adapters.
#include <glib.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "backend/helpers.h"
#include "backend/sound_helper_fixture.h"
#include "platform/gst/gst_media_device.h"
#include "platform/linux/autostart_entry.h"
#include "platform/linux/settings_file.h"
#include "support/contract/media_device_contract.h"
#include "support/contract/settings_key_contract.h"
#include "support/contract/startup_entry_contract.h"
#include "support/fake_settings_key.h"
#include "support/fake_startup_entry.h"
#include "support/temp_dir.h"

namespace dorvane::testing {
namespace {

struct FakeSettingsHarness {
    static constexpr const char* kName = "Fake";
    static constexpr bool kHasExpandText = true;
    FakeSettingsKey fake;

    FakeSettingsHarness() { fake.keyExists = false; }
    SettingsKey& key() { return fake; }
    SettingsKey& another() { return fake; }
    void storeOtherType(const std::string& name) {
        fake.store(name, StoredValue::Status::OtherType);
    }
    void storeExpandText(const std::string& name, const std::string& text) {
        fake.store(name, StoredValue::Status::ExpandText, text);
    }
    std::pair<std::string, std::string> refusedValue() {
        fake.failWrite.insert("Son");
        return {"Son", "C:\\a.wav"};
    }
};

struct SettingsFileHarness {
    static constexpr const char* kName = "SettingsFile";
    static constexpr bool kHasExpandText = false;
    TempDir dir;
    std::string path = dir.file("Meltrin/Dorvane.conf");
    SettingsFile file{path};
    SettingsFile second{path};

    SettingsKey& key() { return file; }
    SettingsKey& another() { return second; }
    // A value whose bytes are no UTF-8 text.
    void storeOtherType(const std::string& name) {
        test::WriteFile(path, test::ReadFile(path) + name + "=\xff\xfe\n");
    }
    void storeExpandText(const std::string&, const std::string&) {}
    // A keyfile holds UTF-8 texts only.
    std::pair<std::string, std::string> refusedValue() { return {"Son", "C:\\r\xe9veil.wav"}; }
};

using SettingsKeys = ::testing::Types<FakeSettingsHarness, SettingsFileHarness>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, SettingsKeyContract, SettingsKeys, HarnessName);

struct FakeStartupHarness {
    static constexpr const char* kName = "Fake";
    FakeStartupEntry fake;
    StartupEntry& entry() { return fake; }
    std::string executablePath() { return "/opt/Mon Réveil/dorvane"; }
};

struct AutostartHarness {
    static constexpr const char* kName = "AutostartEntry";
    TempDir dir;
    AutostartEntry autostart{dir.file("autostart/dorvane.desktop")};
    StartupEntry& entry() { return autostart; }
    std::string executablePath() { return dir.file("Mon Réveil/dorvane"); }
};

using StartupEntries = ::testing::Types<FakeStartupHarness, AutostartHarness>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, StartupEntryContract, StartupEntries, HarnessName);

// GStreamer playing at the pace of its clock into a sink that keeps nothing, its notices served
// by the default main context as Qt's event loop serves them.
struct GstMediaHarness {
    static constexpr const char* kName = "GStreamer";
    static constexpr bool kPlaysInRealTime = true;
    TempDir dir;
    std::string soundPath = dir.file("Réveil d'été.wav");
    std::string corruptPath = dir.file("cassé.wav");
    GstMediaDevice gst{"fakesink sync=true"};

    // open() waits until the file is ready or has failed, as the port has it; the program's
    // own short wait leaves a failure found later to the play (gst_media_device_test.cpp).
    GstMediaHarness() {
        gst.setOpenWait(test::kReadyWaitMs);
        test::WriteFile(soundPath, test::ToneWave(500));
        test::WriteFile(corruptPath, "RIFF junk");
    }
    MediaDevice& device() { return gst; }
    std::string sound() { return soundPath; }
    std::string missing() { return dir.file("absent.wav"); }
    std::string corrupt() { return corruptPath; }
    bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const gint64 end = g_get_monotonic_time() + limit.count() * 1000;
        while (!done()) {
            if (g_get_monotonic_time() >= end) return false;
            if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
        }
        return true;
    }
};

// The program's devices: GStreamer in the sound helper, the built program started again.
struct HelperMediaHarness {
    static constexpr const char* kName = "SoundHelper";
    static constexpr bool kPlaysInRealTime = true;
    TempDir dir;
    std::string soundPath = dir.file("Réveil d'été.wav");
    std::string corruptPath = dir.file("cassé.wav");
    SoundLibrary library{DORVANE_SOUND_MODULE};
    SoundHelper helper{library, test::TestHelperOptions()};
    HelperMediaDevice helped{helper};

    HelperMediaHarness() {
        test::WriteFile(soundPath, test::ToneWave(500));
        test::WriteFile(corruptPath, "RIFF junk");
    }
    MediaDevice& device() { return helped; }
    std::string sound() { return soundPath; }
    std::string missing() { return dir.file("absent.wav"); }
    std::string corrupt() { return corruptPath; }
    bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        return test::ServeHelperUntil(helper, done, limit);
    }
};

using MediaDevices = ::testing::Types<GstMediaHarness, HelperMediaHarness>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, MediaDeviceContract, MediaDevices, HarnessName);

}  // namespace
}  // namespace dorvane::testing
