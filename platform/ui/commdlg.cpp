// The common dialogs as dialogs of the layer, and printing through the print
// devices of sys/print.h.

#include "ui/commdlg.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <QFontDatabase>
#include <QStringList>

#include "core/model.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "support/PathBytes.h"
#include "sys/print.h"
#include "ui/answers.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

namespace os {

// Runs modal dialogs for picking files, folders, colours, fonts and print settings, and sends
// finished page surfaces to a print device. An entry point resets the shared error code, checks
// the caller's structure, builds a template and runs it with a run record on its own stack. The
// dialog procedure gets that record with WM_INITDIALOG, keeps it in DWLP_USER and writes the
// user's choices back when OK is accepted. The file and folder dialogs share the listing helpers,
// which keep real names apart from the text shown. CommDlgExtendedError must be read before the
// next dialog call, since that call clears the code.
struct ItemIdList {
  std::u16string path;
};

namespace {

namespace fs = std::filesystem;

// The most entries a folder listing shows.
constexpr std::size_t kMaxListing = 10000;

// One error code serves the whole program. It is handed out by reference so that entry points and
// dialog procedures can both write it.
DWORD& LastError() {
  static DWORD error = 0;
  return error;
}

// Paths go to and from the file system through support/PathBytes.h, so a
// name that is no UTF-8 keeps its bytes (and never throws a conversion
// error out of a dialog procedure).
fs::path ToPath(const std::u16string& s) { return fs::path(PathBytesOfText(s)); }
// The generic form keeps '/' as the separator, which the code below relies on when it searches
// paths for slashes.
std::u16string FromPath(const fs::path& p) { return PathTextOfBytes(p.generic_string()); }

// Folds only the ASCII letters; other characters, accented letters among them, must match exactly.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// '*' and '?' wildcards, ignoring case.
bool Matches(std::u16string_view name, std::u16string_view pattern) {
  // Greedy matching that goes back only to the latest '*': star is its position in the pattern and
  // mark is where in the name its text ends. For "a.txt" against "*.txt" the star first takes
  // nothing, '.' fails on 'a', the star then takes 'a', and the rest matches to the end.
  std::size_t n = 0, p = 0, star = std::u16string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      mark = n;
    } else if (star != std::u16string_view::npos) {
      // Mismatch after a star: let that star swallow one more character and try the rest of the
      // pattern again from there.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // The name is used up, so the pattern may have nothing left but the stars skipped above.
  return p == pattern.size();
}

// Takes a list such as "*.txt; *.log": splits it at ';', drops leading spaces and tries the parts
// in turn. Empty parts are passed over, and a wholly empty list matches every name.
bool MatchesAny(std::u16string_view name, const std::u16string& patterns) {
  std::size_t start = 0;
  // The test is <= so that the last part, which has no ';' after it, is tried too. After a
  // trailing ';' start equals the size, and the part is empty and skipped.
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(u';', start);
    if (end == std::u16string::npos) end = patterns.size();
    std::u16string one = patterns.substr(start, end - start);
    while (!one.empty() && one.front() == u' ') one.erase(0, 1);
    if (!one.empty() && Matches(name, one)) return true;
    start = end + 1;
  }
  return patterns.empty();
}

// Folders first, then the files the filter takes; "../" leads when there is
// a parent. Nothing (and the reason in error) when the folder cannot be
// read whole.
std::optional<std::vector<std::u16string>> Listing(const std::u16string& folder, const std::u16string& patterns,
                                                   bool foldersOnly, std::error_code& error) {
  std::vector<std::u16string> dirs, files;
  error.clear();
  // The error_code forms of the constructor and of increment keep a failure from throwing. A
  // failure part way through ends the loop and is caught below, so a half-read folder is not
  // passed off as a whole one. The entry limit, by contrast, just stops the reading and is no
  // error.
  for (fs::directory_iterator it(ToPath(folder), error), end;
       !error && it != end && dirs.size() + files.size() < kMaxListing; it.increment(error)) {
    const std::u16string name = FromPath(it->path().filename());
    // The entry has an error code of its own: one whose type cannot be told, such as a link that
    // leads nowhere, counts as a file and does not fail the whole listing.
    std::error_code sec;
    // The trailing slash is the mark of a folder. The dialog procedures test for it at the end of
    // an entry, so it must stay on the stored name.
    if (it->is_directory(sec)) dirs.push_back(name + u"/");
    else if (!foldersOnly && MatchesAny(name, patterns)) files.push_back(name);
  }
  if (error) return std::nullopt;
  // The order is by UTF-16 code unit, so "B" comes before "a".
  std::sort(dirs.begin(), dirs.end());
  std::sort(files.begin(), files.end());
  std::vector<std::u16string> out;
  // "/" has no relative part and gets no way up; "/home" has one and does.
  if (ToPath(folder).has_relative_path()) out.push_back(u"../");
  out.insert(out.end(), dirs.begin(), dirs.end());
  out.insert(out.end(), files.begin(), files.end());
  return out;
}

// The entries a dialog shows for a folder. One that cannot be read says why
// ("<folder>\nThe folder cannot be read.\n<the system's reason>", in the
// program's language whatever the locale translates the C library's texts
// to) and nothing is shown (the dialog stays where it was), unless it is the
// dialog's first folder: that one shows its parent alone, so the user can
// leave it.
std::optional<std::vector<std::u16string>> EntriesToShow(HWND dlg, const std::u16string& folder,
                                                         const std::u16string& patterns, bool foldersOnly, bool first,
                                                         const char16_t* title) {
  std::error_code error;
  std::optional<std::vector<std::u16string>> listing = Listing(folder, patterns, foldersOnly, error);
  if (listing) return listing;
  // The locale is made on the first failure and kept for the life of the program. If it cannot be
  // made, the error's own message is used.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  const std::string reason = c ? strerror_l(error.value(), c) : error.message();
  const std::u16string text =
      DisplayedPath(folder) + u"\nThe folder cannot be read.\n" + PathTextOfBytes(reason) + u".";
  MessageBox(dlg, text.c_str(), title, MB_OK | MB_ICONWARNING);
  // Returning nothing tells the caller to keep its current folder and list. For the first folder
  // there is no such state to keep, so a list is returned even though the reading failed.
  if (!first) return std::nullopt;
  std::vector<std::u16string> parent;
  if (ToPath(folder).has_relative_path()) parent.push_back(u"../");
  return parent;
}

// Resolves name against folder; a name starting with '/' replaces the folder. The tidying is done
// on the text alone, without following links: "/home/a" with "../" gives "/home/", whose trailing
// slash the callers cut off with TrimSlash before they store it.
std::u16string Join(const std::u16string& folder, const std::u16string& name) {
  if (!name.empty() && name[0] == u'/') return FromPath(ToPath(name).lexically_normal());
  return FromPath((ToPath(folder) / ToPath(name)).lexically_normal());
}

// The size test keeps the root as "/" where it would otherwise become an empty path.
std::u16string TrimSlash(std::u16string s) {
  while (s.size() > 1 && s.back() == u'/') s.pop_back();
  return s;
}

// Links are followed, and a path that cannot be examined counts as no folder.
bool IsDir(const std::u16string& p) {
  std::error_code ec;
  return fs::is_directory(ToPath(p), ec);
}

bool Exists(const std::u16string& p) {
  std::error_code ec;
  return fs::exists(ToPath(p), ec);
}

// Falls back to the root when the working folder cannot be had, for instance because it was
// removed.
std::u16string CurrentFolder() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  return ec ? std::u16string(u"/") : FromPath(p);
}

