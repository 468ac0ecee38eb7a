// The common dialogs headless: file dialogs with their explorer hook, the
// folder browser, the colour and font choosers, print set-up and printing
// rendered pages into a PDF file.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "fixture.h"
#include "gdi/dc.h"
#include "support/PathBytes.h"
#include "sys/print.h"
#include "ui/commdlg.h"
#include "ui/msgbox.h"

namespace os::testing {
namespace {

namespace fs = std::filesystem;

class CommonDialogs : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dir = fs::temp_directory_path() / ("ui-commdlg-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    for (const char* name : {"a.qdt", "b.dxf", "c.QDT"}) std::ofstream(dir / name) << "x";
  }
  void TearDown() override {
    fs::remove_all(dir);
    UiTest::TearDown();
  }
  std::u16string Dir() const { return dir.generic_u16string(); }
  // A file dialog's record over a 256-unit name buffer, starting in the folder.
  OPENFILENAME InFolder(char16_t* file, DWORD flags) {
    initial = Dir();
    OPENFILENAME ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 256;
    ofn.lpstrInitialDir = initial.c_str();
    ofn.Flags = flags;
    return ofn;
  }
  fs::path dir;
  std::u16string initial;
};

// The file list's entries as it shows them.
std::vector<std::u16string> Listed(HWND dlg) {
  std::vector<std::u16string> listed;
  const LRESULT n = SendDlgItemMessage(dlg, kFileList, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char16_t s[64];
    SendDlgItemMessage(dlg, kFileList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s));
    listed.push_back(s);
  }
  return listed;
}

struct HookLog {
  std::vector<UINT> codes;
  std::u16string selectedPath;
  bool listFound = false;
  DWORD filterAtTypeChange = 0;
};
HookLog* g_hook = nullptr;

INT_PTR OpenHook(HWND hook, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // The hook's dialog is a child of the file dialog, which holds the list.
    g_hook->listFound = GetDlgItem(GetParent(hook), kFileList) != nullptr;
    MoveWindow(GetParent(hook), 5, 6, 500, 300, true);
  }
  if (msg == WM_NOTIFY) {
    const auto* n = reinterpret_cast<const OFNOTIFY*>(lp);
    g_hook->codes.push_back(n->hdr.code);
    if (n->hdr.code == CDN_SELCHANGE) {
      char16_t path[256];
      if (SendMessage(GetParent(hook), CDM_GETFILEPATH, 255, reinterpret_cast<LPARAM>(path)) > 0) g_hook->selectedPath = path;
    }
    if (n->hdr.code == CDN_TYPECHANGE) g_hook->filterAtTypeChange = n->lpOFN->nFilterIndex;
  }
  return 0;
}

TEST_F(CommonDialogs, OpenFileListsByFilterAndTellsTheHookWhatTheUserDoes) {
  HookLog log;
  g_hook = &log;
  char16_t file[256] = {};
  OPENFILENAME ofn;
  ofn.lpstrFilter = u"Quorvant Design Data  (*.qdt)\0*.qdt\0Drawing exchange (*.dxf)\0*.dxf\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = 256;
  const std::u16string initial = Dir();
  ofn.lpstrInitialDir = initial.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  ofn.lpfnHook = OpenHook;
  std::vector<std::u16string> listed;
  script::on(kOpenFileTemplate)
      .run([&listed](HWND dlg) { listed = Listed(dlg); })
      .select(kFileTypeCombo, 1)
      .select(kFileList, u"b.dxf")
      .click(IDOK);
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"../", u"sub/", u"a.qdt", u"c.QDT"})) << "patterns ignore case";
  EXPECT_TRUE(log.listFound);
  EXPECT_EQ(std::u16string(file), Dir() + u"/b.dxf");
  EXPECT_EQ(log.selectedPath, Dir() + u"/b.dxf");
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  EXPECT_EQ(log.filterAtTypeChange, 2u);
  EXPECT_EQ(log.codes, (std::vector<UINT>{CDN_INITDONE, CDN_TYPECHANGE, CDN_SELCHANGE, CDN_FILEOK}));
  EXPECT_EQ(ofn.nFileOffset, Dir().size() + 1);
  g_hook = nullptr;
}

