/*
 * Runs a memory game of pairs. NewGame draws one code per cell from a list of 30, loads that
 * code's profession picture and thing picture, shows every profession, and posts Memorise.
 * Memorise waits until the memorising time runs out or Memorising is cleared, then covers every
 * cell with one placard, sets three lives and asks the first task. Each task shows the thing of a
 * random open cell. CellClick turns a cell up, and CheckAnswer removes it on a match or costs a
 * life otherwise.
 */
#include "games/UDvojice.h"

#include <set>

#include "games/DistinctDraw.h"
#include "games/GameCodeLists.h"
#include "platform/core/strings.h"

TwndDvojice* wndDvojice = nullptr;

namespace {

constexpr int CellWidth = 90, CellHeight = 149;
constexpr TPoint ThingPoint{526, 271};
constexpr TPoint LivesPoint{512, 36};
constexpr int LivesWidth = 122, LivesHeight = 194;
constexpr int LivesFrames = 6, LossFrames = 5;
constexpr DWORD TurnUpMs = 2000, EndMs = 1000;

String Folder() { return AppDir + "hry\\dvojice\\"; }

std::unique_ptr<TBitmap> Loaded(const String& FileName) {
    auto b = std::make_unique<TBitmap>();
    b->LoadFromFile(FileName);
    return b;
}

}  // namespace

TwndDvojice::TwndDvojice(TComponent* AOwner)
    : TScreenFrame(AOwner, {.Caption = "Velamo - Hry: Dvojice slovně", .Menu = TScreenMenu::Games}) {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    DoCreate();
}

TwndDvojice::~TwndDvojice() = default;

// Leaving (or asking to) ends the memorising phase, so that the handler that
// runs it can return.
bool TwndDvojice::BeforeLeaving() {
    Memorising = false;
    return true;
}

void TwndDvojice::FormCreate(TObject*) {
    Randomize();
    Buffer->LoadFromFile(Folder() + "pozadi.bmp");
    CreateBottomBar({TBarButton::Exit, TBarButton::Games, TBarButton::Simulations, TBarButton::Menu,
                     TBarButton::Help});
    HelpFile = "dvojice";
    DrawBarButton(TBarButton::Help);
    CleanBuffer = std::make_unique<TBitmap>();
    CleanBuffer->Assign(Buffer.get());
    SavedCell = std::make_unique<TBitmap>();
    SavedCell->SetSize(CellWidth, CellHeight);

    for (int i = 1; i <= CellCount; ++i) {
        // Five to a row, 92 pixels apart: cell 7 sits at (39 + 92 * 1, 199) = (131, 199), the
        // second cell of the lower row.
        CellPoints[i] = {39 + 92 * ((i - 1) % 5), i <= 5 ? 47 : 199};
        auto* cell = new TLabel(this);
        cell->SetParent(this);
        cell->SetAutoSize(false);
        cell->SetTransparent(true);
        cell->SetCursor(HandCursor);
        cell->SetBounds(CellPoints[i].X, CellPoints[i].Y, CellWidth, CellHeight);
        cell->Tag = i;
        cell->OnClick = [this](TObject* s) { CellClick(s); };
        Cells[i] = cell;
        ProfessionPictures[i] = std::make_unique<TBitmap>();
        ThingPictures[i] = std::make_unique<TBitmap>();
        Placards[i] = Loaded(Folder() + "plak\\pl" + IntToStr(i) + ".bmp");
    }
    LivesStrip = Loaded(Folder() + "ziv.bmp");
    // The full lives picture is copied into the screen picture once here; PlayStrip animates over
    // it later.
    BitBlt(Buffer->Canvas(), LivesPoint.X, LivesPoint.Y, LivesWidth, LivesHeight, LivesStrip->Canvas(), 0, 0,
           SRCCOPY);
    // Indexed by the lives left before a loss, so CheckAnswer plays 3ziv.bmp for the first mistake
    // and 1ziv.bmp for the last.
    for (int n = 1; n <= 3; ++n) LossStrips[n] = Loaded(Folder() + IntToStr(n) + "ziv.bmp");
    MessagePicture = std::make_unique<TBitmap>();
}

void TwndDvojice::DrawAtCell(int Cell, TBitmap* Picture) {
    Buffer->Canvas()->Draw(CellPoints[Cell].X, CellPoints[Cell].Y, Picture);
}

void TwndDvojice::PlayStrip(TBitmap* Strip, int Frames) {
    AnimateStrip50(Canvas(), Buffer->Canvas(), Strip->Canvas(), LivesPoint.X, LivesPoint.Y, LivesWidth,
                   LivesHeight, Frames);
}

