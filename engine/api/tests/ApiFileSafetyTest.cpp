// Saves and loads under what a real disk brings: symbolic links, FIFOs and
// folders in the file's place, read-only files and folders, names longer
// than a drawing keeps, stale temporary files, a full disk during a backup;
// each failure says why on the line under its message.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "commands/framework/DrDialogEntries.h"
#include "database/drawing/DrDrawing.h"
#include "dialogs/frame/DrDrawingFileDialogs.h"
#include "database/entity/DrDbBlock.h"
#include "entities/EntityClasses.h"
#include "environment/DrDefaultStrings.h"
#include "environment/DrEnvFiles.h"
#include "environment/DrPlugHost.h"
#include "environment/DrEnvironmentHooks.h"
#include "environment/DrRememberDrawing.h"
#include "support/IoFaults.h"
#include "support/IoFile.h"
#include "support/PathBytes.h"
#include "support/testing/ByteMutations.h"
#include "ui/commdlg.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/script.h"
#include "view/DrWindow.h"
#include "view/DrWindowPictures.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs fn in a child process as the user nobody (the tests run as root,
// whom no permission stops) and answers its exit code.
int AsNobody(const std::function<int()>& fn) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

class FileSafetyTest : public ApiWindowTest {
protected:
    void SetUp() override {
        ApiWindowTest::SetUp();
        RegisterEntityClasses();
        SetDefaultStrings();
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        dir = temp.path();
        h = drCreateDrawing();
        AddLine();
    }
    void TearDown() override {
        DisarmIoFault();
        os::script::Reset();
        drDeleteDrawing(h);
        ApiWindowTest::TearDown();
    }
    void AddLine() { drBlockAddLine(static_cast<DrDrawing*>(h)->GetModelSpace(), 0, 0, lines++, 1); }
    int Lines(DrHandle drawing) const { return static_cast<DrDrawing*>(drawing)->GetModelSpace()->CountEntities(); }
    // The entities of the drawing in a file, -1 when it does not load.
    int LinesIn(const fs::path& file) const {
        DrHandle other = drCreateDrawing();
        const int n = drDrwLoad(other, PathTextOfBytes(file.string()).c_str(), nullptr) ? Lines(other) : -1;
        drDeleteDrawing(other);
        return n;
    }
    // The next message box is answered OK; its text goes to message.
    void CatchMessage() {
        message.clear();
        os::script::on(os::kMessageBoxTemplate)
            .run([this](os::HWND box) {
                char16_t text[1200] = {};
                os::GetWindowText(os::GetDlgItem(box, os::kMessageBoxText), text, 1200);
                message = text;
            })
            .click(os::IDOK);
    }
    std::u16string Reason() const { return message.substr(message.rfind(u'\n') + 1); }

    os::testing::TempFolder temp;
    fs::path dir;
    DrHandle h = nullptr;
    int lines = 1;
    std::u16string message;
};

