#pragma once
// Helpers of the window tests: an offscreen application, the scripted
// prompter (scripted_prompter.h), desktop services that record what would be opened
// or started, and a program started on a temporary settings tree.

#include <QImage>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/tervane_software.h"
#include "picking/prompter.h"
#include "picking/qt/desktop_services.h"
#include "picking/qt/window_services.h"
#include "picking/tests/scripted_prompter.h"
#include "platform/registry_hive.h"
#include "testsupport/temp_dir.h"

class TFormTWPicking;
class t_TWVProject;

namespace tv::test {

void EnsureQtApplication();

class RecordingDesktop : public DesktopServices {
public:
    bool OpenUrl(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    bool StartProgram(const std::filesystem::path& program) override {
        started.push_back(program);
        return startSucceeds;
    }
    bool IsConnected() override { return connected; }

    std::vector<std::string> opened;
    std::vector<std::filesystem::path> started;
    bool startSucceeds = true;
    bool connected = true;
};

// A settings object and registry tree in a temporary folder: the documents
// folder is <temp>/documents and the executable's folder <temp>/program/.
struct WindowEnvironment {
    TempDir temp;
    std::shared_ptr<RegistryHive> hive;
    std::unique_ptr<t_TervaneSoftware> software;
    ScriptedPrompter prompter;
    RecordingDesktop desktop;

    WindowEnvironment();
    // A fresh settings object on the same files (a second run).
    void Restart();
    WindowServices Services();
    // The site address the version check and online page use (a loopback
    // address that nobody answers unless a test serves it).
    void SetSiteAddress(const std::string& address);
    std::filesystem::path Documents() const { return temp.path() / "documents"; }
};

// Compares a picture with testdata/picking/<name>.png: equal sizes and
// every channel within `tolerance`, except at most `maxOffPixels` pixels.
// A missing golden, or TV_UPDATE_GOLDEN=1, writes the actual picture there
// (and fails when it was missing).
testing::AssertionResult MatchesGoldenPicture(const QImage& actual, const std::string& name, int tolerance,
                                              int maxOffPixels);

// Largest difference of the red, green and blue channels of two colours
// (a Color32 is laid out as a QRgb); alpha is not compared.
int ChannelDistance(QRgb a, QRgb b);

// The main window's picture view painted as the user sees it.
QImage PaintPictureView(TFormTWPicking& p_window);

// Whether the main window's picture view paints the document's picture as it
// is now: the same painting as a view handed the picture anew, and inside
// the picture's uniform places (seven pixels square) the picture's own
// colour. The view keeps the picture handed anew. With p_before (a painting
// from before a command), pv_changed counts the compared places whose
// painting changed since.
testing::AssertionResult PaintsTheDocumentPicture(TFormTWPicking& p_window, const QImage& p_before = {},
                                                  int* pv_changed = nullptr);

// Where every element of the study lies, by the element's address: each
// profile's and tool's points, each layer's placement.
using Geometry = std::map<const void*, std::vector<float>>;
Geometry GeometryOf(const t_TWVProject& study);

}  // namespace tv::test
