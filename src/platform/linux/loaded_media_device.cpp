/*
 * Puts off making the sound module's device until getReady() or open() needs it; both go through
 * made(), while the other calls reach only a device that already exists. The loop setting and the
 * handler are also kept here, so they can be given at any time.
 */
#include "platform/linux/loaded_media_device.h"

#include <utility>

namespace dorvane {

LoadedMediaDevice::LoadedMediaDevice(SoundLibrary& library) : library_(library) {}

bool LoadedMediaDevice::made() {
    if (device_) return true;
    const SoundModule* module = library_.load();
    // device_ stays empty after a failed load, so the next getReady() or open() asks the library
    // again.
    if (!module) return false;
    device_.reset(module->newMediaDevice());
    // Settings given before the device existed are handed over here, before its first getReady()
    // or open().
    device_->setLoop(loop_);
    if (handler_) device_->setNotifyHandler(handler_);
    return true;
}

void LoadedMediaDevice::getReady() {
    if (made()) device_->getReady();
}

void LoadedMediaDevice::prepare(const std::string& path) {
    if (device_) device_->prepare(path);
}

std::string LoadedMediaDevice::open(const std::string& path) {
    if (!made()) return library_.error();
    return device_->open(path);
}

void LoadedMediaDevice::close() {
    if (device_) device_->close();
}

bool LoadedMediaDevice::isOpen() const {
    return device_ && device_->isOpen();
}

void LoadedMediaDevice::play(bool notify) {
    if (device_) device_->play(notify);
}

void LoadedMediaDevice::stop() {
    if (device_) device_->stop();
}

void LoadedMediaDevice::rewind() {
    if (device_) device_->rewind();
}

bool LoadedMediaDevice::isPlaying() {
    return device_ && device_->isPlaying();
}

std::int32_t LoadedMediaDevice::position() {
    return device_ ? device_->position() : 0;
}

std::int32_t LoadedMediaDevice::length() {
    return device_ ? device_->length() : 0;
}

void LoadedMediaDevice::setLoop(bool on) {
    loop_ = on;
    if (device_) device_->setLoop(on);
}

void LoadedMediaDevice::setNotifyHandler(std::function<void(NotifyReason)> handler) {
    handler_ = std::move(handler);
    // Passes handler_, since handler has just been moved from.
    if (device_) device_->setNotifyHandler(handler_);
}

}  // namespace dorvane