// The list shows each entry as a user reads it; entries keeps the names
// themselves, in the list's order, for opening.
// The list is shown once, whole: row by row, a native list would be built
// anew for each row.
void FillList(HWND dlg, int id, std::vector<std::u16string>& entries, std::vector<std::u16string> listing) {
  // Row i of the list box must stand for entries[i]. That holds because both are rebuilt together
  // here and the templates create the list boxes without a sorting style.
  entries = std::move(listing);
  SendDlgItemMessage(dlg, id, WM_SETREDRAW, 0, 0);
  SendDlgItemMessage(dlg, id, LB_RESETCONTENT, 0, 0);
  for (const std::u16string& e : entries)
    SendDlgItemMessage(dlg, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DisplayedPath(e).c_str()));
  SendDlgItemMessage(dlg, id, WM_SETREDRAW, 1, 0);
}

// LB_GETCURSEL answers a negative number when nothing is selected. That, or an index past the
// names, gives an empty string, which callers take as no selection.
std::u16string SelectedEntry(HWND dlg, int id, const std::vector<std::u16string>& entries) {
  const LRESULT sel = SendDlgItemMessage(dlg, id, LB_GETCURSEL, 0, 0);
  return sel >= 0 && static_cast<std::size_t>(sel) < entries.size() ? entries[static_cast<std::size_t>(sel)]
                                                                    : std::u16string();
}

// Answers a dialog message from a dialog procedure.
INT_PTR Answer(HWND dlg, LRESULT result) {
  // A dialog procedure's return value only says whether it handled the message. The value that
  // SendMessage gives back to the sender has to go through DWLP_MSGRESULT.
  SetWindowLongPtr(dlg, DWLP_MSGRESULT, result);
  return true;
}

// Copies as much as fits, always ending in NUL, and returns the size needed with the NUL, so a
// caller can ask with a null buffer first. "/tmp" with a capacity of 3 stores "/t" and returns 5.
LRESULT CopyPath(const std::u16string& path, WPARAM capacity, LPARAM buffer) {
  auto* out = reinterpret_cast<char16_t*>(buffer);
  if (out && capacity > 0) {
    const std::size_t n = std::min<std::size_t>(path.size(), capacity - 1);
    std::copy_n(path.data(), n, out);
    out[n] = 0;
  }
  return static_cast<LRESULT>(path.size() + 1);
}

// Gives back the run record that WM_INITDIALOG stored. Messages can come before that one, so the
// procedures test the pointer for null before they use it. Run must be the very type the entry
// point passed, as the cast checks nothing.
template <class Run>
Run* RunOf(HWND dlg) {
  return reinterpret_cast<Run*>(GetWindowLongPtr(dlg, DWLP_USER));
}

// ---- file dialogs ------------------------------------------------------------------

struct FileRun {
  // The caller's structure, not a copy: the filter index, the flags and the resulting path are
  // written straight into it.
  OPENFILENAME* ofn = nullptr;
  bool save = false;
  // The folder on show, without a trailing slash. It is empty until the first folder has been
  // shown, and ShowFolder reads that emptiness as "this is the first".
  std::u16string folder;
  std::vector<std::pair<std::u16string, std::u16string>> filters;  // description, patterns
  // The caller's child dialog, or null without one. It can be destroyed while the dialog is open,
  // hence the IsWindow tests before it is sent anything.
  HWND hook = nullptr;
  std::vector<std::u16string> entries;  // the list's names
  std::u16string picked;                // the name the list last put in the name box
};

std::vector<std::pair<std::u16string, std::u16string>> ParseFilter(const char16_t* filter) {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  if (!filter) return out;
  // Pairs of NUL-terminated texts, ended by an empty text; bounded so that
  // a filter without its final NUL cannot run away.
  constexpr std::size_t kMaxFilter = 1 << 16;
  // "Text\0*.txt\0All\0*\0\0" puts i at 5, 11, 15 and 17 in turn. The empty text at 17 ends the
  // loop with two pairs.
  std::size_t i = 0;
  while (i < kMaxFilter && filter[i]) {
    std::u16string description(filter + i);
    i += description.size() + 1;
    // A description with no patterns after it is dropped, so each stored pair is complete and the
    // combo box rows keep matching the filters.
    if (i >= kMaxFilter || !filter[i]) break;
    std::u16string patterns(filter + i);
    i += patterns.size() + 1;
    out.emplace_back(std::move(description), std::move(patterns));
  }
  return out;
}

// nFilterIndex counts from 1. The clamp takes 0 to the first filter and, with two filters, 5 to
// the second. Without filters every file is listed.
std::u16string CurrentPatterns(const FileRun& run) {
  if (run.filters.empty()) return u"*";
  const std::size_t index = std::clamp<std::size_t>(run.ofn->nFilterIndex, 1, run.filters.size()) - 1;
  return run.filters[index].second;
}

