/*
 * Shows one person and several name plates and asks which name is theirs. NewRound draws codes
 * from a list, one per slot, draws the target's person picture, paints each slot's name picture
 * and keeps each slot's list position in its Tag. A click compares the Tag with TargetCode, and a
 * wrong click goes to the shared WrongAnswer with a limit of two. Resting the pointer on a slot
 * for half a second plays that name's sound.
 */
#include "games/UKdoToJe.h"

#include <memory>

#include "games/DistinctDraw.h"
#include "games/GameCodeLists.h"
#include "games/PersonCells.h"

TwndKdoToJe* wndKdoToJe = nullptr;

namespace {
// Two name slots sit in the upper row and three in the lower, each 115 by 20.
constexpr TPoint SlotPlaces[TwndKdoToJe::SlotCount] = {{207, 315}, {323, 315}, {150, 335}, {265, 335}, {380, 335}};
constexpr int SlotWidth = 115, SlotHeight = 20;
constexpr int PersonX = 238, PersonY = 35;
constexpr DWORD HoverMs = 500;
constexpr int MistakeLimit = 2;
constexpr DWORD WrongPauseMs = 500;
}  // namespace

TwndKdoToJe::TwndKdoToJe(TComponent* AOwner) : TNamedAnswerGame(AOwner, "Velamo - Hry: Kdo to je") {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    DoCreate();
}

void TwndKdoToJe::FormCreate(TObject*) {
    CreateGameScreen("hry\\kdotoje\\pozadia.bmp", "sloup", "hry\\kdotoje\\a_hlaska.bmp");
    for (int i = 1; i <= SlotCount; ++i) {
        const TPoint at = SlotPlaces[i - 1];
        NameSlots[i] = new TXLabel(this, at.X, at.Y, SlotWidth, SlotHeight);
        NameSlots[i]->OnClick = [this](TObject* s) { SlotClick(s); };
        NameSlots[i]->OnMouseEnter = [this](TObject* s) { SlotMouseEnter(s); };
    }
    NewRound();
}

void TwndKdoToJe::NewRound() {
    auto scratch = std::make_unique<TBitmap>();
    const int targetSlot = Random(SlotCount) + 1;
    std::set<int> drawn;
    for (int i = 1; i <= SlotCount; ++i) {
        const int p = DrawDistinct(int(std::size(GameCodeList43)), drawn);
        const String code = GameCodeList43[p - 1].Code;
        if (i == targetSlot) {
            TargetCode = Byte(p);
            // At its own size over the person before: a smaller picture
            // leaves the rest of the one before.
            scratch->LoadFromFile(AppDir + "hry\\kdotoje\\a_postav\\" + code + ".bmp");
            Buffer->Canvas()->Draw(PersonX, PersonY, scratch.get());
        }
        NameSlots[i]->Tag = p;
        scratch->LoadFromFile(AppDir + "hry\\kdotoje\\a_nazvy\\" + code + ".bmp");
        CopyIntoArea(Buffer.get(), NameSlots[i], scratch.get());
    }
    Repaint();
    // Reset each round, so the limit counts wrong clicks on one board only.
    Mistakes = 0;
}

void TwndKdoToJe::SlotClick(TObject* Sender) {
    if (!InFront()) return;
    // No busy flag: a click during a pause is judged at once.
    if (static_cast<TComponent*>(Sender)->Tag == TargetCode) {
        PlaySoundFile(AppDir + "sound\\spravne.wav");
        // A false Pause stops here without dealing a new round.
        if (!Pause(1000)) return;
        NewRound();
        return;
    }
    WrongAnswer(WrongPauseMs, MistakeLimit, "Sloup");
}

String TwndKdoToJe::RightName() const { return GameCodeList43[TargetCode - 1].DisplayName; }

void TwndKdoToJe::SlotMouseEnter(TObject* Sender) {
    auto* slot = static_cast<TXLabel*>(Sender);
    // The sound plays only if the pointer is still on the slot after the wait, so a pointer just
    // passing across plays nothing.
    if (!CursorStillOver(slot)) return;
    // The Tag holds the slot's list position from 1, hence the - 1.
    PlaySoundFile(AppDir + "hry\\kdotoje\\a_zvuky\\" + GameCodeList43[slot->Tag - 1].Code + ".wav");
}

bool TwndKdoToJe::CursorStillOver(const TXLabel* Slot) {
    // A plain sleep: input that comes meanwhile waits in the queue.
    Sleep(HoverMs);
    TPoint p;
    GetCursorPos(&p);
    // Edges count as inside, so a slot 115 wide accepts 116 pixel columns.
    return Slot->Left() <= p.X && p.X <= Slot->Left() + Slot->Width() && Slot->Top() <= p.Y &&
           p.Y <= Slot->Top() + Slot->Height();
}