void TwndDvojice::NewGame() {
    for (int i = 1; i <= CellCount; ++i) {
        // 1 marks a cell whose thing has not been asked yet; NextTask counts these and picks from
        // them.
        CellOpen[i] = 1;
        Cells[i]->Show();
    }
    // A cell's pair is the cell's own number: its profession and its thing
    // come from one code.
    std::set<int> taken;
    for (int i = 1; i <= CellCount; ++i) {
        // The drawn number indexes the list from 1, hence the - 1; taken carries this deal's
        // earlier draws from cell to cell.
        const String code = GameCodeList30[DrawDistinct(30, taken) - 1];
        ProfessionPictures[i]->LoadFromFile(Folder() + "profese\\" + code + ".bmp");
        ThingPictures[i]->LoadFromFile(Folder() + "veci\\" + code + ".bmp");
    }
    Buffer->Assign(CleanBuffer.get());
    for (int i = 1; i <= CellCount; ++i) DrawAtCell(i, ProfessionPictures[i].get());
    Show();
    Repaint();
    Memorising = true;
    // Posted rather than called, so NewGame and its caller return before the long wait starts.
    Application->Post(this, [this] { Memorise(); });
}

void TwndDvojice::WaitMemorise(DWORD Ms) {
    // The screen is not freed while its phase runs, whoever runs it.
    TApplication::BusyScope busy(this);
    // DWORD subtraction stays right when the tick count wraps, so elapsed is the true time since
    // start.
    const DWORD start = GetTickCount();
    while (Memorising && !Application->Terminated()) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= Ms) return;
        // Handles messages for at most the time left, so a click that clears Memorising ends the
        // wait early.
        Application->Step(Ms - elapsed);
    }
}

void TwndDvojice::Memorise() {
    WaitMemorise(MemoriseMs);
    Memorising = false;
    // BeforeLeaving also ends the wait, and then the screen may be closing and must not be drawn
    // on.
    if (Closed()) return;
    // One placard, chosen at random, covers every cell.
    TBitmap* placard = Placards[Random(CellCount) + 1].get();
    for (int i = 1; i <= CellCount; ++i) DrawAtCell(i, placard);
    Repaint();
    PlayStrip(LivesStrip.get(), LivesFrames);
    Lives = 3;
    NextTask();
    // Clears Busy, which CellClick checks, so answers are taken from here on.
    Busy = false;
}

void TwndDvojice::NextTask() {
    int open = 0;
    // CellOpen holds only 1 or 0, so the sum is the number of things still to ask.
    for (int i = 1; i <= CellCount; ++i) open += CellOpen[i];
    if (open == 0) {
        FinishGame("hlaska1");
        return;
    }
    do {
        // Ends because open > 0 guarantees at least one open cell.
        TaskCell = Random(CellCount) + 1;
    } while (CellOpen[TaskCell] != 1);
    // Marked before it is asked, so the same thing is never asked twice.
    CellOpen[TaskCell] = 0;
    Buffer->Canvas()->Draw(ThingPoint.X, ThingPoint.Y, ThingPictures[TaskCell].get());
    Repaint();
}

void TwndDvojice::CellClick(TObject* Sender) {
    if (!InFront()) return;
    // During memorising a click only ends the phase early; it is not judged as an answer.
    if (Memorising) {
        Memorising = false;
        return;
    }
    if (Busy) return;
    Busy = true;
    const int i = static_cast<TComponent*>(Sender)->Tag;
    // The cell's current picture (its placard) is saved so that a wrong answer can put it back.
    BitBlt(SavedCell->Canvas(), 0, 0, CellWidth, CellHeight, Buffer->Canvas(), CellPoints[i].X, CellPoints[i].Y,
           SRCCOPY);
    DrawAtCell(i, ProfessionPictures[i].get());
    Repaint();
    // A false Pause ends the handler without judging the answer.
    if (!Pause(TurnUpMs)) return;
    CheckAnswer(i);
    Busy = false;
}

void TwndDvojice::CheckAnswer(int Cell) {
    if (Cell == TaskCell) {
        PlaySoundFile(AppDir + "sound\\spravne.wav");
        // One pixel beyond the cell each way.
        Buffer->Canvas()->Brush.Color = clWhite;
        Buffer->Canvas()->FillRect(Bounds(CellPoints[Cell].X, CellPoints[Cell].Y, CellWidth + 1, CellHeight + 1));
        // Hiding the label keeps the removed cell from being clicked again.
        Cells[Cell]->Hide();
        NextTask();
        if (Closed()) return;
    } else {
        PlaySoundFile(AppDir + "sound\\spatne.wav");
        // Lives is 3, 2 or 1 here and picks the loss strip before the decrement.
        PlayStrip(LossStrips[std::size_t(Lives)].get(), LossFrames);
        --Lives;
        BitBlt(Buffer->Canvas(), CellPoints[Cell].X, CellPoints[Cell].Y, CellWidth, CellHeight,
               SavedCell->Canvas(), 0, 0, SRCCOPY);
    }
    Repaint();
    if (Lives == 0) {
        // Once the lives are gone, no cell can be clicked.
        for (int i = 1; i <= CellCount; ++i) Cells[i]->Hide();
        FinishGame("hlaska2");
    }
}

void TwndDvojice::FinishGame(const char* Name) {
    // On a false Pause no message is shown; otherwise the picture and sound named hlaska1 (all
    // found) or hlaska2 (lives gone) are loaded.
    if (!Pause(EndMs)) return;
    MessagePicture->LoadFromFile(Folder() + Name + ".bmp");
    HlaskaSound = Folder() + Name + ".wav";
    ShowGameMessage("Dvojice", MessagePicture.get());
}
