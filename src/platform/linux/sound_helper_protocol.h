// What the clock and its sound helper (helper_media_device.h) say to each other over their
// socket (AF_UNIX, SOCK_SEQPACKET: one message per packet, in order). Every message is one
// MessageHead, followed by a text (a path, an error) up to the end of the packet.
//
//   helper -> clock, once at its start: Hello, value 1 when the module loaded and the helper
//     serves, else 0 with the reason in the text (the helper then ends);
//   clock -> helper: Request, `op` one of HelperOp on the device `device` (any number the
//     clock chooses; Make makes it, Drop lets it go), `value` its argument, `seq` echoed in the
//     answer;
//   helper -> clock: Reply to each request in the order asked, `value` the answer (a bool, a
//     length, a position) and the text an open's error;
//   helper -> clock, whenever it comes: Notice, `value` a NotifyReason of a play of `device`.
//
// Only the clock and the helper started from the same executable ever talk: no version.
#pragma once

#include <cstdint>

namespace dorvane::helper {

enum class Kind : std::uint32_t { Hello = 1, Request, Reply, Notice };

enum class Op : std::uint32_t {
    Make = 1,  // a new device; value: the open wait in ms (negative: the module's default)
    Drop,      // lets the device go; no notice of it comes after the reply
    GetReady,
    Open,  // text: the path; reply value: the length in ms, text: the error ("" on success)
    Close,
    Play,  // value: notify; reply value: 1 when a notice of this play will come
    Stop,
    Rewind,
    IsPlaying,  // reply value: 0 or 1
    Position,   // reply value: ms
    Length,     // reply value: ms
    SetLoop,    // value: on
};

struct MessageHead {
    Kind kind;
    Op op;
    std::uint32_t seq;
    std::uint32_t device;
    std::int32_t value;
};

// The longest message either side sends or reads: a head and a path.
inline constexpr std::size_t kMaxMessage = sizeof(MessageHead) + 16384;

// The helper's command line: argv[1] is kHelperFlag, then the socket's descriptor, the
// module copy's descriptor and the clock's pid, then optional "--sink DESCRIPTION" (a
// gst-launch sink every device plays into instead of the desktop's output, for tests).
inline constexpr const char* kHelperFlag = "--sound-helper";
inline constexpr const char* kSinkFlag = "--sink";

}  // namespace dorvane::helper