TEST_F(FileSafetyTest, ASaveThroughALinkReplacesItsTargetWholeAndKeepsTheLink) {
    fs::create_directories(dir / "real");
    const fs::path target = dir / "real" / "plan.qdt", link = dir / "plan.qdt";
    ASSERT_EQ(drDrwSave(h, target.u16string().c_str(), 0, nullptr), 1);
    fs::create_symlink("real/plan.qdt", link);
    AddLine();
    ASSERT_EQ(drDrwSave(h, link.u16string().c_str(), 0, nullptr), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(LinesIn(target), 2);
    EXPECT_TRUE(TemporaryFilesBeside(target.string()).empty());
    EXPECT_TRUE(TemporaryFilesBeside((dir / "plan.qdt").string()).empty());

    // A save that fails at any write leaves the target as it was.
    const std::string before = ReadAll(target);
    AddLine();
    for (uint64_t n : {3, 20, 60}) {
        SCOPED_TRACE(n);
        CatchMessage();
        ArmIoFault(IoFaultKind::kTransfer, n);
        EXPECT_EQ(drDrwSave(h, link.u16string().c_str(), 0, nullptr), 0);
        DisarmIoFault();
        EXPECT_EQ(Reason(), u"No space left on device.");
        EXPECT_EQ(ReadAll(target), before);
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

TEST_F(FileSafetyTest, FifosAndFoldersAreRefusedAtOnceAndSayWhy) {
    const fs::path fifo = dir / "pipe.qdt", folder = dir / "folder.qdt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(folder);
    const struct {
        fs::path path;
        std::u16string reason;
    } cases[] = {{fifo, u"It is not a regular file."}, {folder, u"Is a directory."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<uint8_t> before = SavedBytes(h);
        CatchMessage();
        EXPECT_EQ(drDrwLoad(h, c.path.u16string().c_str(), window), 0);
        EXPECT_EQ(Reason(), u"The file cannot be opened. " + c.reason);
        EXPECT_EQ(SavedBytes(h), before);
        CatchMessage();
        EXPECT_EQ(drDrwSave(h, c.path.u16string().c_str(), 0, nullptr), 0);
        EXPECT_EQ(Reason(), c.reason);
        // The open dialog's preview of the selected name.
        uint8_t preview[64];
        EXPECT_EQ(PlugHost().ReadFilePreview(c.path.u16string().c_str(), preview, sizeof preview), 0);
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

TEST_F(FileSafetyTest, AReadOnlyDrawingIsNotReplaced) {
    const fs::path file = dir / "kept.qdt";
    ASSERT_EQ(drDrwSave(h, file.u16string().c_str(), 0, nullptr), 1);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadAll(file);
    AddLine();
    CatchMessage();
    EXPECT_EQ(drDrwSave(h, u"<Origin>", 1, window), 0);
    EXPECT_EQ(drGetErrorCode(), 6);
    EXPECT_EQ(Reason(), u"The file is read-only.");
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(drPropGetBool(h, DR_PROP_DRW_MODIFIED));
}

// A name longer than the drawing keeps is refused, by save and load alike:
// never is the cut name, another file's, written.
TEST_F(FileSafetyTest, ANameLongerThanTheDrawingKeepsIsRefusedNeverCut) {
    const std::u16string folder = dir.u16string() + u"/";
    const auto name = [&](size_t length) {
        return folder + std::u16string(length - folder.size() - 4, u'n') + u".qdt";
    };
    const std::u16string longest = name(DrDrawing::kFileNameMax), tooLong = name(DrDrawing::kFileNameMax + 2);
    ASSERT_EQ(drDrwSave(h, longest.c_str(), 0, nullptr), 1);
    EXPECT_EQ(std::u16string(drPropGetStr(h, DR_PROP_DRW_FILE_NAME)), longest);
    const std::string other = ReadAll(fs::path(longest));
    AddLine();
    CatchMessage();
    EXPECT_EQ(drDrwSave(h, tooLong.c_str(), 0, nullptr), 0);
    EXPECT_EQ(Reason(), u"File name too long.");
    EXPECT_FALSE(fs::exists(fs::path(tooLong)));
    EXPECT_EQ(std::u16string(drPropGetStr(h, DR_PROP_DRW_FILE_NAME)), longest);
    EXPECT_EQ(ReadAll(fs::path(longest)), other);

    std::ofstream(fs::path(tooLong), std::ios::binary) << other;
    CatchMessage();
    EXPECT_EQ(drDrwLoad(h, tooLong.c_str(), window), 0);
    EXPECT_EQ(Reason(), u"The file cannot be opened. File name too long.");
}

// A path too long for any message keeps its reason: the box shows it under
// the path's head and tail, and a host without a display reads it whole in
// drGetErrorStr.
TEST_F(FileSafetyTest, ALongPathsReasonIsNeverCutOff) {
    const std::u16string folder = dir.u16string() + u"/";
    const std::u16string path = folder + std::u16string(4000, u'n') + u".qdt";
    CatchMessage();
    EXPECT_EQ(drDrwSave(h, path.c_str(), 0, nullptr), 0);
    EXPECT_EQ(Reason(), u"File name too long.");
    EXPECT_EQ(message.size(), 1023u);
    EXPECT_EQ(message.substr(0, 22 + folder.size()), u"Can not save the file\n" + folder);
    os::script::RequireAnswers(false);
    EXPECT_EQ(drDrwSave(h, path.c_str(), 0, nullptr), 0);
    os::script::RequireAnswers(true);
    const std::u16string error = drGetErrorStr();
    EXPECT_EQ(error.size(), 254u);
    EXPECT_EQ(error.substr(0, 22 + folder.size()), u"Can not save the file\n" + folder);
    EXPECT_NE(error.find(u"n...n"), std::u16string::npos);
    EXPECT_EQ(error.substr(error.size() - 28), u"nnnn.qdt\nFile name too long.");
}

// Every refusal says why: a long path picked in the open dialog reaches the
// reader, which calls the name too long; a short name in a folder too long
// for it is the path's fault; the backup a save makes reads as the drawing
// it copies; a type no reader takes says so.
TEST_F(FileSafetyTest, LongPathsBackupsAndUnknownTypesSayWhyTheyAreRefused) {
    const fs::path longName = dir / (std::string(240, 'n') + ".qdt");
    std::ofstream(longName, std::ios::binary) << "x";
    // The engine's open dialog, as the start-up fills its entry.
    const DrDialogEntries before = DialogEntries();
    DrDialogEntries entries = before;
    entries.RunOpenDrawingDialog = dlg::RunOpenDrawingDialog;
    CommandsHooks().dialogEntries = entries;
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, longName.u16string()).click(os::IDOK);
    CatchMessage();
    EXPECT_EQ(drDrwLoad(h, u"<Dialog>", window), 0);
    EXPECT_EQ(Reason(), u"The file cannot be opened. File name too long.");
    CommandsHooks().dialogEntries = before;
    EXPECT_EQ(message.substr(0, message.find(u"\n", message.find(u"\n") + 1)),
              u"Can not load the file\n" + longName.u16string());

    const fs::path folder = dir / std::string(130, 'f') / std::string(130, 'g');
    fs::create_directories(folder);
    CatchMessage();
    EXPECT_EQ(drDrwSave(h, (folder / "plan.qdt").u16string().c_str(), 0, nullptr), 0);
    EXPECT_EQ(Reason(), u"The path is too long: its folder leaves the file's name no room.");
    // The same paths picked in the engine's save dialog reach the writer and its reasons.
    entries.RunSaveDrawingDialog = dlg::RunSaveDrawingDialog;
    CommandsHooks().dialogEntries = entries;
    const std::pair<fs::path, std::u16string> picked[] = {
        {dir / (std::string(240, 's') + ".qdt"), u"File name too long."},
        {folder / "plan.qdt", u"The path is too long: its folder leaves the file's name no room."}};
    for (const auto& [path, reason] : picked) {
        os::script::on(os::kSaveFileTemplate).type(os::kFileNameEdit, path.u16string()).click(os::IDOK);
        CatchMessage();
        EXPECT_EQ(drDrwSave(h, u"<Dialog>", 0, window), 0) << path;
        EXPECT_NE(Reason().find(reason), std::u16string::npos) << fs::path(Reason()).string();
        EXPECT_FALSE(fs::exists(path));
    }
    CommandsHooks().dialogEntries = before;

    const fs::path file = dir / "plan.qdt", backup = dir / "plan.bak", notes = dir / "plan.xyz";
    ASSERT_EQ(drDrwSave(h, file.u16string().c_str(), 0, nullptr), 1);
    AddLine();
    ASSERT_EQ(drDrwSave(h, u"<Origin>", 1, window), 1);
    EXPECT_EQ(LinesIn(backup), 1);
    EXPECT_EQ(LinesIn(file), 2);
    std::ofstream(notes, std::ios::binary) << "notes";
    CatchMessage();
    EXPECT_EQ(drDrwLoad(h, notes.u16string().c_str(), window), 0);
    EXPECT_EQ(Reason(), u"No reader takes files of this type.");
}

// A user's own "<file>.tmp" and a look-alike of the temporary files are no
// files of the program's: they survive every save; what a killed save left
// (a name the program made, held by no save) goes.
TEST_F(FileSafetyTest, AStaleTemporaryGoesAUsersTmpStaysAndAFailedBackupKeepsTheOldOne) {
    const fs::path file = dir / "plan.qdt", backup = dir / "plan.bak";
    const fs::path users = dir / "plan.qdt.tmp", lookAlike = dir / ".plan.qdt.saving-Abc123";
    std::ofstream(users, std::ios::binary) << "the user's notes";
    std::ofstream(lookAlike, std::ios::binary) << "the user's own";
    ASSERT_EQ(drDrwSave(h, file.u16string().c_str(), 0, nullptr), 1);
    const std::string first = ReadAll(file);
    AddLine();
    ASSERT_EQ(drDrwSave(h, u"<Origin>", 1, window), 1);
    ASSERT_EQ(ReadAll(backup), first);
    const fs::path stale = KilledSaveLeftover(file.string());
    ASSERT_TRUE(fs::exists(stale));
    AddLine();
    ASSERT_EQ(drDrwSave(h, u"<Origin>", 0, window), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(ReadAll(users), "the user's notes");
    EXPECT_EQ(ReadAll(lookAlike), "the user's own");
    EXPECT_EQ(LinesIn(file), 3);

    // The disk fills at each transfer of a save with its backup in turn:
    // the backup is the one before or a whole copy of the file, and the
    // file the old one or the new.
    const std::string oldBackup = ReadAll(backup), oldFile = ReadAll(file);
    AddLine();
    ArmIoFault(IoFaultKind::kTransfer, 0);
    ASSERT_EQ(drDrwSave(h, u"<Origin>", 1, window), 1);
    const uint64_t transfers = IoFaultEventsSeen();
    DisarmIoFault();
    // A failed save's message box goes unanswered (declined).
    os::script::RequireAnswers(false);
    for (uint64_t n = 1; n <= transfers; ++n) {
        SCOPED_TRACE(n);
        std::ofstream(backup, std::ios::binary) << oldBackup;
        std::ofstream(file, std::ios::binary) << oldFile;
        ArmIoFault(IoFaultKind::kTransfer, n);
        const int32_t saved = drDrwSave(h, u"<Origin>", 1, window);
        DisarmIoFault();
        const std::string nowBackup = ReadAll(backup);
        EXPECT_TRUE(nowBackup == oldBackup || nowBackup == oldFile);
        EXPECT_EQ(LinesIn(file), saved ? 4 : 3);
        EXPECT_TRUE(TemporaryFilesBeside(file.string()).empty());
        EXPECT_TRUE(TemporaryFilesBeside(backup.string()).empty());
    }
    EXPECT_EQ(ReadAll(users), "the user's notes");
    os::script::RequireAnswers(true);
}

// Permissions stop the user nobody, not root: these cases run as nobody.
TEST_F(FileSafetyTest, AFolderThatLetsNoFileBeMadeRefusesTheSaveAndSaysWhy) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to another user";
    const fs::path folder = dir / "shared", file = folder / "plan.qdt";
    fs::create_directory(folder);
    ASSERT_EQ(drDrwSave(h, file.u16string().c_str(), 0, nullptr), 1);
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);  // the file is nobody's, the folder root's
    const std::string before = ReadAll(file);
    AddLine();
    EXPECT_EQ(AsNobody([&] {
                  os::script::on(os::kMessageBoxTemplate).click(os::IDOK);
                  const bool refused = drDrwSave(h, file.u16string().c_str(), 0, nullptr) == 0;
                  return refused && LastFileError() == kFileErrorFolderNotWritable ? 0 : 1;
              }),
              0);
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(FileErrorText(kFileErrorFolderNotWritable),
              "The folder is not writable: the file is replaced through a new file beside it.");
}

// A save over a file keeps its owner and group, not only its mode: root
// saving a user's 640 file leaves it the user's; a user who may not give
// the new file the old one's owner writes over it in place, so the owner
// stays too. A second hard link sees the new drawing.
TEST_F(FileSafetyTest, ASaveKeepsTheOwnerTheGroupAndTheHardLinksOfTheFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to another user";
    const fs::path file = dir / "plan.qdt", link = dir / "linked.qdt";
    ASSERT_EQ(drDrwSave(h, file.u16string().c_str(), 0, nullptr), 1);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const auto owned = [](const fs::path& p, uid_t uid, gid_t gid, mode_t mode) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 && st.st_uid == uid && st.st_gid == gid && (st.st_mode & 07777) == mode;
    };
    AddLine();
    ASSERT_EQ(drDrwSave(h, file.u16string().c_str(), 0, nullptr), 1);
    EXPECT_TRUE(owned(file, kNobody, kNobody, 0640));
    EXPECT_EQ(LinesIn(file), 2);

    // Root's file, group-writable for nobody, in a folder open to all.
    ASSERT_EQ(::chown(file.c_str(), 0, kNobody), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    AddLine();
    EXPECT_EQ(AsNobody([&] {
                  os::script::on(os::kMessageBoxTemplate).click(os::IDOK);
                  return drDrwSave(h, file.u16string().c_str(), 0, nullptr) == 1 ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(owned(file, 0, kNobody, 0664));
    EXPECT_EQ(LinesIn(file), 3);

    fs::create_hard_link(file, link);
    AddLine();
    ASSERT_EQ(drDrwSave(h, link.u16string().c_str(), 0, nullptr), 1);
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(LinesIn(file), 4);
    EXPECT_EQ(ReadAll(file), ReadAll(link));
    EXPECT_TRUE(TemporaryFilesBeside(file.string()).empty());
}

// Nothing a save writes beside a drawing lets anyone read what the
// drawing's mode keeps from them: the temporary file, the backup (its mode
// in step with the drawing's at every save) and the safe copy of a drawing
// with a second link have the drawing's owner, group and mode from their
// first byte on, and the user nobody opens none of them.
TEST_F(FileSafetyTest, FilesBesideADrawingAreNoMoreOpenThanTheDrawing) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to another user";
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    const fs::path file = dir / "plan.qdt", backup = dir / "plan.bak", link = dir / "linked.qdt";
    ASSERT_EQ(drDrwSave(h, file.u16string().c_str(), 0, nullptr), 1);
    const auto nobodyOpens = [](const fs::path& p) {
        return AsNobody([&] {
                   const int fd = ::open(p.c_str(), O_RDONLY);
                   return fd >= 0 ? 0 : 1;
               }) == 0;
    };
    const auto like = [&](const fs::path& p) {
        struct stat a {
        }, b{};
        return ::stat(p.c_str(), &a) == 0 && ::stat(file.c_str(), &b) == 0 && a.st_uid == b.st_uid &&
               a.st_gid == b.st_gid && (a.st_mode & 07777) == (b.st_mode & 07777);
    };
    // A group that is not nobody's keeps nobody out of 640 and 660 too.
    ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
    for (const bool linked : {false, true}) {
        if (linked) fs::create_hard_link(file, link);
        for (const mode_t mode : {0600, 0640, 0660}) {
            SCOPED_TRACE(testing::Message() << std::oct << mode << (linked ? " linked" : ""));
            ASSERT_EQ(::chmod(file.c_str(), mode), 0);
            AddLine();
            ASSERT_EQ(drDrwSave(h, u"<Origin>", 1, window), 1);
            EXPECT_TRUE(like(backup));
            EXPECT_FALSE(nobodyOpens(backup));
            EXPECT_FALSE(nobodyOpens(file));
            {
                FileReplacement save;
                const std::string temporary = save.Begin(file.string());
                EXPECT_TRUE(like(temporary));
                EXPECT_FALSE(nobodyOpens(temporary));
                if (!linked) continue;
                // The safe copy of the old bytes, kept as the write over the
                // old file and the way back fail.
                std::ofstream(temporary, std::ios::binary) << "new";
                ArmIoFaultsFrom(IoFaultKind::kTransfer, 2);
                EXPECT_FALSE(save.Commit(true));
                DisarmIoFault();
            }
            if (!linked) continue;
            int copies = 0;
            for (const auto& entry : fs::directory_iterator(dir)) {
                if (entry.path().filename().string().rfind("plan.kept-", 0) != 0) continue;
                ++copies;
                EXPECT_TRUE(like(entry.path()));
                EXPECT_FALSE(nobodyOpens(entry.path()));
                fs::remove(entry.path());
            }
            EXPECT_EQ(copies, 1);
        }
    }
    // A picture exported of the drawing is as private as the drawing; what
    // the drawing's mode lets nobody read, nobody reads in the backup and
    // the picture.
    const fs::path picture = dir / "plan.bmp";
    window->SetBlock(static_cast<DrDrawing*>(h)->GetModelSpace(), true);
    for (const mode_t mode : {0600, 0644}) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        AddLine();
        ASSERT_EQ(drDrwSave(h, u"<Origin>", 1, window), 1);
        ASSERT_TRUE(window->Pictures().RenderToFile({0, 0, 10, 10}, 0.5, picture.u16string().c_str()));
        for (const fs::path& made : {backup, picture}) {
            EXPECT_TRUE(like(made)) << made;
            EXPECT_EQ(nobodyOpens(made), mode == 0644) << made;
        }
    }
    window->SetBlock(nullptr, true);
}

// A name an older system wrote in Latin-1 (no UTF-8) is saved and loaded by
// its bytes: the engine's path text carries each such byte as U+DC80 + the
// byte's value above 0x80. The drawing opened by such a name is saved over
// that very file, with its backup, by Save and by Save As with the name the
// dialog offers.
TEST_F(FileSafetyTest, ANameThatIsNoUtf8IsSavedAndLoadedByItsBytes) {
    const std::u16string name = dir.u16string() + u"/caf\xDCE9.qdt";
    const fs::path file = dir / "caf\xe9.qdt", backup = dir / "caf\xe9.bak";
    ASSERT_EQ(drDrwSave(h, name.c_str(), 0, nullptr), 1);
    EXPECT_TRUE(fs::is_regular_file(file));
    DrHandle other = drCreateDrawing();
    EXPECT_EQ(drDrwLoad(other, name.c_str(), nullptr), 1);
    EXPECT_EQ(Lines(other), 1);
    drDeleteDrawing(other);

    ASSERT_EQ(drDrwLoad(h, name.c_str(), window), 1);
    AddLine();
    EXPECT_EQ(drDrwSave(h, u"<Origin>", 1, window), 1);
    EXPECT_EQ(LinesIn(file), 2);
    EXPECT_EQ(LinesIn(backup), 1);
    EXPECT_FALSE(drPropGetBool(h, DR_PROP_DRW_MODIFIED));
    EXPECT_EQ(std::u16string(drPropGetStr(h, DR_PROP_DRW_FILE_NAME)), name);

    // The save dialog shows the name as a user reads it and answers the name itself.
    const DrDialogEntries before = DialogEntries();
    DrDialogEntries entries = before;
    entries.RunSaveDrawingDialog = dlg::RunSaveDrawingDialog;
    CommandsHooks().dialogEntries = entries;
    std::u16string shown;
    os::script::on(os::kSaveFileTemplate)
        .run([&](os::HWND dialog) { shown = os::GetDlgItemTextString(dialog, os::kFileNameEdit); })
        .click(os::IDOK);
    os::script::on(os::kMessageBoxTemplate).click(os::IDYES);  // replace the file
    AddLine();
    EXPECT_EQ(drDrwSave(h, u"<Dialog>", 1, window), 1);
    CommandsHooks().dialogEntries = before;
    EXPECT_EQ(shown, u"caf\uFFFD.qdt");
    EXPECT_EQ(LinesIn(file), 3);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // the drawing and its backup
}

// A save that stops on an error of its own (memory running out while the
// preview is made) says why, keeps the file and leaves the drawing modified.
TEST_F(FileSafetyTest, ASaveThatStopsOnAnErrorSaysWhyAndKeepsTheFile) {
    const fs::path file = dir / "plan.qdt";
    ASSERT_EQ(drDrwSave(h, file.u16string().c_str(), 0, nullptr), 1);
    const DrWindowPictureFn renderer = EnvironmentHooks().windowPicture;
    EnvironmentHooks().windowPicture = [](DrWindow&, int32_t, int32_t) -> std::vector<uint8_t> {
        throw std::bad_alloc();
    };
    AddLine();
    CatchMessage();
    EXPECT_EQ(drDrwSave(h, u"<Origin>", 0, window), 0);
    EnvironmentHooks().windowPicture = renderer;
    EXPECT_EQ(drGetErrorCode(), 6);
    EXPECT_EQ(message, u"Can not save the file\n" + file.u16string() + u"\nCannot allocate memory.");
    EXPECT_EQ(LinesIn(file), 1);
    EXPECT_TRUE(drPropGetBool(h, DR_PROP_DRW_MODIFIED));
}

// A settings file that could not be read as text is kept as "<name>.bad"
// when the file is written at close; one read well is simply replaced.
TEST_F(FileSafetyTest, SettingsFilesThatWereNotReadAreKeptAside) {
    const fs::path damaged = dir / "Draft.fmp", good = dir / "Draft.cfg";
    const std::string noise("\x89\x01\xff\x00garbage\x7f\x02", 14);
    std::ofstream(damaged, std::ios::binary) << noise;
    std::ofstream(good, std::ios::binary) << "LASTDIR=/old\n";
    ASSERT_TRUE(ReplaceFileContents(damaged.u16string(), "new\n"));
    ASSERT_TRUE(ReplaceFileContents(good.u16string(), "LASTDIR=/new\n"));
    EXPECT_EQ(ReadAll(fs::path(damaged.string() + ".bad")), noise);
    EXPECT_EQ(ReadAll(damaged), "new\n");
    EXPECT_FALSE(fs::exists(good.string() + ".bad"));
    EXPECT_EQ(ReadAll(good), "LASTDIR=/new\n");

    // Mode 000: what its owner cannot read is kept too.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to another user";
    const fs::path folder = dir / "config", locked = folder / "Draft.plc";
    fs::create_directory(folder);
    std::ofstream(locked, std::ios::binary) << "Plugin_DXF.so 1 0\n";
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(::chown(locked.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    EXPECT_EQ(AsNobody([&] { return ReplaceFileContents(locked.u16string(), "defaults\n") ? 0 : 1; }), 0);
    EXPECT_EQ(ReadAll(fs::path(locked.string() + ".bad")), "Plugin_DXF.so 1 0\n");
    EXPECT_EQ(ReadAll(locked), "defaults\n");
}

}  // namespace
