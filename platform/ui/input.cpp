/*
 * Routes backend events to controls. Dispatch sends each event to its handler. A mouse event goes
 * to the captured control if there is one, otherwise to the one ControlAt finds. The first press
 * sets the capture and it lasts until every button is up. hover_ drives enter and leave, and
 * clicks and double clicks are judged from the press and release targets. Keys and text go to the
 * focused control of the modal form, or of the active form when none is modal. Every handler runs
 * inside Application->Guard, and ControlGone drops references to a control that goes away.
 */
#include "platform/ui/input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/strings.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"

namespace ui {

namespace {

// A left press is a double click when it lands on the same target within 500 ms and 4 pixels on
// each axis of the previous press.
constexpr DWORD kDoubleClickMs = 500;
constexpr int kDoubleClickPixels = 4;

// One bit per button, shifted by its enum value, so buttons_ and passedOver_ can hold several held
// buttons at once.
int ButtonBit(TMouseButton b) { return 1 << int(b); }

}  // namespace

TPoint InputRouter::Local(const TControl* c, TPoint screen) { return c->ScreenToClient(screen); }

std::uint32_t InputRouter::ButtonShift() const {
    std::uint32_t s = 0;
    if (buttons_ & ButtonBit(mbLeft)) s |= ssLeft;
    if (buttons_ & ButtonBit(mbRight)) s |= ssRight;
    if (buttons_ & ButtonBit(mbMiddle)) s |= ssMiddle;
    return s;
}

TControl* InputRouter::ControlAt(TPoint p, bool allowDisabled) const {
    std::vector<TForm*> order = Application->Desktop().ZOrder();
    TForm* form = nullptr;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->BoundsRect().Contains(p.X, p.Y)) {
            form = *it;
            break;
        }
    // A disabled form gives no target at all, not even its own window, so its enabled controls get
    // no mouse input either.
    if (!form || !form->Enabled()) return nullptr;
    // While a modal form runs, only it (and what it shows above itself) takes input.
    const auto& modal = Application->modalStack_;
    if (!modal.empty() && form != modal.back()) return nullptr;

    TWinControl* w = form;
    // q is made relative to each window in turn: a point (100,50) on a form at (20,10) becomes
    // (80,40), and a child at (30,30) inside it turns that into (50,10).
    TPoint q{p.X - form->Left(), p.Y - form->Top()};
    for (;;) {
        TWinControl* child = nullptr;
        for (auto it = w->controls_.rbegin(); it != w->controls_.rend(); ++it) {
            TControl* c = *it;
            if (c->IsWindowed() && c->Visible() && c->Enabled() && c->BoundsRect().Contains(q.X, q.Y)) {
                child = static_cast<TWinControl*>(c);
                break;
            }
        }
        if (!child) break;
        q = {q.X - child->Left(), q.Y - child->Top()};
        w = child;
    }
    // Graphic controls later in controls_ lie on top, so the reverse walk finds the topmost one
    // first.
    for (auto it = w->controls_.rbegin(); it != w->controls_.rend(); ++it) {
        TControl* c = *it;
        if (c->IsWindowed() || !c->Visible()) continue;
        if (!c->Enabled() && !allowDisabled) continue;
        if (c->BoundsRect().Contains(q.X, q.Y)) return c;
    }
    return w;
}

void InputRouter::ControlGone(TControl* c) {
    if (hover_ == c) hover_ = nullptr;
    // Losing the captured control also forgets the held buttons, so a later release is not routed
    // to it.
    if (capture_ == c) {
        capture_ = nullptr;
        buttons_ = 0;
        passedOver_ = 0;
    }
    if (clicked_ == c) clicked_ = nullptr;
    if (lastDownTarget_ == c) lastDownValid_ = false, lastDownTarget_ = nullptr;
}

void InputRouter::Dispatch(const backend::Event& ev) {
    switch (ev.kind) {
        case backend::EventKind::MouseMove: MouseMove({ev.x, ev.y}, ev.shift); break;
        case backend::EventKind::MouseDown: MouseDown({ev.x, ev.y}, TMouseButton(ev.button), ev.shift); break;
        case backend::EventKind::MouseUp: MouseUp({ev.x, ev.y}, TMouseButton(ev.button), ev.shift); break;
        case backend::EventKind::KeyDown:
        case backend::EventKind::KeyUp: Key(ev); break;
        case backend::EventKind::TextInput: Text(ev.text); break;
        case backend::EventKind::FocusGained: Application->AppFocus(true); break;
        case backend::EventKind::FocusLost: Application->AppFocus(false); break;
        // Closing the main form ends the application through its own close path; Terminate is used
        // only when there is no main form.
        case backend::EventKind::Quit:
            if (TForm* m = Application->MainForm()) m->Close();
            else Application->Terminate();
            break;
    }
}

