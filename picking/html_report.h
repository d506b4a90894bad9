#pragma once
// The HTML report of a study: a fragment of HTML blocks (no document, head or
// body element) written beside the photograph, with a cropped snapshot of the
// picture view in a "_HTMLElems" folder, the additional layer pictures, the
// parameters table and one table per tool or profile of the measurements
// list. Names, values and captions are escaped, picture paths percent-encoded,
// so a name such as "<b>&" shows as typed and cannot break the page.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "picking/parameters_grid.h"
#include "platform/bitmap32.h"

class t_outilMesure;

namespace tv {

// One line of the measurements list as the report reads it: a heading (no
// value text) opens the table of a tool or profile; a value line carries its
// value text ("12.3 %"), its export name and the tool it belongs to.
struct MeasurementListItem {
    bool heading = false;
    std::string caption;
    std::string valueText;
    std::string exportName;
    const t_outilMesure* tool = nullptr;  // may be null
};

// What the report shows, beside its own file names.
struct HtmlReportContent {
    std::string photographFileName;  // without folder; empty without a photograph
    std::string photographFolder;    // with its trailing separator
    std::vector<std::string> layerFileNames;
    std::vector<std::string> globalParameters;
    StudyParameters studyParameters;
    std::vector<MeasurementListItem> measurements;
};

// Outside every drawing of the snapshot: white of zero alpha.
inline constexpr Color32 kBlankSnapshotPixel = 0x00FFFFFFu;

// The text with &, <, > and " written as HTML entities.
std::string HtmlEscape(std::string_view text);
// A relative picture path for an attribute: bytes other than letters, digits
// and "-._~/" percent-encoded (UTF-8 bytes as they are stored).
std::string PercentEncodePath(std::string_view path);

// The rows from the first to the last row holding a pixel other than
// kBlankSnapshotPixel, at full width; the whole picture when every row is
// blank.
Bitmap32 CropBlankRows(const Bitmap32& snapshot);

// "<photograph's name>.htm" when a photograph is given and its file exists,
// else "HTMLExport.htm".
std::string HtmlReportFileName(const std::string& photographPath);
// The photograph's folder, or documents / applicationFolder / "Temp" when
// the temporary folder is asked, no photograph is given or its file is
// missing.
std::filesystem::path HtmlReportFolder(const std::string& photographPath, bool useTempFolder,
                                       const std::filesystem::path& documents,
                                       const std::string& applicationFolder);

// The report's lines for an elements folder and picture name.
std::vector<std::string> HtmlReportLines(const HtmlReportContent& content,
                                         const std::string& elementsFolderName,
                                         const std::string& pictureName);

struct HtmlReportFiles {
    std::filesystem::path report;    // folder / htmlName
    std::filesystem::path snapshot;  // folder / base + "_HTMLElems" / base + ".bmp"
};

// Creates the folder and the elements folder, saves the cropped snapshot as
// BMP and writes the report (UTF-8 with a byte order mark, CR LF), each
// file replaced whole. A
// folder or file that cannot be written raises tv::EWriteError naming it;
// the report is then not written.
HtmlReportFiles WriteHtmlReport(const std::filesystem::path& folder, const std::string& htmlName,
                                const HtmlReportContent& content, const Bitmap32& snapshot);

}  // namespace tv