// Sends a notification to the hook's window and returns its answer. The structure lives on this
// stack frame, which is enough because SendMessage returns only after the hook has dealt with it.
// With no hook the answer is 0, so CDN_FILEOK then lets the dialog close.
LRESULT NotifyHook(HWND dlg, FileRun& run, UINT code) {
  if (!run.hook || !IsWindow(run.hook)) return 0;
  OFNOTIFY n;
  n.hdr.hwndFrom = dlg;
  n.hdr.code = code;
  n.lpOFN = run.ofn;
  n.pszFile = run.ofn->lpstrFile;
  return SendMessage(run.hook, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

// Gives the message boxes the same caption as the dialog: the caller's title, or else the words
// FileTemplate puts there.
std::u16string DialogTitle(const FileRun& run) {
  return run.ofn->lpstrTitle ? run.ofn->lpstrTitle : run.save ? u"Save As" : u"Open";
}

// Shows a folder's entries (EntriesToShow); false when it was not shown.
bool ShowFolder(HWND dlg, FileRun& run, const std::u16string& folder) {
  // The state changes only after the listing has succeeded. When this returns false, the folder,
  // the text above the list and the entries still belong together.
  const std::u16string shown = TrimSlash(folder);
  std::optional<std::vector<std::u16string>> listing =
      EntriesToShow(dlg, shown, CurrentPatterns(run), false, run.folder.empty(), DialogTitle(run).c_str());
  if (!listing) return false;
  run.folder = shown;
  SetDlgItemText(dlg, kFileFolderText, DisplayedPath(run.folder).c_str());
  FillList(dlg, kFileList, run.entries, std::move(*listing));
  return true;
}

// The name in the name box: the list's own name when the box shows the
// entry the list put there (its text is what a user reads, not the name).
std::u16string TypedName(HWND dlg, const FileRun& run) {
  const std::u16string typed = GetDlgItemTextString(dlg, kFileNameEdit);
  // Changing even one character of the shown text makes the box count as typed by the user, and
  // its text is then used as it stands.
  return !run.picked.empty() && typed == DisplayedPath(run.picked) ? run.picked : typed;
}

// An empty name box gives an empty path rather than the folder, so that CDM_GETFILEPATH can answer
// that there is no file.
std::u16string TypedPath(HWND dlg, const FileRun& run) {
  const std::u16string name = TypedName(dlg, run);
  return name.empty() ? std::u16string() : Join(run.folder, name);
}

// Carries out OK and a double click on a file. It settles the name, enters it if it is a folder,
// adds the default extension, makes the checks the flags ask for, fills the caller's structure and
// asks the hook last. A return without EndDialog leaves the dialog open for another try.
void Accept(HWND dlg, FileRun& run) {
  OPENFILENAME& ofn = *run.ofn;
  std::u16string name = TypedName(dlg, run);
  if (name.empty()) {
    // No name typed: the list's selected entry is opened (a folder shown).
    const std::u16string entry = SelectedEntry(dlg, kFileList, run.entries);
    if (!entry.empty() && entry.back() == u'/') ShowFolder(dlg, run, Join(run.folder, entry));
    if (entry.empty() || entry.back() == u'/') return;
    name = entry;
  }
  std::u16string path = Join(run.folder, name);
  if (IsDir(path)) {
    // The typed text has done its work once the folder is shown; left in the box, it would be
    // joined to the new folder at the next OK. If the folder could not be shown, the text stays
    // for correction.
    if (ShowFolder(dlg, run, path)) SetDlgItemText(dlg, kFileNameEdit, u"");
    return;
  }
  const std::size_t slash = path.rfind(u'/');
  const std::size_t dot = path.rfind(u'.');
  // The dot must lie past the first character of the last part. In "/home/a.txt" the slash is at 5
  // and the dot at 7, so there is an extension. "/home/.profile" has its dot at 6 and counts as
  // having none, and so does "/a.b/file", whose dot is in the folder.
  const bool hasExtension = dot != std::u16string::npos && dot > slash + 1;
  // This comes before the checks below, so that the tests for existence and the overwrite question
  // are about the name the caller will really get.
  if (!hasExtension && ofn.lpstrDefExt && ofn.lpstrDefExt[0]) path += u"." + std::u16string(ofn.lpstrDefExt);
  const std::u16string title = DialogTitle(run);
  // The lower bound of 1 keeps the slash for files in the root: "/file" has its last slash at 0
  // and gives "/", not an empty folder.
  const std::u16string folder = path.substr(0, std::max<std::size_t>(path.rfind(u'/'), 1));
  // Opening needs an existing folder whatever the flags say; saving asks for one only with
  // OFN_PATHMUSTEXIST.
  if ((!run.save || (ofn.Flags & OFN_PATHMUSTEXIST)) && !IsDir(folder)) {
    MessageBox(dlg, (DisplayedPath(path) + u"\nPath does not exist.\nCheck the path and try again.").c_str(),
               title.c_str(), MB_OK | MB_ICONWARNING);
    return;
  }
  if (!run.save && (ofn.Flags & OFN_FILEMUSTEXIST) && !Exists(path)) {
    MessageBox(dlg, (DisplayedPath(path) + u"\nFile not found.\nCheck the file name and try again.").c_str(),
               title.c_str(), MB_OK | MB_ICONWARNING);
    return;
  }
  if (run.save && (ofn.Flags & OFN_OVERWRITEPROMPT) && Exists(path) &&
      MessageBox(dlg, (DisplayedPath(path) + u" already exists.\nDo you want to replace it?").c_str(), title.c_str(),
                 MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  // The path needs one more unit for its NUL. A path that does not fit is not cut short: the
  // dialog ends with failure, and the error code lets the caller tell this from Cancel, which
  // leaves the code at 0.
  if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile) {
    LastError() = FNERR_BUFFERTOOSMALL;
    EndDialog(dlg, 0);
    return;
  }
  std::copy(path.begin(), path.end(), ofn.lpstrFile);
  ofn.lpstrFile[path.size()] = 0;
  const std::size_t nameStart = path.rfind(u'/') + 1;
  const std::size_t extDot = path.rfind(u'.');
  // Both offsets count from the start of the path. For "/home/a.txt" the name starts at 6 and the
  // extension, after its dot, at 8; 0 means no extension. They are capped at 0xFFFF because the
  // fields are 16 bits wide.
  ofn.nFileOffset = static_cast<WORD>(std::min<std::size_t>(nameStart, 0xFFFF));
  // Here a dot that begins the name does count, unlike in hasExtension above: only dots in the
  // folder part are ruled out.
  ofn.nFileExtension = static_cast<WORD>(extDot != std::u16string::npos && extDot >= nameStart ? std::min<std::size_t>(extDot + 1, 0xFFFF) : 0);
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
    const std::u16string leaf = path.substr(nameStart);
    // The bare name is a convenience, so it is cut to the buffer's size where a path that does not
    // fit ends the dialog.
    const std::size_t n = std::min<std::size_t>(leaf.size(), ofn.nMaxFileTitle - 1);
    std::copy_n(leaf.data(), n, ofn.lpstrFileTitle);
    ofn.lpstrFileTitle[n] = 0;
  }
  const std::u16string ext = ofn.nFileExtension ? path.substr(ofn.nFileExtension) : std::u16string();
  // The comparison is exact, without the dot and with case: "TXT" differs from a default of "txt".
  // With no default extension the flag is cleared, so a value left from an earlier call does not
  // stay.
  if (ofn.lpstrDefExt && ext != ofn.lpstrDefExt) ofn.Flags |= OFN_EXTENSIONDIFFERENT;
  else ofn.Flags &= ~OFN_EXTENSIONDIFFERENT;
  // A non-zero answer to CDN_FILEOK keeps the dialog open.
  if (NotifyHook(dlg, run, CDN_FILEOK)) return;
  EndDialog(dlg, IDOK);
}

// Runs the open and save dialogs: sets them up, follows the list and the filter box, and answers
// the CDM_ queries that a hook sends. Those answers come from the name box and run->folder, so
// they are right at any time after the set-up.
INT_PTR FileDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  FileRun* run = RunOf<FileRun>(dlg);
  switch (msg) {
    case WM_INITDIALOG: {
      // DWLP_USER was still empty when run was read above, so the pointer is taken from the
      // message this once.
      run = reinterpret_cast<FileRun*>(lp);
      SetWindowLongPtr(dlg, DWLP_USER, lp);
      OPENFILENAME& ofn = *run->ofn;
      if (ofn.lpstrTitle) SetWindowText(dlg, ofn.lpstrTitle);
      run->filters = ParseFilter(ofn.lpstrFilter);
      for (const auto& f : run->filters) SendDlgItemMessage(dlg, kFileTypeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.first.c_str()));
      if (!run->filters.empty()) {
        // The corrected index is written back so that the caller's structure, the combo box and
        // CurrentPatterns agree from the start. This has to come before the first ShowFolder,
        // which filters by it.
        ofn.nFilterIndex = static_cast<DWORD>(std::clamp<std::size_t>(ofn.nFilterIndex, 1, run->filters.size()));
        SendDlgItemMessage(dlg, kFileTypeCombo, CB_SETCURSEL, ofn.nFilterIndex - 1, 0);
      }
      // The end of the name is sought only within nMaxFile, so a buffer without a NUL is not read
      // past its end.
      std::u16string start = ofn.lpstrFile && ofn.nMaxFile > 0 ? std::u16string(ofn.lpstrFile, std::find(ofn.lpstrFile, ofn.lpstrFile + ofn.nMaxFile, u'\0')) : u"";
      std::u16string folder = ofn.lpstrInitialDir && ofn.lpstrInitialDir[0] ? std::u16string(ofn.lpstrInitialDir) : CurrentFolder();
      // A folder inside the proposed name refines the initial one: "docs/a.txt" with "/home"
      // starts in "/home/docs" and proposes "a.txt". If the name begins with '/', its folder
      // replaces the initial one.
      if (const std::size_t slash = start.rfind(u'/'); slash != std::u16string::npos) {
        folder = Join(folder, start.substr(0, slash + 1));
        start = start.substr(slash + 1);
      }
      if (!IsDir(folder)) folder = CurrentFolder();
      ShowFolder(dlg, *run, folder);
      // The name box shows the name as a user reads it and stands for the name itself.
      run->picked = start;
      SetDlgItemText(dlg, kFileNameEdit, DisplayedPath(start).c_str());
      if ((ofn.Flags & OFN_ENABLEHOOK) && ofn.lpfnHook) {
        DialogTemplate child;
        // The template has no items; the hook's procedure fills the child itself, and receives the
        // caller's OPENFILENAME as the lParam of its WM_INITDIALOG.
        child.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
        run->hook = CreateDialogIndirectParam(ofn.hInstance, &child, dlg, ofn.lpfnHook, reinterpret_cast<LPARAM>(&ofn));
      }
      // Sent once the list, the name box and the hook's window are all in place, so the hook can
      // query the dialog from here on.
      NotifyHook(dlg, *run, CDN_INITDONE);
      // The user types a name first: the name box takes the focus, its text
      // selected, unless the hook gave the focus to a control of its own.
      const HWND name = GetDlgItem(dlg, kFileNameEdit);
      if (name && !(run->hook && IsChild(run->hook, GetFocus()))) {
        SetFocus(name);
        SendMessage(name, EM_SETSEL, 0, -1);
        // False tells the dialog manager that the focus has been set already; true would let it
        // move the focus to its own first choice.
        return false;
      }
      return true;
    }
    case WM_COMMAND: {
      if (!run) return false;
      const int id = LOWORD(wp);
      const WORD code = HIWORD(wp);
      if (id == kFileList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        const std::u16string entry = SelectedEntry(dlg, kFileList, run->entries);
        const bool folder = !entry.empty() && entry.back() == u'/';
        if (code == LBN_DBLCLK) {
          if (folder) ShowFolder(dlg, *run, Join(run->folder, entry));
          else Accept(dlg, *run);
        } else if (!folder) {
          // A click on a folder does not come here, so a name typed for saving survives while the
          // user looks for a folder. The picked name and the box's text change together because
          // TypedName compares the two.
          run->picked = entry;
          SetDlgItemText(dlg, kFileNameEdit, DisplayedPath(entry).c_str());
          NotifyHook(dlg, *run, CDN_SELCHANGE);
        }
      } else if (id == kFileTypeCombo && code == CBN_SELCHANGE) {
        // The combo box counts from 0 and the structure from 1. With no selection the -1 becomes
        // 0, which CurrentPatterns takes as the first filter.
        run->ofn->nFilterIndex = static_cast<DWORD>(SendDlgItemMessage(dlg, kFileTypeCombo, CB_GETCURSEL, 0, 0) + 1);
        ShowFolder(dlg, *run, run->folder);
        NotifyHook(dlg, *run, CDN_TYPECHANGE);
      } else if (id == IDOK) {
        Accept(dlg, *run);
      } else if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
      } else if (run->hook && IsWindow(run->hook)) {
        // Controls a hook added to the dialog itself report to the hook.
        SendMessage(run->hook, WM_COMMAND, wp, lp);
      }
      return true;
    }
    case CDM_GETFILEPATH: {
      if (!run) return false;
      const std::u16string typed = TypedPath(dlg, *run);
      // -1 means there is no name; otherwise the answer is the size needed, as CopyPath reports
      // it.
      return Answer(dlg, typed.empty() ? -1 : CopyPath(typed, wp, lp));
    }
    case CDM_GETFOLDERPATH: return run ? Answer(dlg, CopyPath(run->folder, wp, lp)) : false;
    case CDM_GETSPEC: return run ? Answer(dlg, CopyPath(TypedName(dlg, *run), wp, lp)) : false;
    default:
      return false;
  }
}

