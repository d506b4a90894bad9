#include "picking/spreadsheet_calc.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/spreadsheet.h"
#include "picking/spreadsheet_export.h"
#include "platform/piped_process.h"
#include "platform/process.h"
#include "platform/special_folders.h"
#include "testsupport/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tv::SpreadsheetBackend;
using tv::SpreadsheetError;

const char* const kPython = "/usr/bin/python3";
// The longest line the tests read from their helper scripts.
constexpr std::size_t kLineBound = std::size_t{1} << 20;
const char* const kSoffice = "/usr/bin/soffice";

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string SocketPath(const std::string& pipe) {
    return "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_" + pipe;
}

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A socket bound where Calc's pipe would be, listening with `backlog` or,
// with a negative one, not listening (as an ended instance leaves it).
int BindCalcSocket(const std::string& pipe, int backlog) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = AddressOf(SocketPath(pipe));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (backlog >= 0 && ::listen(fd, backlog) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Listens(const std::string& path) {
    const sockaddr_un address = AddressOf(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(CalcCharColor, ExchangesRedAndBlue) {
    struct Case {
        std::uint32_t program, calc;
    };
    const Case cases[] = {{0x0000FF, 0xFF0000},
                          {0xFF0000, 0x0000FF},
                          {0x00FF00, 0x00FF00},
                          {0x123456, 0x563412},
                          {0x000000, 0x000000}};
    for (const Case& c : cases) EXPECT_EQ(tv::ToCalcCharColor(c.program), c.calc) << std::hex << c.program;
}

// Nothing accepts connections, or only a socket file an ended instance left:
// no spreadsheet is listed and connecting says how to start Calc.
TEST(CalcUnreachable, ListsNothingAndRefusesToConnect) {
    const std::string pipe = "tv_calc_none_" + std::to_string(::getpid());
    ScopedEnv env("TERVANE_CALC_PIPE", pipe);
    for (const bool staleFile : {false, true}) {
        if (staleFile) {
            const int fd = BindCalcSocket(pipe, -1);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        EXPECT_TRUE(tv::OpenCalcSpreadsheets().empty());
        try {
            tv::ConnectToCalc("", true, "");
            ADD_FAILURE() << "connected without Calc";
        } catch (const SpreadsheetError& e) {
            EXPECT_NE(std::string(e.what()).find("soffice --accept=\"pipe,name=" + pipe + ";urp;\""),
                      std::string::npos)
                << e.what();
        }
    }
    std::filesystem::remove(SocketPath(pipe));

    // A hung instance that accepts nobody: its backlog fills, and asking must
    // not block the program.
    const int listener = BindCalcSocket(pipe, 0);
    ASSERT_GE(listener, 0);
    const sockaddr_un address = AddressOf(SocketPath(pipe));
    std::vector<int> waiting;
    for (int i = 0; i < 64; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        waiting.push_back(fd);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) break;
    }
    EXPECT_TRUE(tv::OpenCalcSpreadsheets().empty());
    EXPECT_THROW(tv::ConnectToCalc("", true, ""), SpreadsheetError);
    for (const int fd : waiting) ::close(fd);
    ::close(listener);
    std::filesystem::remove(SocketPath(pipe));
}

// A listening socket where Calc's would be, and stand-in bridges that break
// in each way the program must survive: every failure is a SpreadsheetError
// with a clear text, and no helper is left behind.
TEST(CalcBridgeFailures, BecomeClearErrors) {
    const std::string pipe = "tv_calc_fake_" + std::to_string(::getpid());
    ScopedEnv env("TERVANE_CALC_PIPE", pipe);
    const int listener = BindCalcSocket(pipe, 8);
    ASSERT_GE(listener, 0);
    ::fcntl(listener, F_SETFL, O_NONBLOCK);

    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"import sys\nsys.exit(0)\n", "The connection to LibreOffice Calc was lost."},
        {"print('{\"ok\": false, \"error\": \"The LibreOffice Python bridge (python3-uno) is not "
         "installed.\"}')\n",
         "The LibreOffice Python bridge (python3-uno) is not installed."},
        {"print('not json', flush=True)\nimport time\ntime.sleep(30)\n",
         "LibreOffice Calc gave an answer that cannot be read."},
        {"import sys\nprint('{\"ok\": true}', flush=True)\nsys.stdin.readline()\n",
         "The connection to LibreOffice Calc was lost."},
        {"import sys\nprint('{\"ok\": true}', flush=True)\nsys.stdin.readline()\n"
         "print('{\"ok\": false, \"error\": \"No spreadsheet is open in LibreOffice Calc.\"}', flush=True)\n",
         "No spreadsheet is open in LibreOffice Calc."},
        // Answers past the bounds (64 levels, 1 MiB) are not parsed: a
        // million levels once crashed the program, 60 MB took gigabytes. A
        // longer line is refused as soon as it passes the bound, without
        // its end being waited for.
        {"import time\nprint('{\"ok\": true, \"result\": ' + '[' * 64 + ']' * 64 + '}', flush=True)\n"
         "time.sleep(30)\n",
         "LibreOffice Calc gave an answer that cannot be read."},
        {"import time\nprint('{\"ok\": true, \"result\": ' + '[' * 1000000 + ']' * 1000000 + '}', "
         "flush=True)\n"
         "time.sleep(30)\n",
         "LibreOffice Calc gave an answer that cannot be read."},
        {"import time\nprint('{\"ok\": true, \"result\": \"' + 'x' * (1 << 20) + '\"}', flush=True)\n"
         "time.sleep(30)\n",
         "LibreOffice Calc gave an answer that cannot be read."},
        {"import sys, time\nsys.stdout.write('{\"ok\": true, \"result\": \"' + 'x' * (4 << 20))\n"
         "sys.stdout.flush()\ntime.sleep(30)\n",
         "LibreOffice Calc gave an answer that cannot be read."},
    };
    tv::test::TempDir folder;
    for (const Case& c : cases) {
        // Takes the probes of the earlier round off the backlog.
        for (int fd; (fd = ::accept(listener, nullptr, nullptr)) >= 0;) ::close(fd);
        tv::test::WriteFileBytes(folder / "bridge.py", c.script);
        ScopedEnv bridge("TERVANE_CALC_BRIDGE", (folder / "bridge.py").string());
        try {
            tv::ConnectToCalc("", true, "");
            ADD_FAILURE() << "connected through " << c.script;
        } catch (const SpreadsheetError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.script;
        }
        EXPECT_TRUE(tv::OpenCalcSpreadsheets().empty()) << c.script;
    }
    // Within the bounds an answer is read: 63 levels under the answer itself.
    for (int fd; (fd = ::accept(listener, nullptr, nullptr)) >= 0;) ::close(fd);
    tv::test::WriteFileBytes(folder / "bridge.py",
                             "import sys\nprint('{\"ok\": true, \"result\": ' + '[' * 63 + ']' * 63 + '}', "
                             "flush=True)\nfor line in sys.stdin:\n"
                             "    print('{\"ok\": true, \"result\": \"deep.ods\"}', flush=True)\n");
    ScopedEnv bridge("TERVANE_CALC_BRIDGE", (folder / "bridge.py").string());
    EXPECT_EQ(tv::ConnectToCalc("", true, "")->DocumentName(), "deep.ods");
    ::close(listener);
    fs::remove(SocketPath(pipe));
}

// The first answer the bridge itself gives when it is started on the pipe.
nlohmann::json BridgeGreeting(const std::string& pipe) {
    const fs::path script = tv::ExecutableFolder() / ".." / "share" / "tervane-vision" / "calc_bridge.py";
    tv::PipedProcess bridge = tv::PipedProcess::Start(kPython, {script.string(), pipe});
    std::string line;
    if (!bridge || bridge.ReadLine(line, 30s, kLineBound) != tv::PipedProcess::ReadStatus::Line)
        return "no greeting";
    return nlohmann::json::parse(line, nullptr, false);
}

// A process of another user (nobody) listening on `path`, until the object
// goes; only root can start one.
class ForeignListener {
public:
    explicit ForeignListener(const std::string& path) {
        int ready[2], hold[2];
        if (::geteuid() != 0 || ::pipe(ready) != 0) return;
        if (::pipe(hold) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const sockaddr_un address = AddressOf(path);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            char ok = 0;
            if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
                ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(fd, 8) == 0)
                ok = 1;
            (void)!::write(ready[1], &ok, 1);
            char none;
            (void)!::read(hold[0], &none, 1);  // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        hold_ = hold[1];
        char ok = 0;
        started_ = child_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
    }
    ~ForeignListener() {
        if (hold_ >= 0) ::close(hold_);
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
    }
    bool started() const { return started_; }

private:
    pid_t child_ = -1;
    int hold_ = -1;
    bool started_ = false;
};

// Another local user may put a socket, or a relay to Calc, where our pipe
// would be: the program and its bridge only talk to a pipe whose file is our
// own (not a link) and whose listening process runs as us.
TEST(CalcPipeOfAnotherUser, IsRefusedByTheProgramAndItsBridge) {
    const std::string pipe = "tv_calc_foreign_" + std::to_string(::getpid());
    ScopedEnv env("TERVANE_CALC_PIPE", pipe);
    const char* const refusal = "LibreOffice Calc is not reachable: the pipe belongs to another user.";
    const nlohmann::json refusedByBridge = {{"ok", false}, {"error", refusal}};
    const bool haveUno = std::system("/usr/bin/python3 -c 'import uno' 2>/dev/null") == 0;
    auto expectRefused = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(tv::OpenCalcSpreadsheets().empty());
        try {
            tv::ConnectToCalc("", true, "");
            ADD_FAILURE() << "connected";
        } catch (const SpreadsheetError& e) {
            EXPECT_STREQ(e.what(), refusal);
        }
        if (haveUno) {
            EXPECT_EQ(BridgeGreeting(pipe), refusedByBridge);
        }
    };

    // A link to a socket that listens (ours, elsewhere).
    tv::test::TempDir folder;
    const std::string target = (folder / "relay").string();
    const sockaddr_un address = AddressOf(target);
    const int relay = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(relay, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(relay, 8), 0);
    fs::create_symlink(target, SocketPath(pipe));
    expectRefused("a link");
    fs::remove(SocketPath(pipe));
    ::close(relay);

    if (::geteuid() != 0) GTEST_SKIP() << "another user's listener needs root";
    {
        // The socket file and its listener another user's.
        ForeignListener listener(SocketPath(pipe));
        ASSERT_TRUE(listener.started());
        expectRefused("another user's socket");
        // The file made ours afterwards: the listener is still another user's.
        ASSERT_EQ(::chown(SocketPath(pipe).c_str(), ::getuid(), ::getgid()), 0);
        expectRefused("another user's listener");
    }
    fs::remove(SocketPath(pipe));
}

