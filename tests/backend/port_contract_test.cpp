// The port contracts of tests/support/contract run against the fakes and the Linux adapters.
#include <glib.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <utility>

#include "backend/helpers.h"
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

// A wave file (16-bit mono PCM, 44.1 kHz) of a 440 Hz tone at half scale lasting ms milliseconds.
std::string ToneWave(int ms) {
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    const std::uint32_t rate = 44100;
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(ms) / 1000;
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * 440 * i / rate);
        data += le(static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)), 2);
    }
    return "RIFF" + le(36 + static_cast<std::uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) +
           le(1, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" +
           le(static_cast<std::uint32_t>(data.size()), 4) + data;
}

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
        test::WriteFile(soundPath, ToneWave(500));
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

INSTANTIATE_TYPED_TEST_SUITE_P(Linux, MediaDeviceContract, ::testing::Types<GstMediaHarness>,
                               HarnessName);

}  // namespace
}  // namespace dorvane::testing