// Positions are in dialog units. A label stands directly before its control because Alt and the
// label's letter move to the next control that can take the focus; moving items apart would break
// those keys.
DialogTemplate FileTemplate(bool save) {
  DialogTemplate t;
  t.caption = save ? u"Save As" : u"Open";
  t.style |= DS_CENTER;
  t.cx = 280;
  t.cy = 160;
  t.items = {
      {kFileFolderText, u"STATIC", SS_LEFTNOWORDWRAP, 7, 7, 266, 10, u""},
      {kFileList, u"LISTBOX", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 7, 20, 266, 98, u""},
      {-1, u"STATIC", SS_LEFT, 7, 126, 50, 10, u"File &name:"},
      {kFileNameEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 124, 153, 12, u""},
      {-1, u"STATIC", SS_LEFT, 7, 142, 50, 10, u"Files of &type:"},
      {kFileTypeCombo, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 140, 153, 80, u""},
      {IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 220, 123, 53, 14, save ? u"&Save" : u"&Open"},
      {IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 220, 139, 53, 14, u"Cancel"},
  };
  return t;
}

// Runs both file dialogs and returns true only for an accepted path. The run record can live on
// this stack because the call does not return before the dialog has closed.
BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
  LastError() = 0;
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
    LastError() = CDERR_STRUCTSIZE;
    return false;
  }
  FileRun run;
  run.ofn = ofn;
  run.save = save;
  const INT_PTR r = ui::RunDialogTemplate(FileTemplate(save), save ? kSaveFileTemplate : kOpenFileTemplate, ofn->hInstance,
                                          ofn->hwndOwner, FileDlgProc, reinterpret_cast<LPARAM>(&run));
  // -1 means the dialog could not be run at all. A more exact code set earlier is kept, and Cancel
  // leaves the code at 0.
  if (r == -1 && !LastError()) LastError() = CDERR_DIALOGFAILURE;
  return r == IDOK;
}

// ---- folder browser --------------------------------------------------------------------

struct FolderRun {
  BROWSEINFO* info = nullptr;
  // Empty until the first folder is shown; after OK it holds the result, which SHBrowseForFolder
  // reads when the dialog has closed.
  std::u16string folder;
  std::vector<std::u16string> entries;  // the list's names
};

// As ShowFolder, for the folder browser.
void BrowseTo(HWND dlg, FolderRun& run, const std::u16string& folder) {
  // A request for something that is no folder is ignored without a message; the OK button does its
  // own check and tells the user.
  if (!IsDir(folder)) return;
  const std::u16string shown = TrimSlash(folder);
  std::optional<std::vector<std::u16string>> listing =
      EntriesToShow(dlg, shown, u"", true, run.folder.empty(), u"Browse for Folder");
  if (!listing) return;
  run.folder = shown;
  SetDlgItemText(dlg, kFolderPathEdit, DisplayedPath(run.folder).c_str());
  FillList(dlg, kFolderList, run.entries, std::move(*listing));
  if (run.info->lpfn) {
    // The item exists only during the callback, so a callback that wants the folder later has to
    // copy the path. The dialog's state is already up to date here, so the callback may send a new
    // selection, which comes back into this function.
    ItemIdList item{run.folder};
    run.info->lpfn(dlg, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(&item), run.info->lParam);
  }
}

