// The port contracts of tests/support/contract run against the fakes and the Linux adapters.
#include <sys/stat.h>

#include <string>
#include <utility>

#include "backend/helpers.h"
#include "platform/linux/autostart_entry.h"
#include "platform/linux/settings_file.h"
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

}  // namespace
}  // namespace dorvane::testing
