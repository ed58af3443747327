// Forms: showing and hiding with activation, closing, deferred freeing,
// bands and window states, modal runs.
#include "platform/ui/forms.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/rtl.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/input.h"

namespace {

TRect ScreenRect() { return Rect(0, 0, backend::kScreenWidth, backend::kScreenHeight); }

// The storage of the form whose creation is halting, and the storages kept
// (reachable, so not taken for leaks) until the process ends.
void* haltingCreation = nullptr;
// The vector is allocated and never deleted, so the kept storages stay reachable until the process
// ends.
std::vector<void*>& KeptStorages() {
    static auto* kept = new std::vector<void*>();
    return *kept;
}

#ifdef NDEBUG
bool refuseFreeWhileRunning = false;
#else
// Debug builds abort on a freeing that happens while handlers run; release builds let it pass
// unless SetRefuseFreeWhileRunning turns it on.
bool refuseFreeWhileRunning = true;
#endif

// The form's class, name and caption, for a message about it.
String Describe(const TForm& form) {
    const char* mangled = typeid(form).name();
    int status = 0;
    // The demangled buffer is freed with free; if demangling fails, the raw type name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    String out = status == 0 && demangled ? demangled.get() : mangled;
    if (!form.Name.empty()) out += " \"" + form.Name + "\"";
    if (!form.Caption().empty()) out += " (caption \"" + form.Caption() + "\")";
    return out;
}

}  // namespace

void TForm::SetRefuseFreeWhileRunning(bool Refuse) { refuseFreeWhileRunning = Refuse; }

void TForm::RefuseIfAHandlerRuns() const {
    // When running_ is zero or refusal is off, this does nothing. Otherwise it reports the form
    // and aborts.
    if (running_ == 0 || !refuseFreeWhileRunning) return;
    std::fprintf(stderr,
                 "Velamo: the form %s is being freed at once while %d of its handlers run; "
                 "Release() or Close() with caFree frees it once they have returned\n",
                 Describe(*this).c_str(), running_);
    std::fflush(stderr);
    std::abort();
}

bool FormOnScreen(const TForm* form) { return form->Visible() && form->WindowState() != wsMinimized; }

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    if (!Application) throw Exception("a form needs the application object");
    // Forms start hidden and screen-sized, and are registered with the application before any
    // handler can run.
    visible_ = false;
    SetBounds(0, 0, backend::kScreenWidth, backend::kScreenHeight);
    Application->RegisterForm(this);
}

TForm::~TForm() {
    // A plain delete: Free checked this in BeforeDestruction.
    if (!destroying_) RefuseIfAHandlerRuns();
    if (Application) Application->UnregisterForm(this);
    // BeforeDestruction clears clearGlobal_ after calling it, so here it runs only for a plain
    // delete.
    if (clearGlobal_) clearGlobal_();
}

void TForm::DoCreate() {
    try {
        Application->Guard(this, this, [&] {
            if (OnCreate) OnCreate(this);
        });
    } catch (const TProgramHalt&) {
        // The program ends inside the create handler: the half-built form is
        // never handed to its maker. As with a constructor that fails, the
        // destroy handler frees what the create handler made, and the halt
        // goes on out of the constructor.
        BeforeDestruction();
        // dynamic_cast to void* yields the start of the most-derived object, the pointer operator
        // delete receives when the throw unwinds the constructor. operator delete then parks that
        // storage in KeptStorages instead of releasing it.
        haltingCreation = dynamic_cast<void*>(this);
        throw;
    }
}

void* TForm::operator new(std::size_t size) { return ::operator new(size); }

void TForm::operator delete(void* p) noexcept {
    if (p && p == haltingCreation) {
        haltingCreation = nullptr;
        KeptStorages().push_back(p);
        return;
    }
    ::operator delete(p);
}

void TForm::BeforeDestruction() {
    // The guard makes the steps run once, whether Free or the owner's freeing calls it first.
    if (destroying_) return;
    RefuseIfAHandlerRuns();
    destroying_ = true;
    if (Application) {
        // The form leaves the screen and runs OnHide before OnDestroy.
        if (FormOnScreen(this)) HideInternal();
        Application->Guard(this, this, [&] {
            if (OnDestroy) OnDestroy(this);
        });
    }
    if (clearGlobal_) {
        clearGlobal_();
        clearGlobal_ = nullptr;
    }
}

bool TForm::Showing() const { return FormOnScreen(this); }

void TForm::Paint() {
    if (OnPaint) OnPaint(this);
}

void TForm::BoundsChanged(const TRect& old) {
    TWinControl::BoundsChanged(old);
    if (Application && FormOnScreen(this)) {
        // Both the old and the new bounds are dirtied, so the area the form left is recomposed
        // too.
        Application->Desktop().AreaChanged(old);
        Application->Desktop().AreaChanged(BoundsRect());
        Application->Input().WindowsChanged();
    }
}

void TForm::PlaceByPosition() {
    // Maximized overrides Position. Every centring position centres on the screen: a 400x300 form
    // on 640x480 goes to 120, 90.
    if (windowState_ == wsMaximized) {
        SetBounds(0, 0, backend::kScreenWidth, backend::kScreenHeight);
    } else if (position_ == poScreenCenter || position_ == poDesktopCenter || position_ == poMainFormCenter) {
        SetBounds((backend::kScreenWidth - Width()) / 2, (backend::kScreenHeight - Height()) / 2, Width(), Height());
    }
}