INT_PTR FolderDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  FolderRun* run = RunOf<FolderRun>(dlg);
  switch (msg) {
    case WM_INITDIALOG:
      run = reinterpret_cast<FolderRun*>(lp);
      SetWindowLongPtr(dlg, DWLP_USER, lp);
      if (run->info->lpszTitle) SetDlgItemText(dlg, -1, run->info->lpszTitle);
      ShowWindow(GetDlgItem(dlg, kFolderStatus), (run->info->ulFlags & BIF_STATUSTEXT) ? SW_SHOW : SW_HIDE);
      // The root item serves as the starting folder only; the list still offers the way up from
      // it.
      BrowseTo(dlg, *run, run->info->pidlRoot ? run->info->pidlRoot->path : CurrentFolder());
      // The callback hears this after the first folder is shown, so its own selection replaces
      // that one. The BFFM_SELCHANGED for the first folder has therefore already been sent.
      if (run->info->lpfn) run->info->lpfn(dlg, BFFM_INITIALIZED, 0, run->info->lParam);
      return true;
    case BFFM_SETSELECTIONW:
      // wParam tells what lParam points to: non-zero means path text, zero an ItemIdList.
      if (run && wp && lp) BrowseTo(dlg, *run, reinterpret_cast<const char16_t*>(lp));
      else if (run && lp) BrowseTo(dlg, *run, reinterpret_cast<const ItemIdList*>(lp)->path);
      return Answer(dlg, 0);
    case BFFM_SETSTATUSTEXTW:
      SetDlgItemText(dlg, kFolderStatus, reinterpret_cast<const char16_t*>(lp));
      return Answer(dlg, 0);
    case BFFM_ENABLEOK:
      EnableWindow(GetDlgItem(dlg, IDOK), lp != 0);
      return Answer(dlg, 0);
    case WM_COMMAND: {
      if (!run) return false;
      const int id = LOWORD(wp);
      if (id == kFolderList && HIWORD(wp) == LBN_DBLCLK) {
        // "../" needs no special case, as Join resolves it. Without a selection Join gives the
        // same folder, which is simply listed again.
        BrowseTo(dlg, *run, Join(run->folder, SelectedEntry(dlg, kFolderList, run->entries)));
      } else if (id == IDOK) {
        // The box shows the folder as a user reads it; unchanged, it means that folder.
        const std::u16string text = GetDlgItemTextString(dlg, kFolderPathEdit);
        // Text the user typed is resolved against the folder on show, so a bare subfolder name
        // works as well as a full path.
        const std::u16string typed = Join(run->folder, text == DisplayedPath(run->folder) ? run->folder : text);
        if (!IsDir(typed)) {
          MessageBox(dlg, (DisplayedPath(typed) + u"\nThe folder does not exist.").c_str(), u"Browse for Folder",
                     MB_OK | MB_ICONWARNING);
          return true;
        }
        run->folder = TrimSlash(typed);
        EndDialog(dlg, IDOK);
      } else if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
      }
      return true;
    }
    default:
      return false;
  }
}

// ---- colour chooser -------------------------------------------------------------------

struct ColorRun {
  CHOOSECOLOR* cc = nullptr;
  // A working copy of the caller's colours, so the dialog has 16 slots even when the caller gave
  // none.
  COLORREF custom[16] = {};
  // The slot the next "Add" writes to, from 0 to 15.
  int nextCustom = 0;
};

// Reads the three boxes as one colour. A number over 255 counts as 255, and an empty or unreadable
// box as 0, so OK has no input to refuse.
COLORREF TypedColor(HWND dlg) {
  auto part = [dlg](int id) {
    BOOL ok = false;
    const UINT v = GetDlgItemInt(dlg, id, &ok, false);
    return ok ? static_cast<int>(std::min<UINT>(v, 255)) : 0;
  };
  return RGB(part(kColorRed), part(kColorGreen), part(kColorBlue));
}

void ShowColor(HWND dlg, COLORREF c) {
  SetDlgItemInt(dlg, kColorRed, GetRValue(c), false);
  SetDlgItemInt(dlg, kColorGreen, GetGValue(c), false);
  SetDlgItemInt(dlg, kColorBlue, GetBValue(c), false);
}

// The hook sees the messages before the dialog does, and a non-zero answer keeps them from the
// code below.
INT_PTR ColorDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  ColorRun* run = RunOf<ColorRun>(dlg);
  if (msg == WM_INITDIALOG) {
    run = reinterpret_cast<ColorRun*>(lp);
    SetWindowLongPtr(dlg, DWLP_USER, lp);
  }
  if (run && (run->cc->Flags & CC_ENABLEHOOK) && run->cc->lpfnHook) {
    // At WM_INITDIALOG the hook expects the caller's CHOOSECOLOR, not the ColorRun that lParam
    // really carries. Its answer to that message is not obeyed, since the boxes must be filled in
    // any case.
    const INT_PTR handled = run->cc->lpfnHook(dlg, msg, wp, msg == WM_INITDIALOG ? reinterpret_cast<LPARAM>(run->cc) : lp);
    if (handled && msg != WM_INITDIALOG) return handled;
  }
  switch (msg) {
    case WM_INITDIALOG:
      ShowColor(dlg, (run->cc->Flags & CC_RGBINIT) ? run->cc->rgbResult : 0);
      return true;
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      // The custom colour buttons have consecutive ids, so the slot is the distance from the
      // first. Any other control is left to default handling.
      const int slot = static_cast<int>(dis->CtlID) - kColorCustomFirst;
      if (!run || slot < 0 || slot >= 16) return false;
      HBRUSH brush = CreateSolidBrush(run->custom[slot]);
      dis->hDC->FillRect(&dis->rcItem, brush);
      DeleteObject(brush);
      return true;
    }
    case WM_COMMAND: {
      if (!run) return false;
      const int id = LOWORD(wp);
      if (id >= kColorCustomFirst && id < kColorCustomFirst + 16) {
        // A click on a slot both loads its colour into the boxes and makes it the target of the
        // next "Add".
        run->nextCustom = id - kColorCustomFirst;
        ShowColor(dlg, run->custom[run->nextCustom]);
      } else if (id == kColorAdd) {
        run->custom[run->nextCustom] = TypedColor(dlg);
        InvalidateRect(GetDlgItem(dlg, kColorCustomFirst + run->nextCustom), nullptr, true);
        // Moving on lets repeated adding fill the slots in turn; after slot 15 it starts again at
        // 0 and overwrites.
        run->nextCustom = (run->nextCustom + 1) % 16;
      } else if (id == IDOK) {
        run->cc->rgbResult = TypedColor(dlg);
        EndDialog(dlg, IDOK);
      } else if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
      }
      return true;
    }
    default:
      return false;
  }
}

// ---- font chooser ---------------------------------------------------------------------

struct FontRun {
  CHOOSEFONT* cf = nullptr;
};

