/*
 * Builds a study's HTML report as a fragment of HTML blocks with a snapshot picture beside it.
 * WriteHtmlReport derives the elements folder and picture names from the report name, creates that
 * folder and saves the cropped snapshot as BMP. It then joins the lines from HtmlReportLines with
 * CR LF behind a UTF-8 byte order mark and writes them in one call. HtmlReportLines passes every
 * shown text through HtmlEscape and the picture path through PercentEncodePath. HtmlReportFileName
 * and HtmlReportFolder choose a fixed name and a Temp folder when the photograph file is not
 * found.
 */
#include "picking/html_report.h"

#include <cstdio>
#include <system_error>

#include "foundation/errors.h"
#include "foundation/text_helpers.h"
#include "picking/measurement_tool.h"
#include "platform/atomic_file.h"
#include "platform/bmp_codec.h"
#include "platform/picture_error.h"

namespace tv {

namespace {

// An empty block with clear:both, so the blocks after it start below the float:left blocks before
// it instead of beside them.
const char* const kClearingBlock =
    "<div style=\"padding:2px;margin:5;border:0px solid; display:block; clear:both;\"></div>";

// True only when every pixel of row y equals kBlankSnapshotPixel, alpha included; a zero-width row
// counts as blank.
bool RowIsBlank(const Bitmap32& picture, int y) {
    const Color32* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
        if (row[x] != kBlankSnapshotPixel) return false;
    }
    return true;
}

// A value line's value and unit: the text split at its last blank; the tool's
// own value (2 decimals) and unit when it has a value of that name.
void ValueAndUnit(const MeasurementListItem& item, std::string& value, std::string& unit) {
    // Splitting at the last blank keeps inner blanks in the value: "12.3 %" gives "12.3" and "%",
    // "1 234 mm" gives "1 234" and "mm"; text without a blank is all value with an empty unit.
    const std::size_t blank = item.valueText.rfind(' ');
    if (blank == std::string::npos) {
        value = TrimBlanks(item.valueText);
        unit.clear();
    } else {
        value = TrimBlanks(item.valueText.substr(0, blank));
        unit = TrimBlanks(item.valueText.substr(blank + 1));
    }
    if (item.tool == nullptr) return;
    const t_outilMesure& tool = *item.tool;
    // The first value name equal to the caption wins; its number is printed with two decimals, so
    // 12.345 shows as "12.35", and a missing unit entry gives an empty unit.
    for (std::size_t i = 0; i < tool.f_listeNomValeurs.size(); ++i) {
        if (tool.f_listeNomValeurs[i] != item.caption) continue;
        const int index = static_cast<int>(i);
        // When the value list is shorter than the names list, the split text from above stays.
        if (index >= tool.f_listeValeurs.Count()) return;
        char text[64];
        std::snprintf(text, sizeof text, "%0.2f", static_cast<double>(tool.f_listeValeurs[index]));
        value = text;
        unit = i < tool.f_listeUnitValeurs.size() ? tool.f_listeUnitValeurs[i] : std::string();
        return;
    }
}

void CreateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Success requires a directory at the path afterwards; the message adds the system error text
    // only when the call reported one.
    if (error || !std::filesystem::is_directory(folder)) {
        throw EWriteError("Cannot create folder \"" + folder.string() + "\"" +
                          (error ? ": " + error.message() : std::string()));
    }
}

}  // namespace

