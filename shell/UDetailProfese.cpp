/*
 * Shows one profession's detail page: its picture, its title, and its description as pages that
 * turn in step with a spoken recording. OpenDetailPage creates the page into its global, and
 * ShowProfession loads the picture, script and text, shows the page and starts the sound. ShowPage
 * then sets the timer from the next page's start time, so each tick turns a page. The arrows and
 * slider drag stop this automatic turning and set PageIndex themselves, also passing through
 * ShowPage. Back closes the page and runs the return action stored under ReturnTo, and the print
 * button's code hands CurrentDetailCode to an external library.
 */
#include "shell/UDetailProfese.h"

#include <cstring>
#include <map>

#include "platform/core/strings.h"
#include "platform/sys/windows.h"
#include "shell/UKonec.h"
#include "shell/UVelamo.h"

TwndDetailProfese* wndDetailProfese = nullptr;
// The open page's code, converted to a one-byte-length string; PrintProfession passes its address
// to the library.
ShortString CurrentDetailCode;

namespace {

// The page slider runs between the arrows: top 64 on the first page, 364 on
// the last.
constexpr int SliderFirstTop = 64;
constexpr int SliderLastTop = 364;
// Equals SliderLastTop - SliderFirstTop; ShowPage and the slider drag divide it by the page count.
constexpr int SliderTrack = 300;
constexpr int SliderMaxDragTop = 363;

// Created on first use, so SetReturnAction works before any page exists; the map holds one action
// per name.
std::map<String, std::function<void()>>& ReturnActions() {
    static std::map<String, std::function<void()>> actions;
    return actions;
}

// Converts to the single-byte code page and cuts the bytes to the capacity of Chars, so the length
// always fits the buffer.
void SetShortString(ShortString& target, const String& utf8) {
    std::string bytes = Utf8ToCp1250(utf8);
    if (bytes.size() > sizeof target.Chars) bytes.resize(sizeof target.Chars);
    target.Length = Byte(bytes.size());
    std::memcpy(target.Chars, bytes.data(), bytes.size());
}

}  // namespace

// A second action under the same name replaces the first.
void SetReturnAction(const String& Name, std::function<void()> Action) { ReturnActions()[Name] = std::move(Action); }

// Makes a new page on each call; when the profession has no detail code, ShowProfession returns
// before Show, and the page is never shown.
void OpenDetailPage(Byte ProfessionNumber, bool WithNavigation) {
    auto* page = new TwndDetailProfese(nullptr);
    page->BindGlobal(wndDetailProfese);
    page->ShowProfession(ProfessionNumber, WithNavigation);
}

TwndDetailProfese::TwndDetailProfese(TComponent* AOwner)
    : TScreenFrame(AOwner, {.Caption = "Detail profese", .StopSoundOnDeactivate = true}) {

    lbNazev = new TLabel(this);
    lbNazev->SetParent(this);
    lbNazev->SetAutoSize(false);
    lbNazev->SetBounds(416, 24, 217, 25);
    lbNazev->SetAlignment(taCenter);
    lbNazev->SetTransparent(true);
    lbNazev->Font()->Name = "Verdana";
    lbNazev->Font()->Style = fsBold;
    lbNazev->Font()->SetHeight(-19);
    lbNazev->SetCaption("lbNazev");

    Cil = new TLabel(this);
    Cil->SetParent(this);
    Cil->SetAutoSize(false);
    Cil->SetBounds(40, 40, 313, 345);
    Cil->SetTransparent(true);
    Cil->OnClick = [this](TObject* s) { CilClick(s); };

    Popis = new TRichEdit(this);
    Popis->SetParent(this);
    Popis->SetBounds(407, 51, 224, 337);
    Popis->SetBorderStyle(bsNone);
    Popis->SetReadOnly(true);
    Popis->SetColor(0xF7FFCE);
    Popis->SetTabOrder(0);
    Popis->SetText("Popis");
    Popis->OnEnter = [this](TObject* s) { PopisEnter(s); };

    edKurzor = new TEdit(this);
    edKurzor->SetParent(this);
    // The field is zero pixels wide; PopisEnter moves the focus here so the read-only text never
    // keeps it.
    edKurzor->SetBounds(464, 424, 0, 21);
    edKurzor->SetTabOrder(1);
    // The field only parks the focus; it shows nothing, so it keeps nothing typed.
    edKurzor->SetKeepsToWidth(true);

    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    // Runs FormCreate, which builds the bar, arrows and slider that the constructor's controls are
    // placed among.
    DoCreate();
}

