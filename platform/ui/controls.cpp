// Components, controls and windows: ownership, parents, bounds, painting
// and the mouse and keyboard virtuals that call the events.
#include "platform/ui/controls.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/input.h"

namespace {

// Implements the component ownership tree and the control parent tree. A component frees the
// components it owns and leaves its owner's list. A control sits in its parent window's controls_,
// whose order is the stacking and paint order, with later entries on top, and a window frees its
// child controls when destroyed. Painting is deferred: changes grow a dirty rectangle in the
// nearest window, and PaintPending or Update repaint it between Desktop BeginPaint and EndPaint
// calls. The window draws itself first, then the graphic controls overlapping that rectangle.
// Changes to position, visibility or stacking tell the input router and the desktop, but only
// while the Application global is set.
bool AppAlive() { return Application != nullptr; }

void EraseFrom(std::vector<TControl*>& v, TControl* c) { v.erase(std::remove(v.begin(), v.end(), c), v.end()); }

}  // namespace

// ---------------------------------------------------------------------------
// TComponent

TComponent::TComponent(TComponent* AOwner) {
    // Registering with the owner ties lifetimes: the owner's destructor frees this component.
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::Free() {
    // BeforeDestruction runs while the object is still whole, so virtual calls in it still reach
    // the most derived class.
    BeforeDestruction();
    delete this;
}

void TComponent::InsertComponent(TComponent* c) {
    c->owner_ = this;
    components_.push_back(c);
}

void TComponent::RemoveComponent(TComponent* c) {
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
    c->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        // Owner is cleared and the entry popped before Free, so the child's destructor does not
        // call back into this list.
        c->owner_ = nullptr;
        c->Free();
    }
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // Only a graphic control still has a parent here: a window was taken off
    // in ~TWinControl while it still answered as one. No virtual call reaches
    // a derived class any more, so the graphic control's leaving is spelled out.
    if (parent_) {
        TControl::Invalidate();
        parent_->RemoveControl(this);
        parent_ = nullptr;
        if (AppAlive()) Application->Input().ControlsChanged();
    }
    // The input router is told of every control that goes, whether windowed or not and whether or
    // not it was parented.
    if (AppAlive()) Application->Input().ControlGone(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // A window leaving the screen uncovers what lay below it there.
    TRect uncovered{};
    // Computed before detaching because it needs the old parent's screen origin. Showing implies a
    // parent, so the dereference only happens when one exists.
    if (IsWindowed() && Showing()) {
        const TPoint o = parent_->ScreenOrigin();
        uncovered = bounds_.Offset(o.X, o.Y);
    }
    if (parent_) {
        // Invalidated both before removal and after insertion, so the old and the new places are
        // repainted.
        Invalidate();
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->InsertControl(this);
        Invalidate();
    }
    if (AppAlive()) {
        if (!uncovered.IsEmpty()) Application->Desktop().AreaChanged(uncovered);
        if (IsWindowed()) Application->Input().WindowsChanged();
        Application->Input().ControlsChanged();
    }
}

// True only when the control and each ancestor, checked through their Showing, are visible.
bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Negative sizes are clamped to zero; for example, SetBounds(5, 5, -3, 10) gives width 0.
    // Graphic controls repaint both their old and new places in the parent, while windows do so in
    // BoundsChanged.
    TRect nb = Bounds(ALeft, ATop, std::max(AWidth, 0), std::max(AHeight, 0));
    if (nb == bounds_) return;
    TRect old = bounds_;
    if (!IsWindowed()) Invalidate();
    bounds_ = nb;
    BoundsChanged(old);
    if (!IsWindowed()) Invalidate();
    if (AppAlive()) Application->Input().ControlsChanged();
}

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    // Invalidated while still visible when hiding, and after becoming visible when showing, so the
    // area is repainted either way.
    if (!v) Invalidate();
    visible_ = v;
    if (v) Invalidate();
    if (AppAlive()) {
        // For a window the occupied screen area changes whether it appears or disappears.
        if (IsWindowed() && parent_ && parent_->Showing()) {
            TPoint o = parent_->ScreenOrigin();
            Application->Desktop().AreaChanged(bounds_.Offset(o.X, o.Y));
            Application->Input().WindowsChanged();
        }
        Application->Input().ControlsChanged();
    }
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Invalidate();
    if (AppAlive()) Application->Input().ControlsChanged();
}

void TControl::SetCursor(TCursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    if (AppAlive()) Application->Input().UpdateCursor();
}

void TControl::SetCaption(const String& s) {
    if (s == caption_) return;
    caption_ = s;
    CaptionChanged();
}

void TControl::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    Invalidate();
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::CMMouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