// One headless Calc for the whole suite, with its own profile and pipe, and
// the fixture workbooks "measures.ods" and "other.ods" open in it.
class CalcBackend : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!tv::IsRunnableProgram(kSoffice)) {
            skip_ = "LibreOffice (soffice) is not installed";
            return;
        }
        if (!tv::IsRunnableProgram(kPython) ||
            std::system("/usr/bin/python3 -c 'import uno' 2>/dev/null") != 0) {
            skip_ = "the LibreOffice Python bridge (python3-uno) is not installed";
            return;
        }
        folder_ = new tv::test::TempDir();
        pipe_ = "tv_calc_test_" + std::to_string(::getpid());
        ::setenv("TERVANE_CALC_PIPE", pipe_.c_str(), 1);
        const std::string profile = "-env:UserInstallation=file://" + (folder_->path() / "profile").string();
        const std::string accept = "--accept=pipe,name=" + pipe_ + ";urp;";
        std::vector<std::string> args = {kSoffice,   "--headless", "--invisible", "--norestore",
                                         "--nologo", accept,       profile};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // In a process group of its own, so that the launcher and the office
        // process it starts both go at the end.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int rc = ::posix_spawn(&soffice_, kSoffice, &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (rc != 0) {
            failure_ = "soffice could not be started";
            soffice_ = -1;
            return;
        }
        const auto end = std::chrono::steady_clock::now() + 120s;
        while (!Listens(SocketPath(pipe_)) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(100ms);
        if (!Listens(SocketPath(pipe_))) {
            failure_ = "soffice did not accept connections within two minutes";
            return;
        }
        std::string line;
        tv::PipedProcess fixtures =
            tv::PipedProcess::Start(kPython, {FixtureScript(), pipe_, folder_->path().string()});
        if (!fixtures || fixtures.ReadLine(line, 120s, kLineBound) != tv::PipedProcess::ReadStatus::Line ||
            line != "ready")
            failure_ = "the fixture workbooks could not be made in Calc";
    }

    static void TearDownTestSuite() {
        if (soffice_ > 0) {
            // Ended through UNO, Calc removes its pipes; killed, it leaves them.
            if (failure_.empty()) {
                tv::PipedProcess terminate =
                    tv::PipedProcess::Start(kPython, {FixtureScript(), pipe_, "--terminate"});
                std::string line;
                if (terminate) terminate.ReadLine(line, 30s, kLineBound);
            }
            auto end = std::chrono::steady_clock::now() + 15s;
            while (::waitpid(soffice_, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(50ms);
            ::kill(-soffice_, SIGTERM);
            end = std::chrono::steady_clock::now() + 10s;
            while (::waitpid(soffice_, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(50ms);
            ::kill(-soffice_, SIGKILL);  // the office process too, when the launcher went first
            ::waitpid(soffice_, nullptr, 0);
            soffice_ = -1;
        }
        if (!pipe_.empty()) {
            std::error_code ec;
            fs::remove(SocketPath(pipe_), ec);
            ::unsetenv("TERVANE_CALC_PIPE");
        }
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << "Calc back end not tested: " << skip_;
        ASSERT_TRUE(failure_.empty()) << failure_;
    }

    static std::string FixtureScript() {
        return (tv::test::TestDataDir() / "picking" / "calc_fixtures.py").string();
    }

    static fs::path Fixture(const std::string& name) { return folder_->path() / name; }

    // What Calc holds in a cell, read past the back end ("--probe"), or the
    // cell put on the clipboard ("--copy").
    static nlohmann::json Probe(const std::string& book, const std::string& sheet, const std::string& cell,
                                const char* mode = "--probe") {
        tv::PipedProcess probe =
            tv::PipedProcess::Start(kPython, {FixtureScript(), pipe_, mode, book, sheet, cell});
        std::string line;
        if (!probe || probe.ReadLine(line, 30s, kLineBound) != tv::PipedProcess::ReadStatus::Line)
            return nullptr;
        return nlohmann::json::parse(line, nullptr, false);
    }

    static inline std::string skip_;
    static inline std::string failure_;
    static inline std::string pipe_;
    static inline tv::test::TempDir* folder_ = nullptr;
    static inline pid_t soffice_ = -1;
};

// ctest runs every test in a process of its own, each starting its own Calc:
// related checks share a test.
TEST_F(CalcBackend, ReadsWritesAndFormatsCellsOfTheOpenWorkbook) {
    {
        const std::vector<std::string> names = tv::OpenCalcSpreadsheets();
        EXPECT_TRUE(Contains(names, "measures.ods"));
        EXPECT_TRUE(Contains(names, "other.ods"));
        EXPECT_FALSE(Contains(names, "extra.ods"));
    }
    {
        auto book = tv::ConnectToCalc("", true, "measures.ods");
        EXPECT_EQ(book->DocumentName(), "measures.ods");
        EXPECT_EQ(book->ActiveSheet(), 0);
        book->SelectSheet(1);
        EXPECT_EQ(book->ActiveSheet(), 1);
        EXPECT_EQ(book->ReadCell("A1"), "Camber 25");
        EXPECT_EQ(book->ReadCell("$C$1"), "TWS");
        EXPECT_EQ(book->ReadCell("=DATA!$B$1"), "Twist 25");  // prefix as a stepped name gives it
        EXPECT_EQ(book->ReadCell("Notes!A1"), "notes");
        EXPECT_EQ(book->ReadCell("D9"), "");
        EXPECT_EQ(book->NamedFieldReference("TWS"), "B3");
        EXPECT_EQ(book->NamedFieldReference("NoSuchField"), "");

        book->WriteCell("A3", "8.75");
        book->WriteCell("B3", "-1.5e-3");
        book->WriteCell("C3", "3D-Camber 25");
        book->WriteCell("D3", "Génois \xC3\xA9t\xC3\xA9 \"1\"");
        EXPECT_EQ(book->ReadCell("A3"), "8.75");
        EXPECT_EQ(book->ReadCell("C3"), "3D-Camber 25");
        EXPECT_EQ(book->ReadCell("D3"), "Génois été \"1\"");
        EXPECT_THROW(book->ReadCell("Nowhere\xFF!A1"), SpreadsheetError);  // not UTF-8
        book->SetFontColor("A3", 0x0000FF);                                // red as the program keeps it
        for (const char* bad : {"A1:B2", "Nowhere!A1", "not a cell"})
            EXPECT_THROW(book->ReadCell(bad), SpreadsheetError) << bad;
        EXPECT_THROW(book->WriteCell("Nowhere!A1", "x"), SpreadsheetError);
    }
    // Numbers are numbers in Calc, text stays text; the colour is Calc's red.
    const nlohmann::json a3 = Probe("measures.ods", "Data", "A3");
    ASSERT_TRUE(a3.is_object());
    EXPECT_EQ(a3["type"], "VALUE");
    EXPECT_EQ(a3["color"], 0xFF0000);
    EXPECT_EQ(Probe("measures.ods", "Data", "B3")["type"], "VALUE");
    EXPECT_EQ(Probe("measures.ods", "Data", "C3")["type"], "TEXT");
    // The workbook stays open, unsaved, and the other one is untouched.
    EXPECT_EQ(a3["modified"], true);
    const std::vector<std::string> names = tv::OpenCalcSpreadsheets();
    EXPECT_TRUE(Contains(names, "measures.ods"));
    EXPECT_TRUE(Contains(names, "other.ods"));
    EXPECT_EQ(Probe("other.ods", "Sheet1", "A1")["string"], "keep me");

    // Font style, page breaks, range sizes, selection, paste and macros.
    auto book = tv::ConnectToCalc("", true, "measures.ods");
    book->SelectSheet(2);
    book->SetFontStyle("B5", true, true, true, 0x00FF0000);  // blue as the program keeps it
    book->WriteCell("B5", "styled");
    book->InsertPageBreak("B7");
    EXPECT_GT(book->RangeHeightPoints("A1:A2"), 10.0);
    EXPECT_GT(book->RangeWidthPoints("A1:C1"), book->RangeWidthPoints("A1"));
    EXPECT_THROW(book->RangeHeightPoints("Nowhere!A1"), SpreadsheetError);

    const nlohmann::json b5 = Probe("measures.ods", "Notes", "B5");
    ASSERT_TRUE(b5.is_object());
    EXPECT_EQ(b5["weight"], 150.0);
    EXPECT_EQ(b5["underline"], 1);
    EXPECT_EQ(b5["posture"], "ITALIC");
    EXPECT_EQ(b5["color"], 0x0000FF);
    EXPECT_EQ(Probe("measures.ods", "Notes", "A7")["pageBreak"], true);
    EXPECT_EQ(Probe("measures.ods", "Notes", "A6")["pageBreak"], false);

    book->RunMacro("MarkNotes");
    EXPECT_EQ(book->ReadCell("C3"), "macro ran");
    EXPECT_THROW(book->RunMacro("NoSuchMacro"), SpreadsheetError);

    book->SelectCell("A1");
    ASSERT_EQ(Probe("measures.ods", "Notes", "A1", "--copy"), true);
    book->PasteClipboard("Notes!D1");
    EXPECT_EQ(book->ReadCell("D1"), "notes");
}

TEST_F(CalcBackend, CopiesRenamesDeletesAndImportsSheets) {
    auto book = tv::ConnectToCalc("", false, "");  // a new workbook beside the open ones
    const std::string title = book->DocumentName();
    EXPECT_NE(title, "measures.ods");
    ASSERT_EQ(book->SheetCount(), 1);
    book->SelectSheet(1);
    book->RenameActiveSheet("Data");
    EXPECT_EQ(book->SheetName(1), "Data");
    book->WriteCell("A1", "first");

    book->CopyActiveSheet("Data", "Data_1");
    book->CopyActiveSheet("No such sheet", "Tail");  // at the end
    ASSERT_EQ(book->SheetCount(), 3);
    EXPECT_EQ(book->SheetName(2), "Data_1");
    EXPECT_EQ(book->SheetName(3), "Tail");
    EXPECT_EQ(book->ReadCell("Tail!A1"), "first");
    EXPECT_EQ(book->ActiveSheet(), 1);
    // A taken name is refused and leaves no stray copy behind.
    EXPECT_THROW(book->CopyActiveSheet("Data", "tail"), SpreadsheetError);
    EXPECT_THROW(book->RenameActiveSheet("Tail"), SpreadsheetError);
    EXPECT_EQ(book->SheetCount(), 3);

    book->SelectSheet(3);
    EXPECT_EQ(book->ActiveSheet(), 3);
    book->DeleteSheet(2);
    EXPECT_EQ(book->ActiveSheet(), 0);
    ASSERT_EQ(book->SheetCount(), 2);
    EXPECT_EQ(book->SheetName(2), "Tail");
    EXPECT_THROW(book->SheetName(3), SpreadsheetError);
    EXPECT_THROW(book->SelectSheet(0), SpreadsheetError);
    EXPECT_THROW(book->RenameActiveSheet("None current"), SpreadsheetError);

    book->ImportFirstSheet(Fixture("import.ods").string(), "Trim_1");
    ASSERT_EQ(book->SheetCount(), 3);
    EXPECT_EQ(book->SheetName(3), "Trim_1");
    EXPECT_EQ(book->ActiveSheet(), 3);
    EXPECT_EQ(book->ReadCell("A1"), "imported");
    EXPECT_EQ(book->ReadCell("B2"), "42");
    EXPECT_THROW(book->ImportFirstSheet(Fixture("import.ods").string(), "Data"), SpreadsheetError);
    EXPECT_THROW(book->ImportFirstSheet(Fixture("missing.ods").string(), "Gone"), SpreadsheetError);

    // The file read for the import is not left open, hidden; nothing else closed.
    const std::vector<std::string> names = tv::OpenCalcSpreadsheets();
    EXPECT_FALSE(Contains(names, "import.ods"));
    EXPECT_TRUE(Contains(names, title));
    EXPECT_TRUE(Contains(names, "measures.ods"));
    EXPECT_TRUE(Contains(names, "other.ods"));
}

TEST_F(CalcBackend, OpensAFileBesideTheOpenWorkbooksAndClosesOnlyWhatIsSaved) {
    const std::string extra = Fixture("extra.ods").string();
    {
        auto book = tv::ConnectToCalc(extra, false, "");
        EXPECT_EQ(book->DocumentName(), "extra.ods");
        // The same file asked again is the same workbook, not a second copy.
        auto again = tv::ConnectToCalc(extra, false, "");
        again->SelectSheet(1);
        again->WriteCell("A2", "seen twice");
        book->SelectSheet(1);
        EXPECT_EQ(book->ReadCell("A2"), "seen twice");
        const std::vector<std::string> names = tv::OpenCalcSpreadsheets();
        EXPECT_EQ(std::count(names.begin(), names.end(), "extra.ods"), 1);
        EXPECT_TRUE(Contains(names, "measures.ods"));
        EXPECT_TRUE(Contains(names, "other.ods"));
        // Unsaved changes: Close leaves the workbook open.
        book->Close();
        book->Save();
        book->QuitIfNoDocumentOpen();
        EXPECT_TRUE(Contains(tv::OpenCalcSpreadsheets(), "extra.ods"));
    }
    // A workbook asked for by name that is not open, with no file to open.
    try {
        tv::ConnectToCalc("", true, "missing.ods");
        ADD_FAILURE() << "connected to a workbook that is not open";
    } catch (const SpreadsheetError& e) {
        EXPECT_STREQ(e.what(), "The workbook \"missing.ods\" is not open in LibreOffice Calc.");
    }
    // A new workbook without changes closes; the user's other workbooks stay.
    auto fresh = tv::ConnectToCalc("", false, "");
    const std::string title = fresh->DocumentName();
    EXPECT_TRUE(Contains(tv::OpenCalcSpreadsheets(), title));
    fresh->Close();
    const std::vector<std::string> names = tv::OpenCalcSpreadsheets();
    EXPECT_FALSE(Contains(names, title));
    EXPECT_TRUE(Contains(names, "measures.ods"));
    EXPECT_TRUE(Contains(names, "other.ods"));

    // Without the bridge script: nothing listed, a clear error.
    ScopedEnv env("TERVANE_CALC_BRIDGE", (Fixture("no_bridge.py")).string());
    EXPECT_TRUE(tv::OpenCalcSpreadsheets().empty());
    try {
        tv::ConnectToCalc("", true, "");
        ADD_FAILURE() << "connected without the bridge";
    } catch (const SpreadsheetError& e) {
        EXPECT_NE(std::string(e.what()).find("no_bridge.py\" is missing"), std::string::npos) << e.what();
    }
}

// The study's line goes into the workbook open in Calc the way it goes into a
// workbook file: under the matching headers of the first sheet, below what is
// already there, one line per export; the workbook stays open and unsaved and
// the user's other workbook is left alone.
TEST_F(CalcBackend, TheStudysLineGoesIntoTheOpenWorkbook) {
    t_outilMesureList profiles;
    t_outilMesure& profile = profiles.ajouter(std::make_unique<t_outilMesure>());
    profile.f_typeOutil = t_outilMesure::type_profil;
    profile.AjouterValeur("Camber", "%", 33.3f, true, "", 0, false);
    profile.AjouterValeur("Height", "%", 25.0f, true, "", 0, false);
    profile.AjouterValeur("Angle", "\xC2\xB0", 12.5f, true, "", 0, false);
    t_outilMesureList tools;
    tools.ajouter(std::make_unique<t_outilMesure>())
        .AjouterValeur("Length", "m", 14.0f, true, "TWS", 0, false);
    tv::SpreadsheetExportInputs inputs;
    inputs.profiles = &profiles;
    inputs.tools = &tools;

    std::int32_t firstRow = 0;
    for (int round = 0; round < 2; ++round) {
        t_Tableur spreadsheet(tv::ConnectToCalc("", true, "measures.ods"), t_Tableur::type_libre_office);
        const tv::SpreadsheetExportResult result = tv::ExportToSpreadsheet(spreadsheet, inputs);
        EXPECT_EQ(result.written, 3);
        EXPECT_TRUE(result.failed.empty());
        if (round == 0) {
            firstRow = result.row;
            EXPECT_GE(firstRow, 3);  // row 2 holds a value in column A
        } else {
            EXPECT_EQ(result.row, firstRow + 1);
        }
    }
    auto book = tv::ConnectToCalc("", true, "measures.ods");
    book->SelectSheet(1);
    EXPECT_EQ(book->ReadCell("A1"), "Camber 25");
    EXPECT_EQ(book->ReadCell("A2"), "8.5");
    for (const std::int32_t row : {firstRow, firstRow + 1}) {
        const std::string r = std::to_string(row);
        EXPECT_EQ(book->ReadCell("A" + r), "33.2999992370605") << r;
        EXPECT_EQ(book->ReadCell("B" + r), "12.5") << r;
        EXPECT_EQ(book->ReadCell("C" + r), "14") << r;
    }
    EXPECT_EQ(Probe("measures.ods", "Data", "A" + std::to_string(firstRow))["modified"], true);
    EXPECT_TRUE(Contains(tv::OpenCalcSpreadsheets(), "other.ods"));
    EXPECT_EQ(Probe("other.ods", "Sheet1", "A1")["string"], "keep me");
}

}  // namespace