void TwndDetailProfese::FormCreate(TObject*) {
    Cil->SetCursor(HandCursor);

    ScriptLines = std::make_unique<TStringList>();
    TextLines = std::make_unique<TStringList>();
    // The text of all professions is read once per page object; LoadProfessionText picks the
    // section by code.
    LoadScrambledText(DataDir + "profese.dat", *TextLines);

    BarPicture = std::make_unique<TBitmap>();
    BarPicture->LoadFromFile(AppDir + "detaily\\lista.bmp");

    // The navigation buttons and Back are all created here, so ShowProfession's BarButton calls
    // always find a button.
    CreateBottomBar({TBarButton::Exit, TBarButton::Games, TBarButton::Simulations, TBarButton::Menu,
                     TBarButton::Print, TBarButton::Back});

    Popis->SetCursor(ArrowCursor);

    auto arrow = [this](const char* name, int top, int tag) {
        auto* a = new T3BMPLabel(this, AppDir + "detaily\\" + name + "2.bmp", AppDir + "detaily\\" + name + "1.bmp",
                                 AppDir + "detaily\\" + name + "3.bmp", 390, top, 12, 17);
        a->Tag = tag;
        a->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            ArrowMouseDown(s, b, sh, x, y);
        };
        return a;
    };
    // The arrows' Tags of -1 and 1 are the page step that ArrowMouseDown adds.
    UpArrow = arrow("up", 46, -1);
    DownArrow = arrow("dolu", 378, 1);

    Slider = CreateSlider(this, 392, 64, 8, 12, AppDir + "detaily\\posuv.bmp");
}

void TwndDetailProfese::FormDestroy(TObject*) {
    ScriptLines.reset();
    TextLines.reset();
    BarPicture.reset();
}

void TwndDetailProfese::PopisEnter(TObject*) { edKurzor->SetFocus(); }

void TwndDetailProfese::ShowProfession(Byte ProfessionNumber, bool WithNavigation) {
    const String code = DetailCodeFor(ProfessionNumber);
    if (code.empty()) return;
    // The first page's pause runs the loop inside the caller's handler: the
    // page may be closed meanwhile and must live until this returns.
    TApplication::BusyScope keepAlive(this);

    Buffer->LoadFromFile(AppDir + "detaily\\" + code + ".bmp");
    ScriptLines->LoadFromFile(AppDir + "detaily\\" + code + ".dat");

    for (TBarButton b : {TBarButton::Exit, TBarButton::Games, TBarButton::Menu, TBarButton::Simulations})
        BarButton(b)->SetVisible(WithNavigation);
    BarButton(TBarButton::Back)->SetVisible(!WithNavigation);
    // Without navigation only Back is left, and the bar picture is drawn over the bar at top 421.
    if (!WithNavigation) Buffer->Canvas()->Draw(0, 421, BarPicture.get());

    // The page is shown before its spoken description starts: showing it
    // deactivates the screen below, and the games stop their sound when they
    // are deactivated. The first text page is put in beforehand, so the page
    // appears whole.
    LoadProfessionText(code);
    LoadPageText(0);
    Show();

    // The sound starts after Show, once the screen below has been deactivated and has stopped its
    // own sound.
    PlaySoundFile(SpokenTextFile);
    AutoAdvance = true;
    ShowPage();
}

void TwndDetailProfese::LoadProfessionText(const String& Code) {
    SetShortString(CurrentDetailCode, Code);
    TProfessionSection section = ReadProfessionSection(*TextLines, Code);
    if (section.Found) {
        // The title is set only when the section exists, with font size 13 for "muzikant" and 14
        // otherwise; the pages are replaced even when it does not exist.
        lbNazev->Font()->SetSize(Code == "muzikant" ? 13 : 14);
        lbNazev->SetCaption(section.Name);
    }
    Pages = std::move(section.Pages);
    SpokenTextFile = AppDir + "detaily\\zvuky\\" + Code + ".wav";
    PageIndex = 0;
}

void TwndDetailProfese::LoadPageText(int index) {
    // An index outside the pages (as on an empty list) changes nothing.
    if (index < 0 || index >= int(Pages.size())) return;
    Popis->LoadRichText(Utf8ToCp1250(PageRichText(Pages[std::size_t(index)].Text)));
}

void TwndDetailProfese::ShowPage() {
    if (PageIndex < 0 || PageIndex >= int(Pages.size())) return;

    // The text is built before the pause; what follows uses the page index
    // as it is after the pause (a tick or an arrow may have turned it).
    const std::string rich = Utf8ToCp1250(PageRichText(Pages[std::size_t(PageIndex)].Text));
    Delay(100);
    Popis->LoadRichText(rich);

    const int count = int(Pages.size());
    // On the last page the timer stops, so the automatic turning ends there.
    const bool last = PageIndex >= count - 1;
    if (!last && PageIndex >= 0) {
        const int next = Pages[std::size_t(PageIndex + 1)].StartTime;
        // The interval is the gap between start times: with pages starting at 0, 5200 and 9800 and
        // LastStartTime 0, page 0 waits 5200, then page 1 waits 9800 - 5200 = 4600.
        Timer->SetInterval(next - LastStartTime);
        LastStartTime = next;
    } else {
        Timer->SetEnabled(false);
    }

    int top;
    if (PageIndex == 0) {
        top = SliderFirstTop;
    } else if (PageIndex == count - 1) {
        top = SliderLastTop;
    } else {
        // Middle pages take steps of SliderTrack / count: with 5 pages, page 2 sits at 60 * 3 + 32
        // = 212, between 64 and 364.
        top = (SliderTrack / count) * (PageIndex + 1) + 32;
    }
    Slider->SetTop(top);
    Slider->Repaint();

    // An arrow or drag clears AutoAdvance, so the timer stays off after manual turning.
    if (AutoAdvance && !last) Timer->SetEnabled(true);
}