// Names written by older systems in Latin-1 are no UTF-8: the list shows
// them with a replacement character, and the path the dialog answers holds
// their bytes, so it opens the file listed, in a folder of such a name too.
TEST_F(CommonDialogs, NamesThatAreNoUtf8AreListedAndOpenTheFileItself) {
  const std::string folderName = "d\xe9p\xf4t", fileName = "caf\xe9.qdt";
  fs::create_directory(dir / folderName);
  std::ofstream(dir / folderName / fileName) << "x";
  std::ofstream(dir / fileName) << "x";
  for (bool viaFolder : {false, true}) {
    SCOPED_TRACE(viaFolder);
    char16_t file[256] = {};
    OPENFILENAME ofn = InFolder(file, OFN_FILEMUSTEXIST);
    std::vector<std::u16string> top, inner;
    std::u16string header;
    auto& answer = script::on(kOpenFileTemplate).run([&](HWND dlg) { top = Listed(dlg); });
    if (viaFolder) {
      answer.select(kFileList, u"d\uFFFDp\uFFFDt/").run([&](HWND dlg) {
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kFileList, LBN_DBLCLK),
                    reinterpret_cast<LPARAM>(GetDlgItem(dlg, kFileList)));
        inner = Listed(dlg);
        header = GetDlgItemTextString(dlg, kFileFolderText);
      });
    }
    answer.select(kFileList, u"caf\uFFFD.qdt").click(IDOK);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(top, (std::vector<std::u16string>{u"../", u"d\uFFFDp\uFFFDt/", u"sub/", u"a.qdt", u"b.dxf", u"c.QDT",
                                                u"caf\uFFFD.qdt"}));
    const fs::path expected = viaFolder ? dir / folderName / fileName : dir / fileName;
    EXPECT_EQ(PathBytesOfText(file), expected.string());
    if (viaFolder) {
      EXPECT_EQ(inner, (std::vector<std::u16string>{u"../", u"caf\uFFFD.qdt"}));
      EXPECT_EQ(header, Dir() + u"/d\uFFFDp\uFFFDt");
    }
  }
}

// Runs fn where a folder of mode 0700 that the tests made cannot be read:
// in a child process as the user nobody when the tests run as root (whom no
// permission stops), else here; answers what fn reported.
std::string WhereLockedFoldersCannotBeRead(const std::function<std::string()>& fn) {
  if (::geteuid() != 0) return fn();
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(60);  // a dialog left waiting ends the child, and the report is empty
    ::close(out[0]);
    std::string report = "not nobody";
    if (::setgid(65534) == 0 && ::setuid(65534) == 0) report = fn();
    const ssize_t written = ::write(out[1], report.data(), report.size());
    ::_exit(written == ssize_t(report.size()) ? 0 : 1);
  }
  ::close(out[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
  ::close(out[0]);
  ::waitpid(child, nullptr, 0);
  return report;
}

// A folder that cannot be read says so, with the system's reason, and the
// dialog stays in the folder it showed; started in one, the dialog shows its
// parent alone, the way out.
TEST_F(CommonDialogs, AFolderThatCannotBeReadSaysSoAndTheDialogStaysWhereItWas) {
  fs::create_directory(dir / "locked");
  std::ofstream(dir / "locked" / "hidden.qdt") << "x";
  fs::permissions(dir / "locked", ::geteuid() == 0 ? fs::perms::owner_all : fs::perms::none);
  const std::u16string locked = Dir() + u"/locked";
  const std::string report = WhereLockedFoldersCannotBeRead([&] {
    // One line for each box and for each state of the dialog looked at.
    std::u16string lines;
    const auto box = [&] {
      script::on(u"Open")
          .run([&](HWND b) { lines += u"box: " + GetDlgItemTextString(b, kMessageBoxText) + u"\n"; })
          .click(IDOK);
    };
    const auto shown = [&](HWND dlg) {
      lines += u"shows " + GetDlgItemTextString(dlg, kFileFolderText) + u":";
      for (const std::u16string& e : Listed(dlg)) lines += u" " + e;
      lines += u"\n";
    };
    const auto open = [&](HWND dlg) {
      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kFileList, LBN_DBLCLK),
                  reinterpret_cast<LPARAM>(GetDlgItem(dlg, kFileList)));
    };
    char16_t file[256] = {};
    OPENFILENAME ofn = InFolder(file, OFN_FILEMUSTEXIST);
    script::on(kOpenFileTemplate)
        .select(kFileList, u"locked/")
        .run([&](HWND) { box(); })
        .run(open)
        .run(shown)
        .click(IDCANCEL);
    GetOpenFileName(&ofn);
    box();
    ofn.lpstrInitialDir = locked.c_str();
    script::on(kOpenFileTemplate).run(shown).select(kFileList, u"../").run(open).run(shown).click(IDCANCEL);
    GetOpenFileName(&ofn);
    return PathBytesOfText(lines);
  });
  fs::permissions(dir / "locked", fs::perms::owner_all);
  const std::string box = "box: " + dir.string() + "/locked\nThe folder cannot be read.\nPermission denied.\n";
  const std::string folder = "shows " + dir.string() + ": ../ locked/ sub/ a.qdt b.dxf c.QDT\n";
  EXPECT_EQ(report, box + folder + box + "shows " + dir.string() + "/locked: ../\n" + folder);
}