std::intptr_t TControl::Perform(UINT Msg, std::intptr_t, std::intptr_t) {
    // Only mouse enter and leave are dispatched here; every message returns 0.
    if (Msg == CM_MOUSEENTER) CMMouseEnter();
    else if (Msg == CM_MOUSELEAVE) CMMouseLeave();
    return 0;
}

void TControl::Invalidate() {
    // A control's bounds are in its parent's client coordinates, so this dirties that part of the
    // parent.
    if (parent_) parent_->InvalidateRect(bounds_);
}

void TControl::Update() {
    if (parent_) parent_->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (!parent_) return;
    // Only the order within the parent's list changes, and with it the paint and hit order among
    // siblings.
    auto& v = parent_->controls_;
    EraseFrom(v, this);
    v.push_back(this);
    Invalidate();
    if (AppAlive()) Application->Input().ControlsChanged();
}

void TControl::SendToBack() {
    if (!parent_) return;
    auto& v = parent_->controls_;
    EraseFrom(v, this);
    v.insert(v.begin(), this);
    Invalidate();
    if (AppAlive()) Application->Input().ControlsChanged();
}

TPoint TControl::ClientToScreen(TPoint p) const {
    // Example: parent window's screen origin at (100, 50), control at (10, 20), point (3, 4) gives
    // (113, 74). Without a parent the bounds count as screen coordinates.
    TPoint o = parent_ ? parent_->ScreenOrigin() : TPoint{0, 0};
    return {p.X + o.X + bounds_.Left, p.Y + o.Y + bounds_.Top};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientToScreen({0, 0});
    return {p.X - o.X, p.Y - o.Y};
}

TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

// ---------------------------------------------------------------------------
// Canvases

TWindowCanvas::TWindowCanvas(TWinControl* window) : window_(window) {
    if (window_) SetTarget(&window_->WindowSurface());
}

void TWindowCanvas::Changed(const TRect& r) {
    if (window_) window_->SurfaceChanged(r);
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

void TGraphicControl::PrepareCanvas() {
    TWinControl* p = Parent();
    // A graphic control draws on its parent window's surface, offset by its own position. The
    // canvas is re-bound on every call because the parent may have changed.
    canvas_.SetWindow(p);
    canvas_.SetTarget(p ? &p->WindowSurface() : nullptr);
    canvas_.Origin = {Left(), Top()};
}

TCanvas* TGraphicControl::Canvas() {
    PrepareCanvas();
    canvas_.SetClip(BoundsRect());
    return &canvas_;
}

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Off its parent while it still answers as a window (in ~TControl it no
    // longer would): the screen and the pointer learn of it as of hiding.
    if (Parent()) SetParent(nullptr);
    // A window takes its child controls with it.
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        c->SetParent(nullptr);
        c->Free();
    }
    if (TForm* f = ParentForm(); f && f->activeControl_ == this) f->activeControl_ = nullptr;
}

void TWinControl::InsertControl(TControl* c) { controls_.push_back(c); }

void TWinControl::RemoveControl(TControl* c) {
    EraseFrom(controls_, c);
    // A control leaving its window can no longer be its form's active control.
    if (TForm* f = ParentForm(); f && f->activeControl_ && (f->activeControl_ == c)) f->activeControl_ = nullptr;
}

TPoint TWinControl::ScreenOrigin() const {
    // Left and Top are added up the parent chain; a parentless window's position is taken as
    // screen coordinates.
    if (!Parent()) return {Left(), Top()};
    TPoint o = Parent()->ScreenOrigin();
    return {o.X + Left(), o.Y + Top()};
}

void TWinControl::BoundsChanged(const TRect& old) {
    // The surface is resized and filled with color_. A full repaint is requested only when the
    // size changed, so a pure move keeps the drawn content; both the old and the new screen areas
    // are reported.
    surface_.Resize(Width(), Height(), color_);
    if (old.Width() != Width() || old.Height() != Height()) InvalidateRect(ClientRect());
    if (!AppAlive()) return;
    if (Parent() && Parent()->Showing() && Visible()) {
        TPoint o = Parent()->ScreenOrigin();
        Application->Desktop().AreaChanged(old.Offset(o.X, o.Y));
        Application->Desktop().AreaChanged(BoundsRect().Offset(o.X, o.Y));
        Application->Input().WindowsChanged();
    }
}

void TWinControl::InvalidateRect(const TRect& r) {
    // Requests are clipped to the client area, and empty results are ignored. invalid_ is a single
    // rectangle grown by Union.
    TRect c = r.Intersect(ClientRect());
    if (c.IsEmpty()) return;
    invalid_ = invalid_.Union(c);
}

