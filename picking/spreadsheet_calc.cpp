#include "picking/spreadsheet_calc.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/piped_process.h"
#include "platform/process.h"
#include "platform/special_folders.h"

namespace tv {

namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kDefaultPipe = "tervane_vision";

// Time limits of the helper's answers: starting Python and connecting; the
// list of open workbooks (asked on every export, so kept short); a workbook
// being opened, a file imported or a macro run; every other request.
constexpr std::chrono::milliseconds kConnectLimit = 20s;
constexpr std::chrono::milliseconds kListLimit = 5s;
constexpr std::chrono::milliseconds kLoadLimit = 60s;
constexpr std::chrono::milliseconds kRequestLimit = 20s;

// Bounds of one answer of the helper: far above any real answer (a list of
// workbook names, a cell's text), and far below what a hostile answer could
// otherwise cost in memory or in the recursion of copying a deeply nested
// value. The length is checked while the line is read, the depth while it
// is parsed.
constexpr std::size_t kMaxAnswerBytes = std::size_t{1} << 20;
constexpr int kMaxAnswerDepth = 64;

struct AnswerTooDeep {};

// The answer line parsed; a discarded value when it is too deep or not JSON.
Json ParseAnswer(const std::string& line) {
    // The parser reports the depth of every array and object it opens, so
    // a deep answer stops at its 65th level without being built.
    const Json::parser_callback_t depthBound = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxAnswerDepth)
            throw AnswerTooDeep{};
        return true;
    };
    try {
        return Json::parse(line, depthBound, false);
    } catch (const AnswerTooDeep&) {
        return Json(Json::value_t::discarded);
    }
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

std::string PipeName() {
    return EnvOr("TERVANE_CALC_PIPE", kDefaultPipe);
}

// Calc's pipe as LibreOffice names it: the local socket
// /tmp/OSL_PIPE_<uid>_<name>, in /var/tmp when /tmp cannot be written.
std::string PipePath(const std::string& pipe) {
    const char* folder = ::access("/tmp", W_OK) == 0 ? "/tmp/" : "/var/tmp/";
    return folder + ("OSL_PIPE_" + std::to_string(::getuid()) + "_" + pipe);
}

enum class PipeState { NotListening, Ours, OtherUsers };

// Whether something accepts connections on Calc's pipe, and whose it is.
// The socket must be our user's own file, not reached through a link, and
// the process listening on it must run as our user: another local user could
// otherwise plant a relay under the name and receive what an export writes.
// A file left by an instance that has gone refuses the connection.
PipeState ProbePipe(const std::string& pipe) {
    const std::string path = PipePath(pipe);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return PipeState::NotListening;
    if (S_ISLNK(info.st_mode) || info.st_uid != ::getuid()) return PipeState::OtherUsers;
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return PipeState::NotListening;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Not blocking: a hung instance whose backlog is full would otherwise
    // stop the program here; it counts as not reachable.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return PipeState::NotListening;
    PipeState state = PipeState::NotListening;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        ucred peer{};
        socklen_t size = sizeof peer;
        const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
        state = known && peer.uid == ::getuid() ? PipeState::Ours : PipeState::OtherUsers;
    }
    ::close(fd);
    return state;
}

std::string BridgeScript() {
    const std::string chosen = EnvOr("TERVANE_CALC_BRIDGE", "");
    if (!chosen.empty()) return chosen;
    return (ExecutableFolder() / ".." / "share" / "tervane-vision" / "calc_bridge.py")
        .lexically_normal()
        .string();
}