TEST_F(CommonDialogs, TheNameBoxHasTheFocusWithItsTextSelectedWhenTheDialogOpens) {
  for (const bool save : {false, true}) {
    char16_t file[256] = u"a.qdt";
    OPENFILENAME ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 256;
    const std::u16string initial = Dir();
    ofn.lpstrInitialDir = initial.c_str();
    HWND focused = nullptr, name = nullptr;
    DWORD start = 1, end = 0;
    script::on(save ? kSaveFileTemplate : kOpenFileTemplate)
        .run([&](HWND dlg) {
          focused = GetFocus();
          name = GetDlgItem(dlg, kFileNameEdit);
          SendMessage(name, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        })
        .click(IDCANCEL);
    EXPECT_FALSE(save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn));
    EXPECT_EQ(focused, name) << (save ? "save" : "open");
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
  }
}

TEST_F(CommonDialogs, AMissingFileIsRefusedAndCancelReturnsFalseWithoutAnError) {
  char16_t file[256] = {};
  OPENFILENAME ofn = InFolder(file, OFN_FILEMUSTEXIST);
  script::on(kOpenFileTemplate).type(kFileNameEdit, u"missing.qdt").click(IDOK).click(IDCANCEL);
  script::on(u"Open").click(IDOK);  // the "File not found" box
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(file[0], u'\0');
}

TEST_F(CommonDialogs, SaveAddsTheDefaultExtensionAsksBeforeReplacingAndChecksTheBuffer) {
  char16_t file[256] = {};
  OPENFILENAME ofn;
  ofn.lpstrFile = file;
  ofn.nMaxFile = 256;
  const std::u16string initial = Dir();
  ofn.lpstrInitialDir = initial.c_str();
  ofn.lpstrDefExt = u"qdt";
  ofn.Flags = OFN_OVERWRITEPROMPT;
  script::on(kSaveFileTemplate).type(kFileNameEdit, u"a").click(IDOK).type(kFileNameEdit, u"sub/new").click(IDOK);
  script::on(u"Save As").click(IDNO);
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_EQ(std::u16string(file), Dir() + u"/sub/new.qdt");

  char16_t tiny[4] = {};
  ofn.lpstrFile = tiny;
  ofn.nMaxFile = 4;
  script::on(kSaveFileTemplate).type(kFileNameEdit, u"long-name").click(IDOK);
  EXPECT_FALSE(GetSaveFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

int BrowseCallback(HWND dlg, UINT msg, LPARAM, LPARAM data) {
  if (msg == BFFM_INITIALIZED) SendMessage(dlg, BFFM_SETSELECTIONW, true, data);
  return 0;
}

TEST_F(CommonDialogs, FolderBrowserStartsWhereTheCallbackSaysAndReturnsTheChosenFolder) {
  const std::u16string start = Dir();
  BROWSEINFO info;
  char16_t name[kMaxPath];
  info.pszDisplayName = name;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  script::on(kFolderTemplate).type(kFolderPathEdit, u"sub").click(IDOK);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&info);
  ASSERT_NE(chosen, nullptr);
  char16_t path[kMaxPath];
  ASSERT_TRUE(SHGetPathFromIDList(chosen, path));
  EXPECT_EQ(std::u16string(path), Dir() + u"/sub");
  EXPECT_EQ(std::u16string(name), u"sub");
  FreeIDList(chosen);
}

TEST_F(CommonDialogs, ColourChooserKeepsCustomColoursAndFontChooserFillsTheLogFont) {
  COLORREF custom[16] = {};
  custom[3] = RGB(1, 2, 3);
  CHOOSECOLOR cc;
  cc.rgbResult = RGB(10, 20, 30);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  script::on(kColorTemplate)
      .run([](HWND dlg) { EXPECT_EQ(GetDlgItemInt(dlg, kColorGreen, nullptr, false), 20u); })
      .click(kColorCustomFirst + 3)
      .type(kColorBlue, u"200")
      .click(kColorAdd)
      .click(IDOK);
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(1, 2, 200));
  EXPECT_EQ(custom[3], RGB(1, 2, 200));

  LOGFONT lf;
  CHOOSEFONT cf;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_LIMITSIZE;
  cf.nSizeMin = 6;
  cf.nSizeMax = 72;
  script::on(kFontTemplate).type(kFontSizeEdit, u"99").click(IDOK).type(kFontSizeEdit, u"12").check(kFontBold).check(kFontUnderline).click(IDOK);
  script::on(u"Font").click(IDOK);  // the size warning
  ASSERT_TRUE(ChooseFont(&cf));
  EXPECT_EQ(cf.iPointSize, 120);
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfUnderline, 1);
}

