/*
 * Collects pages drawn on A4 bitmaps between BeginDoc and EndDoc, turns them into a PDF document,
 * and hands it either to a file in the PDF folder or to a print queue. TPrinter reads its printer
 * list lazily and keeps the chosen printer by key when the list is read again. The PDF printer is
 * always added last. Each page is a Surface whose PageCanvas tracks the drawn rectangle, and only
 * that rectangle is placed in the PDF. In headless mode the printer names come from
 * SetHeadlessPrinters, and printed pages are recorded for PrintedPages.
 */
#include "platform/print/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/strings.h"
#include "platform/print/pdf.h"
#include "platform/ui/application.h"

namespace print {
// ReadPrinters gives any queue shown under this name its queue name in parentheses, so this entry
// stays distinct.
const char* const kPdfPrinterName = "Tisk do souboru PDF";
}

namespace {

constexpr double kA4WidthMm = 210.0;
constexpr double kA4HeightMm = 297.0;
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

// Pages recorded in headless mode; they stay until ClearPrintedPages.
std::vector<print::PrintedPage>& Printed() {
    static std::vector<print::PrintedPage> pages;
    return pages;
}

// Empty means SetPdfFolder was not called, and PdfFolder falls through to its other sources.
String& PdfFolderSetting() {
    static String folder;
    return folder;
}

std::vector<String>& HeadlessPrinterNames() {
    static std::vector<String> names;
    return names;
}

String HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? String(home) : String("/tmp");
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs, else ~/Documents.
String DocumentsFolder() {
    String config = HomeFolder() + "/.config/user-dirs.dirs";
    // XDG_CONFIG_HOME, when set and non-empty, replaces ~/.config as the place of user-dirs.dirs.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) config = String(xdg) + "/user-dirs.dirs";
    std::string text;
    try {
        // A missing file leaves the text empty, so the loop finds nothing and ~/Documents is used.
        text = ReadDataFile(config, file_limit::kText);
    } catch (const EFOpenError&) {
    }
    for (const String& line : SplitLines(text)) {
        const String key = "XDG_DOCUMENTS_DIR=\"";
        if (line.rfind(key, 0) != 0) continue;
        String value = line.substr(key.size());
        if (!value.empty() && value.back() == '"') value.pop_back();
        // For example, "$HOME/Docs" becomes HomeFolder() + "/Docs"; substr(5) drops the five
        // characters of "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = HomeFolder() + value.substr(5);
        if (!value.empty()) return value;
    }
    return HomeFolder() + "/Documents";
}

// Creates the folder and the folders above it; false when that fails.
bool MakeFolders(const String& folder) {
    // Makes every prefix that ends before a '/' and then the whole path. For "/a/b" that is "/a"
    // at pos 2 and "/a/b" at pos 4. Starting at 1 skips the root. EEXIST counts as success.
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos < folder.size() && folder[pos] != '/') continue;
        String part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    NoteFileSystemChange(folder);
    return true;
}