void TForm::SetPosition(TPosition p) {
    position_ = p;
    PlaceByPosition();
}

void TForm::SetWindowState(TWindowState s) {
    if (s == windowState_) return;
    bool wasOn = FormOnScreen(this);
    windowState_ = s;
    PlaceByPosition();
    bool isOn = FormOnScreen(this);
    // Only a change onto or off the screen matters. Coming back from minimized goes through
    // ShowInternal with activation.
    if (wasOn == isOn) return;
    if (isOn) {
        ShowInternal(true);
    } else {
        Application->Desktop().AreaChanged(BoundsRect());
        Application->Input().WindowsChanged();
        Application->FormHidden(this);
    }
}

void TForm::SetFormStyle(TFormStyle s) {
    if (s == formStyle_) return;
    formStyle_ = s;
    if (FormOnScreen(this)) {
        // The whole screen is dirtied because a band change can move the form above or below any
        // other form.
        Application->Desktop().AreaChanged(ScreenRect());
        Application->Input().WindowsChanged();
    }
}

bool TForm::Active() const { return Application && Application->activeForm_ == this; }

void TForm::SetActiveControl(TWinControl* c) {
    if (c == activeControl_) return;
    TWinControl* old = activeControl_;
    // activeControl_ is updated before OnExit runs. DoEnter runs only if the exit handler did not
    // pick another control.
    activeControl_ = c;
    if (old) Application->Guard(old, old, [&] { old->DoExit(); });
    if (c && activeControl_ == c) Application->Guard(c, c, [&] { c->DoEnter(); });
    if (old) old->Invalidate();
    if (c) c->Invalidate();
}

void TForm::ShowInternal(bool activate) {
    bool wasOn = FormOnScreen(this);
    if (!Visible()) TControl::SetVisible(true);
    if (windowState_ == wsMinimized) windowState_ = wsNormal;
    Application->MoveToTop(this);
    Application->Desktop().AreaChanged(BoundsRect());
    Application->Input().WindowsChanged();
    // A form already on the screen is only raised and perhaps activated; OnShow does not run
    // again.
    if (wasOn) {
        if (activate) Application->ActivateForm(this);
        return;
    }
    PlaceByPosition();
    Invalidate();
    bool takesActivation = activate && Enabled();
    if (takesActivation) Application->BeginActivation(this);
    Application->Guard(this, this, [&] {
        if (OnShow) OnShow(this);
    });
    // Activation is announced only if OnShow left this form active and on the screen.
    if (takesActivation && Application->activeForm_ == this && FormOnScreen(this)) Application->NotifyActivate(this);
}

void TForm::HideInternal() {
    TControl::SetVisible(false);
    Application->Desktop().AreaChanged(BoundsRect());
    Application->Input().WindowsChanged();
    Application->Guard(this, this, [&] {
        if (OnHide) OnHide(this);
    });
    Application->FormHidden(this);
}

void TForm::Show() {
    if (destroying_) return;
    // While a modal run of this form is in progress, Show does not activate it.
    ShowInternal(modalDepth_ == 0);
}

void TForm::Hide() {
    if (!Visible()) return;
    HideInternal();
}

void TForm::SetVisible(bool v) {
    if (v) Show();
    else Hide();
}

void TForm::BringToFront() {
    if (!FormOnScreen(this)) return;
    Application->MoveToTop(this);
    Application->Desktop().AreaChanged(BoundsRect());
    Application->Input().WindowsChanged();
}

void TForm::SendToBack() {
    // The form is moved to the bottom even when off the screen, so it keeps that place when shown
    // later.
    Application->MoveToBottom(this);
    if (FormOnScreen(this)) {
        Application->Desktop().AreaChanged(BoundsRect());
        Application->Input().WindowsChanged();
    }
}

bool TForm::CanFocus() const { return FormOnScreen(this) && Enabled(); }

void TForm::SetFocus() {
    if (!CanFocus()) return;
    Application->ActivateForm(this);
}

void TForm::Close() {
    TCloseAction action = caHide;
    {
        TApplication::BusyScope busy(this);
        if (OnClose) OnClose(this, action);
    }
    // The action defaults to caHide; OnClose may change it, and caNone cancels the close.
    if (action == caNone) return;
    // Closing the main form terminates the application, whatever action other than caNone was
    // chosen.
    if (this == Application->MainForm()) {
        Application->Terminate();
        return;
    }
    switch (action) {
        case caHide: Hide(); break;
        case caMinimize: SetWindowState(wsMinimized); break;
        case caFree:
            // Off the screen at once; freed once its handlers have returned.
            Hide();
            Release();
            break;
        case caNone: break;
    }
}

void TForm::Release() { Application->QueueRelease(this); }

TModalResult TForm::ShowModal() {
    modalResult_ = mrNone;
    ++modalDepth_;
    Application->modalStack_.push_back(this);
    ShowInternal(false);
    while (modalResult_ == mrNone && !Application->Terminated()) Application->HandleMessage();
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    if (Visible()) {
        TControl::SetVisible(false);
        Application->Desktop().AreaChanged(BoundsRect());
        Application->Input().WindowsChanged();
        Application->Guard(this, this, [&] {
            if (OnHide) OnHide(this);
        });
    }
    auto& stack = Application->modalStack_;
    // The form is removed from the modal stack wherever it stands, not only from the top.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    --modalDepth_;
    return modalResult_;
}
