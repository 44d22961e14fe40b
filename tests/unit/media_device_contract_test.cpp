// The sound device port's contract on the fake the core's tests drive (the adapters run it in
// tests/backend and tests/win32).
#include "support/contract/media_device_contract.h"

#include <chrono>
#include <functional>
#include <string>

#include "support/fake_media_device.h"

namespace dorvane::testing {
namespace {

struct FakeMediaHarness {
    static constexpr const char* kName = "Fake";
    static constexpr bool kPlaysInRealTime = false;
    FakeMediaDevice fake;

    MediaDevice& device() { return fake; }
    std::string sound() {
        fake.lengths["C:\\Sons\\bip.wav"] = 500;
        return "C:\\Sons\\bip.wav";
    }
    std::string missing() {
        fake.openErrors["C:\\Sons\\absent.wav"] =
            "Cannot find the specified file. Make sure the path and filename are correct.";
        return "C:\\Sons\\absent.wav";
    }
    std::string corrupt() {
        fake.openErrors["C:\\Sons\\cassé.wav"] = "The file holds no sound.";
        return "C:\\Sons\\cassé.wav";
    }
    // The fake's notices wait in its queue until the event loop hands them over.
    bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds) {
        fake.deliver();
        return done();
    }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Unit, MediaDeviceContract, ::testing::Types<FakeMediaHarness>,
                               HarnessName);

}  // namespace dorvane::testing
