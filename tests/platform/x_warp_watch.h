// Every request of any client that moves the pointer on an X server (the
// core WarpPointer and the input extension's XIWarpPointer), recorded by the
// server itself: a warp put back at once is still seen, which no reading of
// the pointer's place could catch. Needs the RECORD extension (libXtst).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XI2proto.h>
#include <X11/extensions/record.h>

namespace xtest {

class WarpWatch {
public:
    // `display` names the server; false from Watching() where it has no
    // RECORD or no input extension.
    explicit WarpWatch(const char* display) : control_(XOpenDisplay(display)), data_(XOpenDisplay(display)) {
        if (!control_ || !data_) return;
        int major = 0, minor = 0;
        int inputOpcode = 0, event = 0, error = 0;
        if (!XRecordQueryVersion(control_, &major, &minor) ||
            !XQueryExtension(control_, "XInputExtension", &inputOpcode, &event, &error))
            return;
        XRecordRange* core = XRecordAllocRange();
        XRecordRange* input = XRecordAllocRange();
        if (!core || !input) {
            XFree(core);
            XFree(input);
            return;
        }
        core->core_requests.first = core->core_requests.last = X_WarpPointer;
        input->ext_requests.ext_major.first = input->ext_requests.ext_major.last = static_cast<unsigned char>(inputOpcode);
        input->ext_requests.ext_minor.first = input->ext_requests.ext_minor.last = X_XIWarpPointer;
        XRecordRange* ranges[] = {core, input};
        XRecordClientSpec clients = XRecordAllClients;
        context_ = XRecordCreateContext(control_, 0, &clients, 1, ranges, 2);
        XFree(core);
        XFree(input);
        XSync(control_, False);
        if (context_ && XRecordEnableContextAsync(data_, context_, &WarpWatch::Intercepted, reinterpret_cast<XPointer>(this)))
            watching_ = true;
        XSync(control_, False);
        Warps();
    }
    ~WarpWatch() {
        if (context_) {
            XRecordDisableContext(control_, context_);
            XSync(control_, False);
            if (watching_) XRecordProcessReplies(data_);
            XRecordFreeContext(control_, context_);
        }
        if (data_) XCloseDisplay(data_);
        if (control_) XCloseDisplay(control_);
    }
    WarpWatch(const WarpWatch&) = delete;
    WarpWatch& operator=(const WarpWatch&) = delete;

    bool Watching() const { return watching_; }
    // The warps of every client since the watch began, as far as the server
    // has reported them by now.
    int Warps() {
        if (!watching_) return 0;
        // A round trip on the control connection: what the server handled
        // before it has been recorded.
        XSync(control_, False);
        XRecordProcessReplies(data_);
        return warps_;
    }

private:
    static void Intercepted(XPointer self, XRecordInterceptData* data) {
        if (data->category == XRecordFromClient) ++reinterpret_cast<WarpWatch*>(self)->warps_;
        XRecordFreeData(data);
    }

    Display* control_;
    Display* data_;
    XRecordContext context_ = 0;
    bool watching_ = false;
    int warps_ = 0;
};

}  // namespace xtest
