/*
 * Runs sound devices on behalf of whoever holds the other end of a socket. The main loop wakes on
 * the socket, and each waiting request is run on the device it names and answered before the next
 * one is read. The same loop dispatches the devices' completion notices, so requests and notices
 * share one thread and the device map needs no lock. A device is found by the id its Make request
 * gave, and the loop ends once the socket closes.
 */
#include "platform/gst/sound_helper_server.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/gst/gst_media_device.h"
#include "platform/gst/gst_output.h"
#include "platform/linux/sound_helper_protocol.h"

namespace dorvane {

namespace {

using helper::Kind;
using helper::MessageHead;
using helper::Op;

struct Server {
    int socket = -1;
    std::string sink;
    GMainLoop* loop = nullptr;
    std::map<std::uint32_t, std::unique_ptr<GstMediaDevice>> devices;

    // One call sends one packet, head first and then the text. Text that would take the packet
    // past kMaxMessage is cut, so it fits a buffer of the size readAll uses.
    void send(const MessageHead& head, const std::string& text = {}) {
        std::string packet(reinterpret_cast<const char*>(&head), sizeof head);
        packet += text.substr(0, helper::kMaxMessage - sizeof head);
        // The clock gone, the next read sees the socket closed and the loop ends.
        while (::send(socket, packet.data(), packet.size(), MSG_NOSIGNAL) < 0 && errno == EINTR) {
        }
    }

    // Op, seq and device are echoed from the request, so the other side can match the answer to
    // its question.
    void reply(const MessageHead& request, std::int32_t value, const std::string& text = {}) {
        send({Kind::Reply, request.op, request.seq, request.device, value}, text);
    }

    void handle(const MessageHead& request, const std::string& text) {
        if (request.op == Op::Make) {
            auto device = sink.empty() ? std::make_unique<GstMediaDevice>()
                                       : std::make_unique<GstMediaDevice>(sink);
            // A negative value keeps the device's own default wait; 0 makes open() return without
            // waiting.
            if (request.value >= 0) device->setOpenWait(request.value);
            const std::uint32_t id = request.device;
            // The id is captured by value because the request is gone by the time a notice comes.
            // A notice answers no request, so its seq is 0 and the device id alone tells whose it
            // is.
            device->setNotifyHandler([this, id](NotifyReason reason) {
                send({Kind::Notice, Op::Play, 0, id, static_cast<std::int32_t>(reason)});
            });
            devices[id] = std::move(device);
            reply(request, 1);
            return;
        }
        const auto found = devices.find(request.device);
        if (found == devices.end()) {
            reply(request, 0, "No such sound device.");
            return;
        }
        MediaDevice& device = *found->second;
        switch (request.op) {
            case Op::Drop:
                // The erase destroys the device, so the reference above must not be used after it.
                devices.erase(found);
                reply(request, 1);
                break;
            case Op::GetReady:
                device.getReady();
                reply(request, 1);
                break;
            case Op::Open: {
                const std::string error = device.open(text);
                // Only the text tells failure: a sound of 1.5 s answers 1500, but one whose length
                // is not known yet answers 0 with empty text and is open all the same.
                reply(request, error.empty() ? device.length() : 0, error);
                break;
            }
            case Op::Close:
                device.close();
                reply(request, 1);
                break;
            case Op::Play: {
                // A play of an open file ends with exactly one notice, when one is asked for.
                const bool notice = request.value != 0 && device.isOpen();
                device.play(request.value != 0);
                // The reply leaves before the notice even when the play fails at once, since the
                // device posts notices to the main loop instead of calling the handler inside
                // play().
                reply(request, notice ? 1 : 0);
                break;
            }
            case Op::Stop:
                device.stop();
                reply(request, 1);
                break;
            case Op::Rewind:
                device.rewind();
                reply(request, 1);
                break;
            case Op::IsPlaying:
                reply(request, device.isPlaying() ? 1 : 0);
                break;
            case Op::Position:
                reply(request, device.position());
                break;
            case Op::Length:
                reply(request, device.length());
                break;
            case Op::SetLoop:
                device.setLoop(request.value != 0);
                reply(request, 1);
                break;
            default:
                reply(request, 0, "Unknown request.");
                break;
        }
    }

    // Reads every request waiting; false once the clock has closed its end.
    bool readAll() {
        char packet[helper::kMaxMessage];
        for (;;) {
            // Each read is taken as one whole message, so the socket must keep message boundaries.
            // MSG_DONTWAIT lets the loop drain the queue and return instead of blocking the
            // devices' notices.
            const ssize_t got = ::recv(socket, packet, sizeof packet, MSG_DONTWAIT);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (got <= 0) return false;
            if (static_cast<std::size_t>(got) < sizeof(MessageHead)) continue;
            MessageHead head{};
            std::memcpy(&head, packet, sizeof head);
            if (head.kind != Kind::Request) continue;
            handle(head,
                   std::string(packet + sizeof head, static_cast<std::size_t>(got) - sizeof head));
        }
    }

    static gboolean OnSocket(gint /*fd*/, GIOCondition condition, gpointer self) {
        auto* server = static_cast<Server*>(self);
        const bool open = server->readAll();
        // Requests that arrived before a hang-up have already been handled by readAll at this
        // point.
        if (!open || (condition & (G_IO_HUP | G_IO_ERR)) != 0) {
            g_main_loop_quit(server->loop);
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }
};

}  // namespace

int ServeSoundHelper(int socketFd, const char* sinkDescription) {
    // The helper is started because a sound is wanted soon.
    StartGstInBackground();
    Server server;
    server.socket = socketFd;
    server.sink = sinkDescription != nullptr ? sinkDescription : "";
    server.loop = g_main_loop_new(nullptr, FALSE);
    // Sent before the socket is watched, so the hello precedes every reply.
    server.send({Kind::Hello, Op::Make, 0, 0, 1});
    g_unix_fd_add(socketFd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                  &Server::OnSocket, &server);
    // The watch holds a pointer to the local server; it is removed in the same callback that quits
    // the loop, so it does not outlive it.
    g_main_loop_run(server.loop);
    g_main_loop_unref(server.loop);
    return 0;
}

}  // namespace dorvane
