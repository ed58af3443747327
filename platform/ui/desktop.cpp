/*
 * Composes the forms' window surfaces into one screen buffer and presents only the pixels that
 * changed. Windows report changes through WindowChanged and AreaChanged, which grow a single dirty
 * rectangle. Flush composes that rectangle in z-order, compares it row by row with presented_ and
 * hands the bounding box of differing bytes to the backend. PaintPending paints marked windows
 * between BeginPaint and EndPaint, and Flush presents nothing while painting_ is above zero. While
 * no enabled form is on the screen, composed areas collect in held_ and are presented later.
 */
#include "platform/ui/desktop.h"

#include <algorithm>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/gfx/pixels.h"
#include "platform/ui/application.h"

namespace ui {

namespace {
const TRect kScreen = Rect(0, 0, backend::kScreenWidth, backend::kScreenHeight);

// The band index ranks forms for the z-order sort: a higher band is stacked above a lower one.
int Band(const TForm* f) {
    if (f->Modal()) return 2;
    return f->FormStyle() == fsStayOnTop ? 1 : 0;
}
}  // namespace

Desktop::Desktop() {
    screen_.Resize(backend::kScreenWidth, backend::kScreenHeight, clBlack);
    // presented_ starts as the black screen, so the first flush presents only what differs from
    // black.
    presented_ = screen_;
}

std::vector<TForm*> Desktop::ZOrder() const {
    std::vector<TForm*> out;
    for (TForm* f : Application->forms_)
        if (FormOnScreen(f) && !f->Modal()) out.push_back(f);
    // The stable sort keeps the forms_ order within each band. Modal forms then follow in stack
    // order, so the innermost modal run is on top.
    std::stable_sort(out.begin(), out.end(), [](TForm* a, TForm* b) { return Band(a) < Band(b); });
    for (TForm* f : Application->modalStack_)
        if (FormOnScreen(f)) out.push_back(f);
    return out;
}

void Desktop::WindowChanged(TWinControl* window, const TRect& r) {
    if (!window->Showing()) return;
    TPoint o = window->ScreenOrigin();
    // The change is clipped to the client area, moved to screen coordinates and clipped to the
    // screen. dirty_ is one bounding rectangle, so two small changes at opposite corners dirty
    // everything between them.
    TRect clip = r.Intersect(window->ClientRect()).Offset(o.X, o.Y);
    dirty_ = dirty_.Union(clip.Intersect(kScreen));
}

void Desktop::AreaChanged(const TRect& screenRect) { dirty_ = dirty_.Union(screenRect.Intersect(kScreen)); }

void Desktop::Flush() {
    // A flush during a paint returns and leaves dirty_ for a later flush.
    if ((dirty_.IsEmpty() && held_.IsEmpty()) || painting_ > 0) return;
    TRect r = dirty_;
    dirty_ = TRect{};
    if (!r.IsEmpty()) Compose(r);
    if (!ShowsAnEnabledForm()) {
        // The area was composed into screen_ but not presented; held_ keeps it until an enabled
        // form shows again.
        held_ = held_.Union(r);
        return;
    }
    r = r.Union(held_);
    held_ = TRect{};
    const TRect changed = TakeChanges(r);
    if (!changed.IsEmpty()) backend::Current().Present(screen_, changed);
}

void PresentDrawn() {
    if (Application) Application->Desktop().Flush();
}

void Desktop::FlushPainted() {
    if (!HasPendingPaint()) Flush();
}

bool Desktop::ShowsAnEnabledForm() const {
    for (TForm* f : ZOrder())
        if (f->Enabled()) return true;
    return false;
}

TRect Desktop::TakeChanges(const TRect& r) {
    // The bounds start inverted so the first differing row sets them. If no row differs, top stays
    // at or above bottom and an empty rectangle is returned.
    int top = r.Bottom;
    int bottom = r.Top;
    int left = r.Right;
    int right = r.Left;
    const std::size_t rowBytes = std::size_t(r.Width()) * 3;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const Byte* now = screen_.Row(y) + r.Left * 3;
        Byte* shown = presented_.Row(y) + r.Left * 3;
        if (std::memcmp(now, shown, rowBytes) == 0) continue;
        const auto [first, last] = gfx::DifferingSpan(now, shown, rowBytes);
        top = std::min(top, y);
        bottom = y + 1;
        left = std::min(left, r.Left + int(first / 3));
        // The byte span [first, last) is widened to whole pixels. For example, first 4 and last 7
        // give pixels 1 up to 3 (exclusive).
        right = std::max(right, r.Left + int((last + 2) / 3));
        // Only the differing bytes are copied, which leaves presented_ equal to screen_ over r.
        std::memcpy(shown + first, now + first, last - first);
    }
    return top < bottom ? Rect(left, top, right, bottom) : TRect{};
}

void Desktop::ComposeAll() {
    dirty_ = kScreen;
    Flush();
}

void Desktop::Compose(const TRect& r) {
    std::vector<TForm*> order = ZOrder();
    std::size_t first = 0;
    // This searches from the top for the highest form whose bounds contain r. Forms below it are
    // fully covered there and are skipped.
    for (std::size_t i = order.size(); i-- > 0;)
        if (order[i]->BoundsRect().Contains(r)) {
            first = i;
            break;
        }
    // When no form covers all of r, the backdrop is cleared to black and composing starts from the
    // bottom form.
    if (order.empty() || !order[first]->BoundsRect().Contains(r)) {
        for (int y = r.Top; y < r.Bottom; ++y) std::memset(screen_.Row(y) + r.Left * 3, 0, std::size_t(r.Width()) * 3);
    }
    for (std::size_t i = first; i < order.size(); ++i) {
        TForm* f = order[i];
        ComposeWindow(f, {f->Left(), f->Top()}, r);
    }
}

void Desktop::ComposeWindow(TWinControl* w, TPoint origin, const TRect& clip) {
    const Surface& s = w->WindowSurface();
    // Each child is clipped to its parent's composed area, so parts of a child outside its parent
    // are cut off.
    TRect area = Rect(0, 0, s.width, s.height).Offset(origin.X, origin.Y).Intersect(clip);
    if (area.IsEmpty()) return;
    std::size_t bytes = std::size_t(area.Width()) * 3;
    for (int y = area.Top; y < area.Bottom; ++y)
        std::memcpy(screen_.Row(y) + area.Left * 3, s.Row(y - origin.Y) + (area.Left - origin.X) * 3, bytes);
    for (TControl* c : w->controls_) {
        // Graphic controls are already on their parent's surface, so only visible windowed
        // children are copied, in controls_ order with later ones on top.
        if (!c->IsWindowed() || !c->Visible()) continue;
        ComposeWindow(static_cast<TWinControl*>(c), {origin.X + c->Left(), origin.Y + c->Top()}, area);
    }
}

bool Desktop::HasPendingPaint() const {
    struct Walk {
        static bool Any(const TWinControl* w) {
            // Marks on windows that are not showing do not count as pending.
            if (!w->Showing()) return false;
            if (!w->invalid_.IsEmpty()) return true;
            for (const TControl* c : w->controls_)
                if (c->IsWindowed() && Any(static_cast<const TWinControl*>(c))) return true;
            return false;
        }
    };
    for (TForm* f : Application->forms_)
        if (Walk::Any(f)) return true;
    return false;
}

bool Desktop::PaintPending() {
    if (!HasPendingPaint()) return false;
    BeginPaint();
    std::vector<TForm*> order = ZOrder();
    for (TForm* f : order)
        if (Application->Registered(f)) f->PaintPending();
    EndPaint();
    return true;
}

}  // namespace ui