void TwndDetailProfese::TimerTimer(TObject*) {
    if (PageIndex < int(Pages.size())) {
        ++PageIndex;
        ShowPage();
    } else {
        Timer->SetEnabled(false);
        --PageIndex;
    }
}

void TwndDetailProfese::ArrowMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    // Tag is -1 or 1; the result is clamped, so with no pages PageIndex ends at -1 and ShowPage
    // does nothing.
    PageIndex += static_cast<TComponent*>(Sender)->Tag;
    AutoAdvance = false;
    Timer->SetEnabled(false);
    const int count = int(Pages.size());
    if (PageIndex < 0) PageIndex = 0;
    if (PageIndex >= count) PageIndex = count - 1;
    ShowPage();
}

void TwndDetailProfese::SliderMouseDown(TObject*, TMouseButton, TShiftState, int, int Y) {
    Slider->Dragging = true;
    Slider->GrabY = Y;
    AutoAdvance = false;
}

void TwndDetailProfese::SliderMouseUp(TObject*, TMouseButton, TShiftState, int, int) { Slider->Dragging = false; }

void TwndDetailProfese::SliderMouseMove(TObject*, TShiftState, int, int Y) {
    if (!Slider->Dragging) return;
    // The page comes from the drag position, not from the slider, which ShowPage then moves to
    // that page's top.
    const int newTop = Slider->Top() + (Y - Slider->GrabY);
    const int count = int(Pages.size());
    // With 5 pages each page spans 300 / 5 = 60 pixels, so top 190 gives (190 - 64) / 60 = 2; the
    // count limits keep the divisor from being 0.
    if (newTop >= SliderFirstTop && newTop <= SliderMaxDragTop && count >= 1 && count <= SliderTrack) {
        PageIndex = (newTop - SliderFirstTop) / (SliderTrack / count);
    }
    ShowPage();
}

void TwndDetailProfese::CilClick(TObject*) {
    // The first script line names both the video and its sound; an empty script gives an empty
    // name.
    const String base = ScriptLines->Count() > 0 ? ScriptLines->Get(0) : String();
    PlayAviScript(ScriptLines.get(), AppDir + "detaily\\" + base + ".avi", this, AppDir + "detaily\\" + base + ".wav");
}

const TBitmap* TwndDetailProfese::ExitSnapshot() {
    exitSnapshot_.Assign(Buffer.get());
    TCanvas* screen = Screen->Canvas();
    // The title and the text are controls missing from Buffer, so their screen pixels are copied
    // over the snapshot.
    for (const TRect& r : {Bounds(416, 24, 217, 25), Bounds(407, 52, 224, 334)}) {
        exitSnapshot_.Canvas()->CopyRect(r, screen, r);
    }
    return &exitSnapshot_;
}

void TwndDetailProfese::BackClick(TObject*) {
    // The page goes first (it is freed once this handler has returned): its
    // deactivation stops the short sound, which must not cut what the
    // game's next round starts (the prompt of "Kdo to vyřeší").
    const String returnTo = ReturnTo;
    // The name is copied before it is cleared and before Close, and the action is looked up only
    // afterwards.
    ReturnTo.clear();
    Close();
    auto action = ReturnActions().find(returnTo);
    if (!returnTo.empty() && action != ReturnActions().end() && action->second) action->second();
}

void TwndDetailProfese::PrintProfession(TObject*) {
    // A missing library only gives an error box; a missing Profese export prints nothing, but the
    // page is still brought to the front.
    HMODULE library = LoadLibraryA((AppDir + "Tisk.dll").c_str());
    if (!library) {
        Application->MessageBox("Nebyla nalezena tisková knihovna \"Tisk.dll\".", "Velamo", MB_ICONERROR);
        return;
    }
    try {
        if (auto profese = reinterpret_cast<TProfeseProc>(GetProcAddress(library, "Profese"))) {
            profese(&CurrentDetailCode);
        }
        BringToFront();
        Repaint();
    } catch (...) {
        // The library is freed before the exception passes on, as it is on the normal path below.
        FreeLibrary(library);
        throw;
    }
    FreeLibrary(library);
}