TEST_F(CommonDialogs, PrintSetupChoosesAPdfFileAndPagesArePrintedIntoIt) {
  PrintSettings settings;
  PRINTDLG pd;
  pd.settings = &settings;
  pd.Flags = PD_RETURNDC;
  const std::u16string pdf = Dir() + u"/out.pdf";
  script::on(kPrintTemplate).select(kPrinterCombo, 0).type(kPrintFileEdit, pdf).check(kPrintLandscape).type(kPrintCopiesEdit, u"2").click(IDOK);
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_TRUE(settings.printer.empty());
  EXPECT_EQ(settings.pdfFile, pdf);
  EXPECT_TRUE(settings.landscape);
  EXPECT_EQ(pd.nCopies, 2);
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_EQ(pd.hDC->GetSurface()->Width(), 297 * 300 * 10 / 254) << "an A4 landscape page at 300 dpi";
  EXPECT_EQ(pd.hDC->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(pd.hDC->GetDeviceCaps(LOGPIXELSX), 300);
  EXPECT_EQ(pd.hDC->GetDeviceCaps(LOGPIXELSY), 300);
  EXPECT_EQ(pd.hDC->GetDeviceCaps(HORZRES), pd.hDC->GetSurface()->Width());
  EXPECT_EQ(pd.hDC->GetDeviceCaps(PHYSICALHEIGHT), pd.hDC->GetSurface()->Height());
  EXPECT_EQ(pd.hDC->GetDeviceCaps(HORZSIZE), 297);
  EXPECT_EQ(pd.hDC->GetDeviceCaps(PHYSICALOFFSETX), 0);
  pd.hDC->SetPixelV(10, 10, RGB(0, 0, 0));

  settings.dpi = 50;
  const std::vector<std::shared_ptr<Surface>> pages{Surface::Create(584, 413), Surface::Create(584, 413)};
  pages[0]->Fill(0xFF0000);
  ASSERT_TRUE(PrintPages(settings, pages, u"Test"));
  std::ifstream in(dir / "out.pdf", std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  DeleteDC(pd.hDC);

  settings.pdfFile.clear();
  EXPECT_FALSE(PrintPages(settings, pages, u"Test")) << "neither a printer nor a file";
}

// The default printer's query with an information DC: the page's
// capabilities without the page's pixels.
TEST_F(CommonDialogs, ReturnDefaultWithAnInformationDcMakesNoPageBitmap) {
  PrintSettings settings;
  PRINTDLG pd;
  pd.settings = &settings;
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNIC;
  ASSERT_TRUE(PrintDlg(&pd));
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_EQ(pd.hDC->GetSurface()->Width(), 1);
  EXPECT_EQ(pd.hDC->GetSurface()->Height(), 1);
  EXPECT_EQ(pd.hDC->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(pd.hDC->GetDeviceCaps(PHYSICALWIDTH), 210 * 300 * 10 / 254);
  EXPECT_EQ(pd.hDC->GetDeviceCaps(PHYSICALHEIGHT), 297 * 300 * 10 / 254);
  EXPECT_EQ(pd.hDC->GetDeviceCaps(HORZSIZE), 210);
  DeleteDC(pd.hDC);
}

}  // namespace
}  // namespace os::testing