// Handles the hook as ColorDlgProc does: it comes first, gets the caller's CHOOSEFONT at set-up,
// and can stop any message but WM_INITDIALOG.
INT_PTR FontDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  FontRun* run = RunOf<FontRun>(dlg);
  if (msg == WM_INITDIALOG) {
    run = reinterpret_cast<FontRun*>(lp);
    SetWindowLongPtr(dlg, DWLP_USER, lp);
  }
  if (run && (run->cf->Flags & CF_ENABLEHOOK) && run->cf->lpfnHook) {
    const INT_PTR handled = run->cf->lpfnHook(dlg, msg, wp, msg == WM_INITDIALOG ? reinterpret_cast<LPARAM>(run->cf) : lp);
    if (handled && msg != WM_INITDIALOG) return handled;
  }
  switch (msg) {
    case WM_INITDIALOG: {
      CHOOSEFONT& cf = *run->cf;
      // The installed faces, where Qt runs with a GUI application.
      const QStringList families = detail::EnsureQtApplication() ? QFontDatabase::families() : QStringList();
      for (const QString& family : families) {
        // QString holds UTF-16, so its units are taken over as they are, with no conversion.
        const std::u16string f(reinterpret_cast<const char16_t*>(family.utf16()), static_cast<std::size_t>(family.size()));
        SendDlgItemMessage(dlg, kFontFaceCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
      }
      int points = 10;
      if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) && cf.lpLogFont) {
        const LOGFONT& lf = *cf.lpLogFont;
        // -1 starts the search at the top of the list. CB_SELECTSTRING takes the first entry that
        // begins with the text, without regard to case.
        SendDlgItemMessage(dlg, kFontFaceCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(lf.lfFaceName));
        // Pixels to points at 96 per inch, rounded to the nearest: a height of -13 gives (936 +
        // 48) / 96 = 10. The sign only tells how the height is measured, and a height of 0 keeps
        // the 10 points set above.
        if (lf.lfHeight) points = (std::abs(lf.lfHeight) * 72 + 48) / 96;
        CheckDlgButton(dlg, kFontBold, lf.lfWeight >= FW_BOLD);
        CheckDlgButton(dlg, kFontItalic, lf.lfItalic != 0);
        CheckDlgButton(dlg, kFontUnderline, lf.lfUnderline != 0);
        CheckDlgButton(dlg, kFontStrikeOut, lf.lfStrikeOut != 0);
      }
      SetDlgItemInt(dlg, kFontSizeEdit, static_cast<UINT>(points), false);
      if (!(cf.Flags & CF_EFFECTS)) {
        ShowWindow(GetDlgItem(dlg, kFontUnderline), SW_HIDE);
        ShowWindow(GetDlgItem(dlg, kFontStrikeOut), SW_HIDE);
      }
      return true;
    }
    case WM_COMMAND: {
      if (!run) return false;
      CHOOSEFONT& cf = *run->cf;
      if (LOWORD(wp) == IDOK) {
        BOOL ok = false;
        const int points = static_cast<int>(GetDlgItemInt(dlg, kFontSizeEdit, &ok, false));
        // Without CF_LIMITSIZE the built-in range applies. The caller's limits are inclusive, like
        // the built-in ones.
        const int lo = (cf.Flags & CF_LIMITSIZE) ? cf.nSizeMin : 1;
        const int hi = (cf.Flags & CF_LIMITSIZE) ? cf.nSizeMax : 1638;
        if (!ok || points < lo || points > hi) {
          const std::string text = "Size must be between " + std::to_string(lo) + " and " + std::to_string(hi) + " points.";
          // The text is plain ASCII, so widening it character by character is enough.
          MessageBox(dlg, std::u16string(text.begin(), text.end()).c_str(), u"Font", MB_OK | MB_ICONWARNING);
          return true;
        }
        const std::u16string face = GetDlgItemTextString(dlg, kFontFaceCombo);
        if (cf.lpLogFont) {
          LOGFONT& lf = *cf.lpLogFont;
          // The array is cleared first and at most 31 units are copied, so the name always ends in
          // NUL and nothing of a longer old name is left behind.
          std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
          std::copy_n(face.data(), std::min<std::size_t>(face.size(), 31), lf.lfFaceName);
          // The reverse of the conversion at set-up, so that a size survives a round trip: 10
          // points give -(960 + 36) / 72 = -13, which reads back as 10. The result is negative,
          // which in a LOGFONT means character height rather than cell height.
          lf.lfHeight = -(points * 96 + 36) / 72;
          lf.lfWeight = IsDlgButtonChecked(dlg, kFontBold) ? FW_BOLD : FW_NORMAL;
          lf.lfItalic = IsDlgButtonChecked(dlg, kFontItalic) ? 1 : 0;
          // Without CF_EFFECTS these boxes are hidden, so their state is not used and both effects
          // are written as off.
          lf.lfUnderline = (cf.Flags & CF_EFFECTS) && IsDlgButtonChecked(dlg, kFontUnderline) ? 1 : 0;
          lf.lfStrikeOut = (cf.Flags & CF_EFFECTS) && IsDlgButtonChecked(dlg, kFontStrikeOut) ? 1 : 0;
        }
        // In tenths of a point, so 10 points are stored as 100. It is set even when the caller
        // gave no LOGFONT.
        cf.iPointSize = points * 10;
        EndDialog(dlg, IDOK);
      } else if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
      }
      return true;
    }
    default:
      return false;
  }
}

// ---- print set-up ---------------------------------------------------------------------

struct Paper {
  const char16_t* name;
  // Millimetres with the sheet upright; landscape is kept apart in the settings and applied by
  // PageDc.
  int width, height;
};
// The paper box is filled in this order and its selection is used as an index here, so the two
// must not be sorted differently.
constexpr Paper kPapers[] = {{u"A4", 210, 297}, {u"A3", 297, 420}, {u"Letter", 216, 279}, {u"Legal", 216, 356}};

struct PrintRun {
  PRINTDLG* pd = nullptr;
  // Fetched once before the dialog opens, so the rows of the printer box keep their meaning while
  // it is shown.
  std::vector<std::u16string> printers;
};

// Shows the caller's print settings and stores the changed ones at OK. The set-up hook is placed
// before it as in the colour and font dialogs.
INT_PTR PrintDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  PrintRun* run = RunOf<PrintRun>(dlg);
  if (msg == WM_INITDIALOG) {
    run = reinterpret_cast<PrintRun*>(lp);
    SetWindowLongPtr(dlg, DWLP_USER, lp);
  }
  if (run && (run->pd->Flags & PD_ENABLESETUPHOOK) && run->pd->lpfnSetupHook) {
    const INT_PTR handled = run->pd->lpfnSetupHook(dlg, msg, wp, msg == WM_INITDIALOG ? reinterpret_cast<LPARAM>(run->pd) : lp);
    if (handled && msg != WM_INITDIALOG) return handled;
  }
  switch (msg) {
    case WM_INITDIALOG: {
      const PrintSettings& s = *run->pd->settings;
      SendDlgItemMessage(dlg, kPrinterCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Save as PDF file"));
      int sel = 0;
      for (std::size_t i = 0; i < run->printers.size(); ++i) {
        SendDlgItemMessage(dlg, kPrinterCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(run->printers[i].c_str()));
        // Row 0 is the PDF entry, so printer i is in row i + 1. A stored printer that is no longer
        // listed leaves sel at 0, the PDF entry.
        if (run->printers[i] == s.printer) sel = static_cast<int>(i) + 1;
      }
      SendDlgItemMessage(dlg, kPrinterCombo, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
      // A paper size that is not in the table shows as the first one, A4, and OK then stores A4's
      // size.
      int paper = 0;
      for (std::size_t i = 0; i < std::size(kPapers); ++i) {
        SendDlgItemMessage(dlg, kPaperCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPapers[i].name));
        if (kPapers[i].width == s.paperWidthMm && kPapers[i].height == s.paperHeightMm) paper = static_cast<int>(i);
      }
      SendDlgItemMessage(dlg, kPaperCombo, CB_SETCURSEL, static_cast<WPARAM>(paper), 0);
      CheckRadioButton(dlg, kPrintPortrait, kPrintLandscape, s.landscape ? kPrintLandscape : kPrintPortrait);
      SetDlgItemText(dlg, kPrintFileEdit, s.pdfFile.c_str());
      SetDlgItemInt(dlg, kPrintCopiesEdit, static_cast<UINT>(std::max(1, s.copies)), false);
      return true;
    }
    case WM_COMMAND: {
      if (!run) return false;
      if (LOWORD(wp) == IDOK) {
        // The changes are collected in a copy, so the caller's settings stay whole when the input
        // is refused. The copy also carries along fields this dialog does not show, such as dpi.
        PrintSettings s = *run->pd->settings;
        const LRESULT printer = SendDlgItemMessage(dlg, kPrinterCombo, CB_GETCURSEL, 0, 0);
        // Undoes the shift by one: row 2 is printers[1]. Row 0 or no selection gives an empty
        // name, which PrintPages takes as printing to the PDF file.
        s.printer = printer > 0 && static_cast<std::size_t>(printer) <= run->printers.size() ? run->printers[static_cast<std::size_t>(printer) - 1] : u"";
        s.pdfFile = GetDlgItemTextString(dlg, kPrintFileEdit);
        if (s.printer.empty() && s.pdfFile.empty()) {
          MessageBox(dlg, u"Enter the name of the PDF file.", u"Print", MB_OK | MB_ICONWARNING);
          return true;
        }
        const LRESULT paper = SendDlgItemMessage(dlg, kPaperCombo, CB_GETCURSEL, 0, 0);
        if (paper >= 0 && static_cast<std::size_t>(paper) < std::size(kPapers)) {
          s.paperWidthMm = kPapers[paper].width;
          s.paperHeightMm = kPapers[paper].height;
        }
        s.landscape = IsDlgButtonChecked(dlg, kPrintLandscape) == BST_CHECKED;
        BOOL ok = false;
        const UINT copies = GetDlgItemInt(dlg, kPrintCopiesEdit, &ok, false);
        // 0 becomes 1, 5000 becomes 999, and an empty or unreadable box counts as one copy.
        s.copies = ok ? static_cast<int>(std::clamp<UINT>(copies, 1, 999)) : 1;
        *run->pd->settings = s;
        EndDialog(dlg, IDOK);
      } else if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
      }
      return true;
    }
    default:
      return false;
  }
}