// The job title as a file name that every file system takes: no characters
// that some refuse, no control characters, not hidden, not ending in a dot
// or a space, and at most kMaxFileNameBytes long (whole characters).
String SafeFileName(const String& title) {
    constexpr std::size_t kMaxFileNameBytes = 200;
    String name;
    std::size_t pos = 0;
    while (pos < title.size()) {
        const std::size_t start = pos;
        NextCodePoint(title, pos);
        // pos is now past the whole code point, so a multi-byte character that would cross the
        // limit is dropped whole, never cut.
        if (pos > kMaxFileNameBytes) break;
        const unsigned char c = static_cast<unsigned char>(title[start]);
        // Only the lead byte is tested. Bytes of multi-byte characters are 0x80 or above, so those
        // characters are kept.
        const bool refused = c < 0x20 || c == 0x7F || String("/\\:*?\"<>|").find(char(c)) != String::npos;
        name += refused ? String("_") : title.substr(start, pos - start);
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    if (!name.empty() && name.front() == '.') name.front() = '_';
    // A title of only dots and spaces ends up empty and falls back to the fixed name.
    return name.empty() ? String("Velamo") : name;
}

// Writes the data into a new file in the folder, named after the title and
// numbered " (2)", " (3)", ... past the names already taken: an existing
// file or link is never written over or through. The file's path; empty
// when the folder cannot be written.
String WriteNewFile(const String& folder, const String& title, const std::string& data) {
    constexpr int kMaxNumber = 9999;
    const String base = folder + "/" + SafeFileName(title);
    for (int n = 1; n <= kMaxNumber; ++n) {
        // With n = 1 the name is "Report.pdf", with n = 2 it is "Report (2).pdf".
        const String name = base + (n == 1 ? String() : " (" + std::to_string(n) + ")") + ".pdf";
        // O_CREAT with O_EXCL fails with EEXIST on any existing entry, a link included, so nothing
        // existing is opened.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        const bool written = WriteAllBytes(fd, data) == 0;
        const bool closed = ::close(fd) == 0;
        NoteFileSystemChange(name);
        if (written && closed) return name;
        ::unlink(name.c_str());
        return {};
    }
    // All 9999 names are taken.
    return {};
}

// Wraps the text in typographic quotes, opening low and closing high.
String Quoted(const String& s) { return "\u201E" + s + "\u201C"; }

// A message of the print service in the platform's message box.
void Tell(const String& text, UINT flags) {
    // Captioned with the program's title, as its other messages are.
    if (Application) Application->MessageBox(text, Application->Title(), flags);
}

// Shows the message first, then throws EPrinter, so the caller's print call ends in an exception.
[[noreturn]] void FailJob(const String& printer, const String& why) {
    Tell("Tisk na tiskárně " + Quoted(printer) + " se nepodařil:\n" + why, MB_ICONSTOP);
    throw EPrinter("Printing on " + printer + " failed");
}

String WhyNotSent(print::SendOutcome outcome) {
    switch (outcome) {
        case print::SendOutcome::NotAccepting: return "tiskárna nepřijímá úlohy.";
        case print::SendOutcome::NoSuchQueue: return "tiskárna už není k dispozici.";
        case print::SendOutcome::Refused: return "tisková služba úlohu odmítla.";
        // Covers every other outcome. Sent never reaches here because Deliver checks for it first.
        default: return "tisková služba neodpovídá.";
    }
}

void Notice(const String& what) {
    if (backend::Installed()) backend::Current().Notice(what);
}

}  // namespace

// The page's canvas remembers which part of the page was drawn on, so that
// only that part goes into the document.
class TPrinter::PageCanvas : public TCanvas {
public:
    explicit PageCanvas(Surface* s) : TCanvas(s) {}
    void Changed(const TRect& r) override {
        // Clipped to the surface, so drawing off the page never widens the rectangle.
        drawn = drawn.Union(r.Intersect(TRect{0, 0, target_->width, target_->height}));
    }
    // Empty until the first drawing. StartPage resets it for each page.
    TRect drawn{};
};

// queues_ runs parallel to printers_: one entry per shown printer, nullopt where no queue stands
// behind it.
TPrinter::TPrinter() : printers_(std::make_unique<TStringList>()) {}

TPrinter::~TPrinter() = default;

// Only marks the list as stale; the next accessor reads it again.
void TPrinter::Refresh() { listRead_ = false; }

// What identifies a printer across readings of the list: a queue's own name,
// else the name shown.
String TPrinter::KeyOf(int index) const {
    const auto& queue = queues_[std::size_t(index)];
    return queue ? "queue:" + queue->name : "shown:" + printers_->Get(index);
}

void TPrinter::AddPrinter(const String& name, std::optional<print::PrintQueue> queue) {
    printers_->Add(name);
    queues_.push_back(std::move(queue));
}

void TPrinter::ReadPrinters() {
    if (listRead_) return;
    listRead_ = true;
    // The selection is remembered by key before the list is cleared. index_ -1 means "use the
    // default".
    const String chosen = index_ >= 0 && index_ < printers_->Count() ? KeyOf(index_) : String();
    printers_->Clear();
    queues_.clear();
    defaultIndex_ = 0;
    index_ = -1;
    // Headless without a print server, the names set by SetHeadlessPrinters are used, with no
    // queues.
    if (print::HeadlessPrinting() && print::PrintServer().empty()) {
        for (const String& name : HeadlessPrinterNames()) AddPrinter(name, std::nullopt);
    } else if (auto queues = print::ReadPrintQueues()) {
        auto shown = [](const print::PrintQueue& q) { return q.description.empty() ? q.name : q.description; };
        for (const print::PrintQueue& q : *queues) {
            // For example, two queues both described "Office" and named a and b are shown as
            // "Office (a)" and "Office (b)".
            const bool sameAsAnother = shown(q) == print::kPdfPrinterName ||
                                       std::count_if(queues->begin(), queues->end(), [&](const print::PrintQueue& o) {
                                           return shown(o) == shown(q);
                                       }) > 1;
            // The count before AddPrinter is this queue's index. Without a default queue it stays
            // 0.
            if (q.isDefault) defaultIndex_ = printers_->Count();
            AddPrinter(sameAsAnother && shown(q) != q.name ? shown(q) + " (" + q.name + ")" : shown(q), q);
        }
    }
    AddPrinter(print::kPdfPrinterName, std::nullopt);
    // If the remembered key is gone, index_ stays -1 and PrinterIndex falls back to the default.
    for (int i = 0; i < printers_->Count() && !chosen.empty(); ++i) {
        if (KeyOf(i) == chosen) index_ = i;
    }
}