void TWinControl::Invalidate() {
    InvalidateRect(ClientRect());
    // Each window keeps its own dirty rectangle, so windowed children are invalidated recursively.
    // Graphic children are covered by the client area, since they paint in this window's pass.
    for (TControl* c : controls_)
        if (c->IsWindowed()) static_cast<TWinControl*>(c)->Invalidate();
}

void TWinControl::PaintPending() {
    if (!Showing()) return;
    if (!invalid_.IsEmpty()) {
        // Cleared before painting, so invalidations made by Paint survive for the next pass. A
        // hidden window keeps its dirty area until it shows.
        TRect r = invalid_;
        invalid_ = TRect{};
        PaintWindow(r);
    }
    // A paint handler may remove or free children, so a copy is walked and each entry is rechecked
    // against the live list.
    std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        if (c->IsWindowed() && std::find(controls_.begin(), controls_.end(), c) != controls_.end())
            static_cast<TWinControl*>(c)->PaintPending();
}

void TWinControl::Update() {
    if (!AppAlive()) return;
    // The window and its children are presented together, once all painted.
    ui::Desktop& desk = Application->Desktop();
    desk.BeginPaint();
    PaintPending();
    desk.EndPaint();
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintWindow(const TRect& r) {
    if (!AppAlive()) return;
    ui::Desktop& desk = Application->Desktop();
    // The scope undoes the painting_ count, the clip and the desktop bracket even when something
    // outside Guard throws.
    struct PaintScope {
        ui::Desktop& d;
        TWinControl* w;
        PaintScope(ui::Desktop& d, TWinControl* w) : d(d), w(w) {
            d.BeginPaint();
            ++w->painting_;
        }
        ~PaintScope() {
            --w->painting_;
            w->canvas_.ClearClip();
            d.EndPaint();
        }
    } scope(desk, this);
    canvas_.SetClip(r);
    Application->Guard(this, this, [&] {
        // Unless WMEraseBkgnd reports it handled the erase, the dirty area is filled with color_.
        // The brush is restored afterwards so Paint sees the brush the user set.
        if (!WMEraseBkgnd()) {
            TColor keepColor = canvas_.Brush.Color;
            TBrushStyle keepStyle = canvas_.Brush.Style;
            canvas_.Brush.Color = color_;
            canvas_.Brush.Style = TBrushStyle::bsSolid;
            canvas_.FillRect(r);
            canvas_.Brush.Color = keepColor;
            canvas_.Brush.Style = keepStyle;
        }
        Paint();
    });
    std::vector<TControl*> graphic;
    // Only visible graphic controls overlapping the dirty area are painted, in list order, so
    // later ones draw over earlier ones. Each is rechecked before painting and clipped to the
    // dirty area within its bounds.
    for (TControl* c : controls_)
        if (!c->IsWindowed() && c->Visible() && !c->BoundsRect().Intersect(r).IsEmpty()) graphic.push_back(c);
    for (TControl* c : graphic) {
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
        auto* g = static_cast<TGraphicControl*>(c);
        Application->Guard(g, g, [&] {
            g->PrepareCanvas();
            g->canvas_.SetClip(r.Intersect(g->BoundsRect()));
            g->Paint();
            g->canvas_.ClearClip();
        });
    }
}

void TWinControl::SurfaceChanged(const TRect& r) {
    if (AppAlive()) Application->Desktop().WindowChanged(this, r);
}

bool TWinControl::CanFocus() const {
    // The control itself and each ancestor, the form included, must be visible and enabled, and a
    // form must be found at the top.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    const TForm* f = ParentForm();
    return f && f->Visible();
}

bool TWinControl::Focused() const {
    const TForm* f = ParentForm();
    // The control must be both its form's active control and in an active form.
    return f && f->ActiveControl() == this && f->Active();
}

void TWinControl::SetFocus() {
    if (!CanFocus()) return;
    TForm* f = ParentForm();
    // The active control is set first. ActivateForm then may still refuse the form, for example
    // when it is modal or disabled.
    f->SetActiveControl(this);
    if (!f->Active() && AppAlive()) Application->ActivateForm(f);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::BringToFront() {
    TControl::BringToFront();
    if (AppAlive() && Showing()) {
        // Window stacking changed, so beyond the sibling reorder the desktop repaints this
        // window's area and the input router relearns the windows.
        Application->Desktop().AreaChanged(ClientRect().Offset(ScreenOrigin().X, ScreenOrigin().Y));
        Application->Input().WindowsChanged();
    }
}

void TWinControl::SendToBack() {
    TControl::SendToBack();
    if (AppAlive() && Showing()) {
        Application->Desktop().AreaChanged(ClientRect().Offset(ScreenOrigin().X, ScreenOrigin().Y));
        Application->Input().WindowsChanged();
    }
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