// The page's DC; an information DC (withBitmap false) keeps the memory DC's
// own 1 x 1 bitmap, so reading the capabilities costs no page of pixels.
HDC PageDc(const PrintSettings& s, bool withBitmap) {
  // The settings hold the upright size, so landscape only swaps the two sides.
  const int wMm = s.landscape ? s.paperHeightMm : s.paperWidthMm;
  const int hMm = s.landscape ? s.paperWidthMm : s.paperHeightMm;
  // Millimetres to pixels in whole numbers, with 254 tenths of a millimetre to the inch: 210 mm at
  // 300 dpi is 630000 / 254 = 2480, rounded down. The 64-bit product keeps a high resolution from
  // overflowing.
  const int w = static_cast<int>(static_cast<std::int64_t>(wMm) * s.dpi * 10 / 254);
  const int h = static_cast<int>(static_cast<std::int64_t>(hMm) * s.dpi * 10 / 254);
  // Tested before anything is created, for information DCs as well, so both kinds refuse the same
  // sizes.
  if (!Surface::SizeAllowed(w, h)) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return nullptr;
  if (withBitmap) {
    HBITMAP page = CreateCompatibleBitmap(dc, w, h);
    if (!page) {
      DeleteDC(dc);
      return nullptr;
    }
    dc->SelectObject(page);
    // The bitmap goes when it is no longer selected (the caller deletes the DC).
    DeleteObject(page);
    // The sheet starts out white, so places the caller does not draw on stay like paper.
    Rect all{0, 0, w, h};
    dc->FillRect(&all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The whole sheet is printable: the page answers as a printer at the
  // settings' resolution with no unprintable border, but for the depth of its
  // bitmap and the driver version a page without a driver has.
  const PageGeometry g{.dpi = s.dpi,
                       .pageWidth = w,
                       .pageHeight = h,
                       .printWidth = w,
                       .printHeight = h,
                       .printWidthMm = static_cast<double>(wMm),
                       .printHeightMm = static_cast<double>(hMm)};
  // The geometry is captured by value because the DC goes on asking this function after PageDc has
  // returned.
  SetDeviceCapsSource(dc, [g](int index) {
    if (index == BITSPIXEL) return 32;
    if (index == DRIVERVERSION) return 0;
    return PrinterDeviceCaps(g, index);
  });
  return dc;
}

}  // namespace

// Reading the code does not clear it. 0 after a false result from a file dialog means the user
// cancelled.
DWORD CommDlgExtendedError() { return LastError(); }

BOOL GetOpenFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, true); }

// Returns a new item that the caller owns and gives back through FreeIDList, or null when the
// dialog was not accepted.
PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info) {
  LastError() = 0;
  if (!info) return nullptr;
  FolderRun run;
  run.info = info;
  DialogTemplate t;
  t.caption = u"Browse for Folder";
  t.style |= DS_CENTER;
  t.cx = 220;
  t.cy = 170;
  t.items = {
      {-1, u"STATIC", SS_LEFT, 7, 7, 206, 18, u""},
      {kFolderStatus, u"STATIC", SS_LEFT, 7, 26, 206, 10, u""},
      {kFolderList, u"LISTBOX", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 7, 38, 206, 90, u""},
      {kFolderPathEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 132, 206, 12, u""},
      {IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 106, 150, 50, 14, u"OK"},
      {IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 163, 150, 50, 14, u"Cancel"},
  };
  if (ui::RunDialogTemplate(t, kFolderTemplate, nullptr, info->hwndOwner, FolderDlgProc, reinterpret_cast<LPARAM>(&run)) != IDOK)
    return nullptr;
  if (info->pszDisplayName) {
    // Only the last part of the path goes here; for the root that is an empty name. The caller's
    // buffer must have room for kMaxPath units, as its size is not passed.
    const std::u16string name = FromPath(ToPath(run.folder).filename());
    const std::size_t n = std::min<std::size_t>(name.size(), kMaxPath - 1);
    std::copy_n(name.data(), n, info->pszDisplayName);
    info->pszDisplayName[n] = 0;
  }
  return new ItemIdList{run.folder};
}

// A path that would not fit in kMaxPath units with its NUL is refused rather than cut, and the
// buffer is left untouched.
BOOL SHGetPathFromIDList(PIDLIST_ABSOLUTE pidl, char16_t* path) {
  if (!pidl || !path || pidl->path.size() >= static_cast<std::size_t>(kMaxPath)) return false;
  std::copy(pidl->path.begin(), pidl->path.end(), path);
  path[pidl->path.size()] = 0;
  return true;
}

// Null is accepted, as delete does nothing with it.
void FreeIDList(PIDLIST_ABSOLUTE pidl) { delete pidl; }

BOOL ChooseColor(CHOOSECOLOR* cc) {
  LastError() = 0;
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLOR)) {
    LastError() = CDERR_STRUCTSIZE;
    return false;
  }
  ColorRun run;
  run.cc = cc;
  // The caller's array must hold 16 colours; they are copied back below.
  if (cc->lpCustColors) std::copy_n(cc->lpCustColors, 16, run.custom);
  DialogTemplate t;
  t.caption = u"Color";
  t.style |= DS_CENTER;
  t.cx = 180;
  t.cy = 120;
  for (int i = 0; i < 16; ++i)
    t.items.push_back({kColorCustomFirst + i, u"BUTTON", BS_OWNERDRAW | WS_TABSTOP, 7 + (i % 8) * 21, 7 + (i / 8) * 16, 18, 13, u""});
  const std::pair<int, const char16_t*> parts[] = {{kColorRed, u"&Red:"}, {kColorGreen, u"&Green:"}, {kColorBlue, u"Bl&ue:"}};
  for (int i = 0; i < 3; ++i) {
    t.items.push_back({-1, u"STATIC", SS_RIGHT, 7, 45 + i * 16, 30, 10, parts[i].second});
    t.items.push_back({parts[i].first, u"EDIT", ES_NUMBER | WS_BORDER | WS_TABSTOP, 40, 43 + i * 16, 30, 12, u""});
  }
  t.items.push_back({kColorAdd, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 80, 43, 93, 14, u"&Add to Custom Colors"});
  t.items.push_back({IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 66, 100, 50, 14, u"OK"});
  t.items.push_back({IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 123, 100, 50, 14, u"Cancel"});
  const INT_PTR r = ui::RunDialogTemplate(t, kColorTemplate, nullptr, cc->hwndOwner, ColorDlgProc, reinterpret_cast<LPARAM>(&run));
  // The custom colours the user added are kept even after Cancel.
  if (cc->lpCustColors) std::copy_n(run.custom, 16, cc->lpCustColors);
  return r == IDOK;
}