TStrings* TPrinter::Printers() {
    ReadPrinters();
    return printers_.get();
}

int TPrinter::PrinterIndex() {
    ReadPrinters();
    return index_ >= 0 ? index_ : defaultIndex_;
}

void TPrinter::SetPrinterIndex(int index) {
    ReadPrinters();
    // -1 is accepted and means the default printer.
    if (index < -1 || index >= printers_->Count()) throw EPrinter("Printer selected is not valid");
    index_ = index;
}

bool TPrinter::IsPdfPrinter(int index) {
    ReadPrinters();
    // Holds because ReadPrinters adds the PDF printer after every other entry.
    return index == printers_->Count() - 1;
}

const print::PrintQueue* TPrinter::QueueAt(int index) {
    ReadPrinters();
    if (index < 0 || index >= printers_->Count()) return nullptr;
    const auto& queue = queues_[std::size_t(index)];
    // The PDF printer and headless printers have no queue.
    return queue ? &*queue : nullptr;
}

bool TPrinter::IsPaused(int index) {
    const print::PrintQueue* queue = QueueAt(index);
    return queue && queue->paused;
}

bool TPrinter::AcceptsJobs(int index) {
    const print::PrintQueue* queue = QueueAt(index);
    // A printer without a queue counts as accepting.
    return !queue || queue->acceptingJobs;
}

int TPrinter::PageWidth() const { return int(kA4WidthMm / kMmPerInch * kDpi); }
int TPrinter::PageHeight() const { return int(kA4HeightMm / kMmPerInch * kDpi); }

TCanvas* TPrinter::Canvas() {
    // Made once. The canvas keeps page_'s pointer, so FinishPage empties *page_ in place instead
    // of replacing it.
    if (!canvas_) {
        page_ = std::make_unique<Surface>();
        page_->Resize(PageWidth(), PageHeight(), clWhite);
        canvas_ = std::make_unique<PageCanvas>(page_.get());
    }
    return canvas_.get();
}

void TPrinter::StartPage() {
    Canvas();
    // Needed on every page because FinishPage moved the previous bitmap out and left an empty
    // Surface.
    page_->Resize(PageWidth(), PageHeight(), clWhite);
    canvas_->drawn = TRect{};
}

void TPrinter::FinishPage() {
    pages_.emplace_back(std::move(*page_), canvas_->drawn);
    *page_ = Surface{};
}

void TPrinter::BeginDoc() {
    // One document at a time. BeginDoc resets pages and starts the first page.
    if (printing_) throw EPrinter("Printing in progress");
    ReadPrinters();
    pages_.clear();
    printing_ = true;
    StartPage();
}

void TPrinter::NewPage() {
    if (!printing_) throw EPrinter("Printer is not currently printing");
    FinishPage();
    StartPage();
}

void TPrinter::Abort() {
    // Only a running job is reported. Pages drawn so far are discarded.
    if (printing_) Notice("print job aborted title=" + Title);
    printing_ = false;
    pages_.clear();
}

String TPrinter::JobTitle() const { return Title.empty() ? String("Velamo") : Title; }