bool InputRouter::HandlePending() {
    // A synthetic move also brings hover up to date, so it clears hoverDue_ too; only the move
    // returns true.
    if (moveDue_) {
        moveDue_ = false;
        hoverDue_ = false;
        MouseMove(backend::Current().PointerPos(), 0);
        return true;
    }
    if (hoverDue_) {
        hoverDue_ = false;
        // Hover is taken with disabled controls included, so they still get enter and leave; while
        // a button is held, hover stays where it was.
        if (!capture_) SetHover(ControlAt(backend::Current().PointerPos(), true));
        UpdateCursor();
        return false;
    }
    return false;
}

void InputRouter::SetHover(TControl* c) {
    if (c == hover_) return;
    TControl* old = hover_;
    hover_ = c;
    if (old) Application->Guard(old, old, [old] { old->CMMouseLeave(); });
    // The leave handler may re-enter SetHover and change hover_; enter then goes only to the
    // control that is still hovered.
    if (c && hover_ == c) Application->Guard(c, c, [c] { c->CMMouseEnter(); });
}

void InputRouter::MouseMove(TPoint p, std::uint32_t shift) {
    TControl* target = capture_;
    if (!target) {
        // A disabled control can be hovered, yet the move itself goes to the enabled control or
        // window under it (the second lookup).
        SetHover(ControlAt(p, true));
        target = ControlAt(p, false);
    }
    UpdateCursor();
    if (!target) return;
    TPoint l = Local(target, p);
    // Only the modifier bits are taken from the event; button bits come from the router's own
    // record of held buttons.
    std::uint32_t s = (shift & (ssShift | ssAlt | ssCtrl)) | ButtonShift();
    Application->Guard(target, target, [&] { target->MouseMove(s, l.X, l.Y); });
    UpdateCursor();
}

bool InputRouter::InFront(const TControl* c) {
    const TForm* f = c->ParentForm();
    if (!f) return false;
    const auto& modal = Application->modalStack_;
    return modal.empty() ? f->Active() : f == modal.back();
}

void InputRouter::MouseDown(TPoint p, TMouseButton b, std::uint32_t shift) {
    if (capture_ && !InFront(capture_)) {
        // Held on a window that another came up over (what the held press
        // opened, a message): the press answers nothing below it, so that
        // it cannot open that window a second time.
        buttons_ |= ButtonBit(b);
        passedOver_ |= ButtonBit(b);
        return;
    }
    TControl* target = capture_ ? capture_ : ControlAt(p, false);
    if (!target) return;
    if (!capture_) {
        SetHover(ControlAt(p, true));
        // The form is activated before the control sees the press; a form that is already active
        // or modal is left as it is.
        if (TForm* f = target->ParentForm(); f && !f->Active() && !f->Modal()) Application->ActivateForm(f);
        if (target->IsWindowed()) {
            auto* w = static_cast<TWinControl*>(target);
            if (w->TabStop() && w->CanFocus()) w->SetFocus();
        }
        // The activation or focus handlers may have freed or hidden it.
        if (ControlAt(p, false) != target) return;
    }
    capture_ = target;
    buttons_ |= ButtonBit(b);

    DWORD now = backend::Current().Ticks();
    bool isDouble = false;
    if (b == mbLeft) {
        // The DWORD subtraction stays correct when the tick counter wraps around. For example,
        // presses at ticks 1000 and 1400 give 400, which is within 500, so the second is a double
        // click.
        isDouble = lastDownValid_ && lastDownTarget_ == target && DWORD(now - lastDownTick_) <= kDoubleClickMs &&
                   std::abs(p.X - lastDownPos_.X) <= kDoubleClickPixels &&
                   std::abs(p.Y - lastDownPos_.Y) <= kDoubleClickPixels;
        lastDownValid_ = !isDouble;  // a third press starts afresh
        lastDownTarget_ = target;
        lastDownTick_ = now;
        lastDownPos_ = p;
        // A double press clears clicked_, so its release raises no Click.
        clicked_ = isDouble ? nullptr : target;
    }
    TPoint l = Local(target, p);
    std::uint32_t s = (shift & (ssShift | ssAlt | ssCtrl)) | ButtonShift() | (isDouble ? ssDouble : 0);
    Application->Guard(target, target, [&] {
        // DblClick runs before MouseDown, and both run inside one guard.
        if (isDouble) target->DblClick();
        target->MouseDown(b, s, l.X, l.Y);
    });
    UpdateCursor();
}