std::string PythonProgram() {
    // Debian's interpreter holds python3-uno; another python3 on PATH may not.
    return IsRunnableProgram("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

SpreadsheetError NotReachable() {
    return SpreadsheetError(
        "LibreOffice Calc cannot be reached: start it with soffice --accept=\"pipe,name=" + PipeName() +
        ";urp;\".");
}

SpreadsheetError Unreadable() {
    return SpreadsheetError("LibreOffice Calc gave an answer that cannot be read.");
}

SpreadsheetError PipeOfAnotherUser() {
    return SpreadsheetError("LibreOffice Calc is not reachable: the pipe belongs to another user.");
}

// The helper process and its request-answer exchange.
class CalcBridge {
public:
    // Starts the helper and waits for its greeting; raises with the helper's
    // own message when it cannot connect.
    explicit CalcBridge(std::chrono::milliseconds connectLimit = kConnectLimit) {
        const std::string script = BridgeScript();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(script, ec))
            throw SpreadsheetError("The LibreOffice Calc bridge \"" + script + "\" is missing.");
        process_ = PipedProcess::Start(PythonProgram(), {script, PipeName()});
        if (!process_)
            throw SpreadsheetError("Python 3, needed to drive LibreOffice Calc, cannot be started.");
        Answer(connectLimit);
    }

    Json Request(Json request, std::chrono::milliseconds limit = kRequestLimit) {
        if (!process_) throw SpreadsheetError("The connection to LibreOffice Calc was lost.");
        // Texts that are not UTF-8 (a file name in another encoding) go with
        // replacement characters rather than failing the request.
        if (!process_.WriteLine(request.dump(-1, ' ', false, Json::error_handler_t::replace))) {
            process_.Stop(0ms);
            throw SpreadsheetError("The connection to LibreOffice Calc was lost.");
        }
        return Answer(limit);
    }

private:
    Json Answer(std::chrono::milliseconds limit) {
        std::string line;
        switch (process_.ReadLine(line, limit, kMaxAnswerBytes)) {
            case PipedProcess::ReadStatus::TimedOut:
                // A Calc that hangs (a dialog waiting for the user) must not
                // hang the program: the helper goes, the back end with it.
                process_.Stop(0ms);
                throw SpreadsheetError("LibreOffice Calc did not answer in time.");
            case PipedProcess::ReadStatus::Ended:
                process_.Stop(0ms);
                throw SpreadsheetError("The connection to LibreOffice Calc was lost.");
            case PipedProcess::ReadStatus::TooLong:
                process_.Stop(0ms);
                throw Unreadable();
            case PipedProcess::ReadStatus::Line:
                break;
        }
        Json answer = ParseAnswer(line);
        if (!answer.is_object() || !answer.contains("ok")) {
            process_.Stop(0ms);
            throw Unreadable();
        }
        if (answer["ok"] != true) {
            const Json& error = answer["error"];
            throw SpreadsheetError(error.is_string() ? error.get<std::string>() : "LibreOffice Calc failed.");
        }
        return answer.contains("result") ? answer["result"] : Json();
    }

    PipedProcess process_;
};

std::string TextOf(const Json& value) {
    if (!value.is_string()) throw Unreadable();
    return value.get<std::string>();
}

int IntOf(const Json& value) {
    if (!value.is_number_integer()) throw Unreadable();
    return value.get<int>();
}

double RealOf(const Json& value) {
    if (!value.is_number()) throw Unreadable();
    return value.get<double>();
}

class CalcSpreadsheet final : public SpreadsheetBackend {
public:
    CalcSpreadsheet(const std::string& fileName, bool exportInOpenedFile, const std::string& workBookName) {
        bridge_.Request({{"op", "open"},
                         {"fileName", fileName},
                         {"exportInOpenedFile", exportInOpenedFile},
                         {"workBookName", workBookName}},
                        kLoadLimit);
    }

    std::string DocumentName() override { return TextOf(Do({{"op", "documentName"}})); }

    int SheetCount() override { return IntOf(Do({{"op", "sheetCount"}})); }
    std::string SheetName(int index) override { return TextOf(Do({{"op", "sheetName"}, {"index", index}})); }
    void SelectSheet(int index) override { Do({{"op", "selectSheet"}, {"index", index}}); }
    int ActiveSheet() override { return IntOf(Do({{"op", "activeSheet"}})); }
    void RenameActiveSheet(const std::string& newName) override {
        Do({{"op", "renameActiveSheet"}, {"name", newName}});
    }
    void CopyActiveSheet(const std::string& afterName, const std::string& destName) override {
        Do({{"op", "copyActiveSheet"}, {"afterName", afterName}, {"destName", destName}});
    }
    void DeleteSheet(int index) override { Do({{"op", "deleteSheet"}, {"index", index}}); }
    void ImportFirstSheet(const std::string& fileName, const std::string& newName) override {
        bridge_.Request({{"op", "importFirstSheet"}, {"fileName", fileName}, {"newName", newName}},
                        kLoadLimit);
    }

    std::string ReadCell(const std::string& reference) override {
        return TextOf(Do({{"op", "readCell"}, {"reference", reference}}));
    }
    void WriteCell(const std::string& reference, const std::string& text) override {
        Do({{"op", "writeCell"}, {"reference", reference}, {"text", text}});
    }
    void SetFontColor(const std::string& reference, std::uint32_t color) override {
        Do({{"op", "setFontColor"}, {"reference", reference}, {"color", ToCalcCharColor(color)}});
    }
    void SetFontStyle(const std::string& reference, bool bold, bool underline, bool italic,
                      std::uint32_t color) override {
        Do({{"op", "setFontStyle"},
            {"reference", reference},
            {"bold", bold},
            {"underline", underline},
            {"italic", italic},
            {"color", ToCalcCharColor(color)}});
    }
    std::string NamedFieldReference(const std::string& name) override {
        return TextOf(Do({{"op", "namedFieldReference"}, {"name", name}}));
    }
    void InsertPageBreak(const std::string& reference) override {
        Do({{"op", "insertPageBreak"}, {"reference", reference}});
    }
    double RangeHeightPoints(const std::string& reference) override {
        return RealOf(Do({{"op", "rangeHeight"}, {"reference", reference}}));
    }
    double RangeWidthPoints(const std::string& reference) override {
        return RealOf(Do({{"op", "rangeWidth"}, {"reference", reference}}));
    }
    void SelectCell(const std::string& reference) override {
        Do({{"op", "selectCell"}, {"reference", reference}});
    }
    void PasteClipboard(const std::string& reference) override {
        Do({{"op", "paste"}, {"reference", reference}});
    }
    void RunMacro(const std::string& name) override { Do({{"op", "runMacro"}, {"name", name}}, kLoadLimit); }

    // Calc keeps the workbook: the user saves it.
    void Save() override {}
    // Closes this workbook only, and only when it holds no unsaved change.
    void Close() override { Do({{"op", "close"}}); }
    // The user's Calc is never quit by the program.
    void QuitIfNoDocumentOpen() override {}

private:
    Json Do(Json request, std::chrono::milliseconds limit = kRequestLimit) {
        return bridge_.Request(std::move(request), limit);
    }

    CalcBridge bridge_;
};

}  // namespace

std::uint32_t ToCalcCharColor(std::uint32_t color) {
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

std::vector<std::string> OpenCalcSpreadsheets() {
    // Asked on every export: when nothing listens, answer at once without
    // starting the helper.
    if (ProbePipe(PipeName()) != PipeState::Ours) return {};
    try {
        CalcBridge bridge(kListLimit);
        const Json names = bridge.Request({{"op", "list"}}, kListLimit);
        std::vector<std::string> result;
        if (names.is_array())
            for (const Json& name : names)
                if (name.is_string()) result.push_back(name.get<std::string>());
        return result;
    } catch (const SpreadsheetError&) {
        return {};
    }
}

std::unique_ptr<SpreadsheetBackend> ConnectToCalc(const std::string& fileName, bool exportInOpenedFile,
                                                  const std::string& workBookName) {
    switch (ProbePipe(PipeName())) {
        case PipeState::NotListening:
            throw NotReachable();
        case PipeState::OtherUsers:
            throw PipeOfAnotherUser();
        case PipeState::Ours:
            break;
    }
    return std::make_unique<CalcSpreadsheet>(fileName, exportInOpenedFile, workBookName);
}

}  // namespace tv