// Works byte by byte, so UTF-8 sequences pass unchanged; "a<b" becomes "a&lt;b".
std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Each other byte becomes "%" and two upper-case hex digits of its high and low four bits: '#'
// (0x23) gives "%23", a space "%20"; "/" stays so the folder separator still works.
std::string PercentEncodePath(std::string_view path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                           b == '-' || b == '.' || b == '_' || b == '~' || b == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// The top scan stops at the height and the bottom scan at first, so rows are never counted twice;
// with height 10 and rows 0-1 and 8-9 blank, rows 2..7 are kept. An all-blank picture is cloned
// rather than cropped to zero rows.
Bitmap32 CropBlankRows(const Bitmap32& snapshot) {
    int first = 0;
    while (first < snapshot.Height() && RowIsBlank(snapshot, first)) ++first;
    if (first == snapshot.Height()) return snapshot.Clone();
    int last = snapshot.Height() - 1;
    while (last > first && RowIsBlank(snapshot, last)) --last;
    Bitmap32 cropped(snapshot.Width(), last - first + 1);
    for (int y = first; y <= last; ++y) {
        const Color32* from = snapshot.Row(y);
        std::copy(from, from + snapshot.Width(), cropped.Row(y - first));
    }
    return cropped;
}

std::string HtmlReportFileName(const std::string& photographPath) {
    std::error_code error;
    // The error_code overload makes a path that cannot be checked count as missing instead of
    // throwing; "dir/photo.jpg" gives "photo.htm".
    if (!photographPath.empty() && std::filesystem::is_regular_file(photographPath, error)) {
        return std::filesystem::path(photographPath).filename().replace_extension(".htm").string();
    }
    return "HTMLExport.htm";
}

std::filesystem::path HtmlReportFolder(const std::string& photographPath, bool useTempFolder,
                                       const std::filesystem::path& documents,
                                       const std::string& applicationFolder) {
    std::error_code error;
    // Same existence check as HtmlReportFileName, so the name and folder fall back together.
    if (!useTempFolder && !photographPath.empty() &&
        std::filesystem::is_regular_file(photographPath, error)) {
        return std::filesystem::path(photographPath).parent_path();
    }
    // Not created here; WriteHtmlReport creates it with the elements folder.
    return documents / applicationFolder / "Temp";
}

std::vector<std::string> HtmlReportLines(const HtmlReportContent& content,
                                         const std::string& elementsFolderName,
                                         const std::string& pictureName) {
    std::vector<std::string> lines;
    lines.push_back("<div style=\"border:1px solid black;padding:10px;float:left;\">");
    lines.push_back("<span style=\"font-size:16px;text-decoration:underline;\">" +
                    HtmlEscape(content.photographFileName) + "</span><br />");
    lines.push_back("<span style=\"font-size:10px;\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;(" +
                    HtmlEscape(content.photographFolder) + ") </span><br />");
    lines.push_back("<img src=\"" + PercentEncodePath(elementsFolderName + "/" + pictureName) +
                    "\" alt=\"\" style=\"border:none\"></div>");
    // Empty entries become blank lines once the lines are joined.
    lines.emplace_back();
    lines.emplace_back(kClearingBlock);
    lines.emplace_back();

    if (!content.layerFileNames.empty()) {
        lines.emplace_back(
            "<div style=\"border:1px solid;margin:5px;padding:2px;float:left;\"><p "
            "style=\"text-decoration:underline;\">Additional images :</p>");
        for (const std::string& name : content.layerFileNames) {
            lines.push_back("<p style=\"\">" + HtmlEscape(name) + "</p>");
        }
        lines.emplace_back("</div>");
        lines.emplace_back(kClearingBlock);
    }

    if (!content.globalParameters.empty()) {
        lines.emplace_back(
            "<div style=\"padding:2px;margin:5;border:1px solid;float:left\"><table style=\"\">");
        lines.emplace_back(
            "<tr><td colspan=\"2\" "
            "style=\"font-size:16px;color:black;text-decoration:underline;\">Parameters</td></tr>");
        // Rows come from ParametersGridRows, each written as a key cell and a right-aligned value
        // cell.
        const std::vector<ParameterRow> rows =
            ParametersGridRows(content.globalParameters, content.studyParameters);
        for (const ParameterRow& row : rows) {
            lines.emplace_back("<tr>");
            lines.push_back("<td>" + HtmlEscape(row.key) + "</td>");
            lines.push_back("<td align=\"right\">" + HtmlEscape(row.value) + "</td>");
            lines.emplace_back("</tr>");
        }
        lines.emplace_back("</table></div>");
    }

    // A heading closes the previous table, except at the first item, and opens a new one; value
    // lines become rows of the table opened last.
    for (std::size_t i = 0; i < content.measurements.size(); ++i) {
        const MeasurementListItem& item = content.measurements[i];
        if (item.heading) {
            if (i > 0) lines.emplace_back("</table></div>");
            lines.emplace_back(
                "<div style=\"padding:2px;margin:4px;border:1px solid;float:left\"><table style=\"\">");
            // Captions containing "stripe" get a red heading, all others blue.
            const char* colour = item.caption.find("stripe") != std::string::npos ? "red" : "blue";
            lines.push_back(std::string("<tr><td colspan=\"3\" style=\"font-size:16px;color:") + colour +
                            ";text-decoration:underline;\">" + HtmlEscape(item.caption) + "</td></tr>");
            continue;
        }
        std::string value;
        std::string unit;
        ValueAndUnit(item, value, unit);
        lines.emplace_back("<tr>");
        // The export name is shown when set, else the caption.
        lines.push_back("<td>" + HtmlEscape(item.exportName.empty() ? item.caption : item.exportName) +
                        "</td>");
        lines.push_back("<td align=\"right\">" + HtmlEscape(value) + "</td>");
        lines.push_back("<td align=\"left\">" + HtmlEscape(unit) + "</td>");
        lines.emplace_back("</tr>");
    }
    // Closes the table opened by the last heading.
    if (!content.measurements.empty()) lines.emplace_back("</table></div>");
    return lines;
}

HtmlReportFiles WriteHtmlReport(const std::filesystem::path& folder, const std::string& htmlName,
                                const HtmlReportContent& content, const Bitmap32& snapshot) {
    // For "photo.htm" the stem is "photo", so the picture goes to "photo_HTMLElems/photo.bmp", the
    // same relative path the img tag uses.
    const std::string base = std::filesystem::path(htmlName).stem().string();
    const std::string elementsFolderName = base + "_HTMLElems";
    const std::string pictureName = base + ".bmp";
    HtmlReportFiles files;
    files.report = folder / htmlName;
    files.snapshot = folder / elementsFolderName / pictureName;

    // create_directories also creates the report folder itself; the picture is written first, so a
    // failure here or in the BMP write leaves the report unwritten.
    CreateFolder(folder / elementsFolderName);
    try {
        WriteBmpFile(files.snapshot, CropBlankRows(snapshot));
    } catch (const PictureError& error) {
        // The picture error is rethrown as EWriteError naming the snapshot path.
        throw EWriteError("Cannot write file \"" + files.snapshot.string() + "\": " + error.what());
    }

    // A fragment has no head to declare its encoding in: the byte order mark
    // tells browsers it is UTF-8 ("°" in the units) without adding a line.
    std::string text = "\xEF\xBB\xBF";
    for (const std::string& line : HtmlReportLines(content, elementsFolderName, pictureName)) {
        text += line;
        text += "\r\n";
    }
    try {
        // The whole text goes in one call; its write error is rethrown as EWriteError with the
        // same message.
        WriteFileAtomically(files.report, text);
    } catch (const FileWriteError& error) {
        throw EWriteError(std::string(error.what()));
    }
    return files;
}

}  // namespace tv
