#include "app/session.h"

#include <exception>
#include <utility>

#include "app/tform1.h"
#include "app/ui_assets.h"
#include "face/face_assets.h"

namespace dorvane {

Session::Session(Ports& ports, EventLoop& loop, SecondTimer& timer, std::string assetFolder)
    : desktopPorts_(ports),
      formProcess_(ports.process, *this),
      formPorts_{ports.settings,   ports.startupEntry, ports.alarmDevice, ports.clickDevice,
                 ports.shell,      ports.desktop,      ports.dialogs,     ports.alphaForm,
                 ports.mainWindow, ports.clock,        formProcess_,      ports.balloon,
                 ports.popupMenu},
      loop_(loop),
      timer_(timer),
      assetFolder_(std::move(assetFolder)) {}

Session::~Session() = default;

std::optional<int> ClaimSingleInstance(Process& process) {
    switch (process.acquireInstanceMarker(kInstanceMarker)) {
        case InstanceMarker::Acquired:
            return std::nullopt;
        case InstanceMarker::AlreadyExists:
            return 0;
        case InstanceMarker::Failed:
            break;
    }
    process.logError("cannot make the single-instance lock file");
    return 1;
}

int Session::Run() {
    if (!instanceClaimed) {
        if (auto status = ClaimSingleInstance(desktopPorts_.process)) return *status;
        instanceClaimed = true;
    }

    form_ = std::make_unique<TForm1>(formPorts_, LoadFaceAssets(assetFolder_, pictureScale),
                                     LoadUiAssets(assetFolder_, pictureScale));
    TForm1& form = *form_;
    form.SaveChangesSoon = [this] { SaveChangesSoon(); };
    // Every orderly end saves: a close of either window, the ends the desktop hands to End(),
    // QueryEndSession() and EndSession(), and the display lost under the loop.
    desktopPorts_.alphaForm.setCloseHandler([this] { End(); });
    desktopPorts_.mainWindow.setCloseHandler([this] { End(); });
    loop_.setLostHandler([this] { SaveAtLoss(); });
    if (attachViews) attachViews(form);

    form.FormCreate();
    // An end that came during the start-up (from a box's loop inside it) has ended the run.
    if (!ending_) {
        // The loop shows the main window above AlphaForm.
        form.Form.setVisible(true);
        timer_.start([this] { Tick(); });
        loop_.run();
        timer_.stop();
    }

    loop_.setLostHandler({});
    desktopPorts_.alphaForm.setCloseHandler({});
    desktopPorts_.mainWindow.setCloseHandler({});
    form.FormDestroy();
    if (detachViews) detachViews();
    form_.reset();
    return 0;
}

void Session::UsePictureScale(int scale) {
    if (scale == pictureScale) return;
    pictureScale = scale;
    if (form_) {
        form_->UsePictures(LoadFaceAssets(assetFolder_, scale), LoadUiAssets(assetFolder_, scale));
    }
}

void Session::End() {
    EndOnce([this] { form_->SaveAndQuit(); });
}

bool Session::QueryEndSession() {
    EndOnce([this] { form_->QueryEndSession(); });
    return true;
}

void Session::EndSession(bool ending) {
    if (ending) EndOnce([this] { form_->EndSession(true); });
}

void Session::EndOnce(const std::function<void()>& end) {
    if (ending_ || !form_) return;
    ending_ = true;
    try {
        end();
    } catch (...) {
        // The form shows its own errors; the program ends all the same.
    }
    loop_.end();
}

// SaveAndQuit has written the settings: the run ends, and no later end saves again.
void Session::FormEnded() {
    ending_ = true;
    loop_.end();
}

void Session::Tick() {
    try {
        form_->JvTimer1Timer();
    } catch (...) {
        // A tick contains its own errors; the next one starts as usual.
    }
}

// A change is written once the loop has drawn it; a burst of events, once.
void Session::SaveChangesSoon() {
    if (savePending_) return;
    savePending_ = true;
    loop_.post([this] {
        savePending_ = false;
        if (!form_) return;
        try {
            form_->SaveChanges();
        } catch (...) {
            // A failed save is told by the form itself.
        }
    });
}

// The process ends under the loop: the settings are written, without a box, unless an end
// wrote them already.
void Session::SaveAtLoss() {
    if (ending_ || !form_) return;
    ending_ = true;
    try {
        form_->SaveSettings();
    } catch (...) {
        // Nothing more can be done while the process ends.
    }
}

}  // namespace dorvane