void InputRouter::MouseUp(TPoint p, TMouseButton b, std::uint32_t shift) {
    TControl* target = capture_ ? capture_ : ControlAt(p, false);
    buttons_ &= ~ButtonBit(b);
    // Capture ends only when the last held button is released.
    if (buttons_ == 0) capture_ = nullptr;
    // The release of a press that went nowhere goes nowhere too.
    if (passedOver_ & ButtonBit(b)) {
        passedOver_ &= ~ButtonBit(b);
        if (!capture_) hoverDue_ = true;
        return;
    }
    if (!target) return;
    TPoint l = Local(target, p);
    // A Click needs a left release on the same control that took the single press, inside that
    // control's client rect.
    bool click = b == mbLeft && clicked_ == target && target->ClientRect().Contains(l.X, l.Y);
    if (b == mbLeft) clicked_ = nullptr;
    std::uint32_t s = (shift & (ssShift | ssAlt | ssCtrl)) | ButtonShift();
    Application->Guard(target, target, [&] {
        if (click) target->Click();
        target->MouseUp(b, s, l.X, l.Y);
    });
    // The pointer may have left the captured control, so hover is recomputed on the next
    // HandlePending pass.
    if (!capture_) hoverDue_ = true;
    UpdateCursor();
}

TWinControl* InputRouter::KeyTarget() const {
    const auto& modal = Application->modalStack_;
    TForm* f = !modal.empty() ? modal.back() : Application->activeForm_;
    if (!f) return nullptr;
    // A focused control that can no longer take focus is passed over, and keys go to the form
    // itself.
    if (TWinControl* c = f->ActiveControl(); c && c->CanFocus()) return c;
    return f;
}

void InputRouter::Key(const backend::Event& ev) {
    TWinControl* target = KeyTarget();
    if (!target) return;
    TForm* form = target->ParentForm();
    bool down = ev.kind == backend::EventKind::KeyDown;
    Application->Guard(target, target, [&] {
        Word key = Word(ev.key);
        TShiftState s = ev.shift & (ssShift | ssAlt | ssCtrl);
        // With KeyPreview the form sees the key first; its handler may set key to 0, which stops
        // delivery to the target.
        if (form && form->KeyPreview && form != target) {
            if (down) form->KeyDown(key, s);
            else form->KeyUp(key, s);
        }
        if (key == 0) return;
        if (down) target->KeyDown(key, s);
        else target->KeyUp(key, s);
        // These keys produce no text input, so their KeyPress is raised here, with the key code as
        // the character.
        if (down && (key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK)) {
            char32_t ch = key;
            target->KeyPress(ch);
        }
    });
}

void InputRouter::Text(const String& utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t ch = NextCodePoint(utf8, pos);
        // Control characters are not text; Key handles the ones that need a KeyPress.
        if (ch < 0x20) continue;
        // The target is looked up again for each character, since a KeyPress handler may move
        // focus or close the form.
        TWinControl* target = KeyTarget();
        if (!target) return;
        Application->Guard(target, target, [&] { target->KeyPress(ch); });
    }
}

void InputRouter::UpdateCursor() {
    if (!Screen) return;
    TControl* c = capture_ ? capture_ : hover_;
    TCursor index = Screen->Cursor();
    // The Screen cursor overrides everything unless it is crDefault. Otherwise the walk climbs
    // parents until one sets a cursor, and falls back to crArrow.
    for (; index == crDefault && c; c = c->Parent()) index = c->Cursor();
    if (index == crDefault) index = crArrow;
    HCURSOR h = Screen->Cursors(index);
    if (cursorSet_ && h == shown_) return;
    shown_ = h;
    cursorSet_ = true;
    backend::Current().SetCursor(*h);
}

int InputRouter::ShowCursor(bool show) {
    // The pointer is visible while the count is at least 0. From 0, a hide gives -1 and hides it;
    // a second hide gives -2, and a single show then leaves it hidden at -1.
    bool was = showCount_ >= 0;
    showCount_ += show ? 1 : -1;
    bool is = showCount_ >= 0;
    if (was != is) backend::Current().ShowPointer(is);
    return showCount_;
}

}  // namespace ui