BOOL ChooseFont(CHOOSEFONT* cf) {
  LastError() = 0;
  if (!cf || cf->lStructSize != sizeof(CHOOSEFONT)) {
    LastError() = CDERR_STRUCTSIZE;
    return false;
  }
  FontRun run{cf};
  DialogTemplate t;
  t.caption = u"Font";
  t.style |= DS_CENTER;
  t.cx = 200;
  t.cy = 110;
  t.items = {
      {-1, u"STATIC", SS_LEFT, 7, 7, 40, 10, u"&Font:"},
      {kFontFaceCombo, u"COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 50, 5, 143, 100, u""},
      {-1, u"STATIC", SS_LEFT, 7, 24, 40, 10, u"&Size:"},
      {kFontSizeEdit, u"EDIT", ES_NUMBER | WS_BORDER | WS_TABSTOP, 50, 22, 30, 12, u""},
      {kFontBold, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 50, 40, 60, 10, u"&Bold"},
      {kFontItalic, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 120, 40, 60, 10, u"&Italic"},
      {kFontUnderline, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 50, 54, 60, 10, u"&Underline"},
      {kFontStrikeOut, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 120, 54, 60, 10, u"Stri&keout"},
      {IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 86, 90, 50, 14, u"OK"},
      {IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 143, 90, 50, 14, u"Cancel"},
  };
  return ui::RunDialogTemplate(t, kFontTemplate, nullptr, cf->hwndOwner, FontDlgProc, reinterpret_cast<LPARAM>(&run)) == IDOK;
}

std::vector<std::u16string> PrinterNames() { return ListPrinters(); }

// Fills the caller's print settings, from the default printer or through the dialog, and then
// makes a DC for them if one is asked for. Cancel returns before the number of copies or the DC is
// touched.
BOOL PrintDlg(PRINTDLG* pd) {
  LastError() = 0;
  if (!pd || pd->lStructSize != sizeof(PRINTDLG) || !pd->settings) {
    LastError() = CDERR_STRUCTSIZE;
    return false;
  }
  if (pd->Flags & PD_RETURNDEFAULT) {
    // No dialog is shown for PD_RETURNDEFAULT; only the printer changes, and paper, resolution and
    // copies stay as the caller set them.
    pd->settings->printer = GetDefaultPrinterName();
  } else {
    PrintRun run{pd, PrinterNames()};
    DialogTemplate t;
    t.caption = (pd->Flags & PD_PRINTSETUP) ? u"Print Setup" : u"Print";
    t.style |= DS_CENTER;
    t.cx = 220;
    t.cy = 110;
    t.items = {
        {-1, u"STATIC", SS_LEFT, 7, 9, 40, 10, u"&Printer:"},
        {kPrinterCombo, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 7, 163, 80, u""},
        {-1, u"STATIC", SS_LEFT, 7, 26, 40, 10, u"PDF &file:"},
        {kPrintFileEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 24, 163, 12, u""},
        {-1, u"STATIC", SS_LEFT, 7, 43, 40, 10, u"Pape&r:"},
        {kPaperCombo, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 41, 80, 60, u""},
        {kPrintPortrait, u"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 50, 58, 60, 10, u"P&ortrait"},
        {kPrintLandscape, u"BUTTON", BS_AUTORADIOBUTTON, 120, 58, 60, 10, u"&Landscape"},
        {-1, u"STATIC", SS_LEFT | WS_GROUP, 7, 75, 40, 10, u"&Copies:"},
        {kPrintCopiesEdit, u"EDIT", ES_NUMBER | WS_BORDER | WS_TABSTOP, 50, 73, 30, 12, u""},
        {IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 106, 90, 50, 14, u"OK"},
        {IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 163, 90, 50, 14, u"Cancel"},
    };
    if (ui::RunDialogTemplate(t, kPrintTemplate, pd->hInstance, pd->hwndOwner, PrintDlgProc, reinterpret_cast<LPARAM>(&run)) != IDOK)
      return false;
  }
  pd->nCopies = static_cast<WORD>(pd->settings->copies);
  // With both flags set the full page DC is made, as PD_RETURNDC decides about the bitmap. hDC
  // becomes null if PageDc refuses the size or cannot create the page.
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) pd->hDC = PageDc(*pd->settings, (pd->Flags & PD_RETURNDC) != 0);
  return true;
}

// Prints each surface on a sheet of its own, scaled to cover the sheet. A named printer comes
// before the PDF file, and with neither there is no device and the result is false. The device is
// released on every way out.
bool PrintPages(const PrintSettings& s, const std::vector<std::shared_ptr<Surface>>& pages, const std::u16string& documentName) {
  const PageSetup setup{.paperWidthMm = static_cast<double>(s.paperWidthMm),
                        .paperHeightMm = static_cast<double>(s.paperHeightMm),
                        .landscape = s.landscape,
                        .dpi = s.dpi,
                        .copies = s.copies};
  std::unique_ptr<PrintDevice> device;
  if (!s.printer.empty())
    device = PrintDevice::CreatePrinter(s.printer, setup);
  else if (!s.pdfFile.empty())
    device = PrintDevice::CreatePdf(s.pdfFile, setup);
  if (!device || device->StartDoc(documentName.c_str()) <= 0) return false;
  // A page covers the whole sheet; the DC's origin is the printable area's
  // corner, so the unprintable border is cut off.
  const int x = -device->GetDeviceCaps(PHYSICALOFFSETX), y = -device->GetDeviceCaps(PHYSICALOFFSETY);
  const int w = device->GetDeviceCaps(PHYSICALWIDTH), h = device->GetDeviceCaps(PHYSICALHEIGHT);
  bool printed = false;
  for (const auto& page : pages) {
    // Null pages are skipped without using up a sheet.
    if (!page) continue;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biWidth = page->Width();
    // In a bitmap header a positive height means the rows run from the bottom up and a negative
    // one from the top down. The wrong sign would print the page upside down.
    bmi.bmiHeader.biHeight = page->BottomUp() ? page->Height() : -page->Height();
    bmi.bmiHeader.biBitCount = static_cast<WORD>(page->BitsPerPixel());
    if (device->StartPage() <= 0) return false;
    // The target is the whole sheet in device pixels, so a page made at another resolution than
    // the printer's is stretched or shrunk to fit.
    device->Dc()->StretchDIBits(x, y, w, h, 0, 0, page->Width(), page->Height(), page->Bits(), &bmi, DIB_RGB_COLORS,
                                SRCCOPY);
    if (device->EndPage() <= 0) return false;
    printed = true;
  }
  // A document without pages still gives one blank sheet.
  if (!printed && device->StartPage() <= 0) return false;
  // The job counts as printed only if ending the document succeeds as well.
  return device->EndDoc() > 0;
}

}  // namespace os