// Returns the PDF file's path for the PDF printer and empty otherwise. Any failure throws through
// FailJob.
String TPrinter::Deliver(int index, const std::vector<pdf::Page>& document) {
    const String printerName = printers_->Get(index);
    if (IsPdfPrinter(index)) {
        const String folder = print::PdfFolder();
        String file;
        // If the folders cannot be made, file stays empty and the job fails with the folder named.
        if (MakeFolders(folder)) file = WriteNewFile(folder, JobTitle(), pdf::Write(document, JobTitle()));
        if (file.empty()) FailJob(printerName, "do složky " + Quoted(folder) + " nelze zapisovat.");
        return file;
    }
    const print::PrintQueue* queue = QueueAt(index);
    if (!queue) return {};  // a printer configured for tests: recorded only
    const print::SendOutcome outcome = print::SendPdfJob(*queue, pdf::Write(document, JobTitle()), JobTitle());
    if (outcome != print::SendOutcome::Sent) FailJob(printerName, WhyNotSent(outcome));
    return {};
}

void TPrinter::EndDoc() {
    if (!printing_) throw EPrinter("Printer is not currently printing");
    FinishPage();
    printing_ = false;
    // Moved out before delivery, so the printer is idle and empty even when Deliver throws.
    std::vector<std::pair<Surface, TRect>> pages = std::move(pages_);
    pages_.clear();

    const int index = PrinterIndex();
    const String printerName = printers_->Get(index);
    // A Copies of zero or less still prints once.
    const int copies = std::max(1, Copies);
    const double pointsPerPixel = kPointsPerInch / kDpi;
    std::vector<pdf::Page> document;
    // Copies are collated: 2 copies of 3 pages give pages 1, 2, 3, 1, 2, 3.
    for (int copy = 0; copy < copies; ++copy) {
        for (const auto& [picture, drawn] : pages) {
            pdf::Page page;
            page.widthPt = kA4WidthMm / kMmPerInch * kPointsPerInch;
            page.heightPt = kA4HeightMm / kMmPerInch * kPointsPerInch;
            // A page with nothing drawn becomes a blank PDF page without a picture.
            if (!drawn.IsEmpty()) {
                // The drawn rectangle keeps its place on the page, scaled from pixels to points by
                // 72 / kDpi.
                page.pictures.push_back(pdf::Placement{&picture, drawn, drawn.Left * pointsPerPixel,
                                                       drawn.Top * pointsPerPixel, drawn.Width() * pointsPerPixel,
                                                       drawn.Height() * pointsPerPixel});
            }
            document.push_back(std::move(page));
        }
    }

    // Delivered before anything is recorded or announced, so a failed job leaves no printed pages
    // behind.
    const String file = Deliver(index, document);

    const std::size_t total = document.size();
    for (std::size_t n = 0; n < total; ++n) {
        // Walks the collated order back to its source bitmap.
        Surface& picture = pages[n % pages.size()].first;
        // True only in the last copy. With 3 pages and 2 copies, n = 3, 4 and 5 give n + 3 >= 6,
        // so each bitmap is moved once, after its earlier copies were copied.
        const bool lastUse = n + pages.size() >= total;
        if (print::HeadlessPrinting()) {
            Printed().push_back(
                print::PrintedPage{lastUse ? std::move(picture) : picture, printerName, JobTitle(), file});
        }
        Notice("print page " + std::to_string(n + 1) + "/" + std::to_string(total) + " printer=" + printerName +
               " title=" + JobTitle());
    }
    // Only the PDF printer returns a path, so only it shows where the file went.
    if (!file.empty()) Tell("Tisk je uložen v souboru\n" + file, MB_ICONINFORMATION);
}

// A single printer shared by the whole process.
TPrinter* Printer() {
    static TPrinter printer;
    return &printer;
}

namespace print {

const std::vector<PrintedPage>& PrintedPages() { return Printed(); }
void ClearPrintedPages() { Printed().clear(); }

void SetHeadlessPrinters(const std::vector<String>& names) {
    HeadlessPrinterNames() = names;
    Printer()->Refresh();
    // -1 makes the default entry, the first name, the selection.
    Printer()->SetPrinterIndex(-1);
}

bool HeadlessPrinting() {
    const char* kind = std::getenv("VELAMO_BACKEND");
    return kind && String(kind) == "headless";
}

void SetPdfFolder(const String& folder) { PdfFolderSetting() = folder; }

// The precedence is SetPdfFolder, then VELAMO_PDF_DIR when non-empty, then the documents folder.
String PdfFolder() {
    if (!PdfFolderSetting().empty()) return PdfFolderSetting();
    if (const char* dir = std::getenv("VELAMO_PDF_DIR"); dir && *dir) return dir;
    return DocumentsFolder();
}

}  // namespace print
