// Reading and writing the boat file: the XML form (version 5) and the legacy
// line-oriented text form (versions 1 to 4, read only, plus the calibration
// write-back of version 4). Every reader fills a fresh object and commits it
// only when the whole file was read.

#include <algorithm>
#include <new>
#include <optional>
#include <sstream>

#include <pugixml.hpp>

#include "config/xml_document_text.h"
#include "foundation/logger.h"
#include "foundation/number_text.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "foundation/text_streams.h"
#include "foundation/user_message.h"
#include "foundation/xml_file_text.h"
#include "picking/boat_settings.h"
#include "picking/xml_text_edits.h"
#include "platform/atomic_file.h"
#include "platform/file_bytes.h"

namespace {

namespace fs = std::filesystem;

bool HasXmlExtension(const fs::path& name) {
    return tv::SameTextIgnoringCase(name.extension().string(), ".xml");
}

// A boat file holds a few cameras: anything larger is not one.
constexpr std::uint64_t kMaxBoatFileBytes = 64 << 20;

std::string ReadWholeFile(const fs::path& file) {
    try {
        return tv::ReadFileBytes(file, kMaxBoatFileBytes);
    } catch (const tv::FileReadError& e) {
        throw tv::BoatFileError(e.what(), file.string());
    }
}

// Reals in the boat file: 6 decimals, fewer for large magnitudes.
std::string RealText(float v) {
    return formater_reel(v, 6, false, 0, 0.0f, 0.0f, false, false);
}

// Pixel positions in the text file: 2 decimals, fewer for large magnitudes.
std::string PixelText(float v) {
    return formater_reel(v, 2, false, 0, 0.0f, 0.0f, false, false);
}

// Where an XML node begins in the file, when pugixml can tell.
std::optional<std::uint64_t> NodeOffset(pugi::xml_node node) {
    const std::ptrdiff_t at = node.offset_debug();
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at);
}

// `line` for the text file, `offset` (of the element) for the XML file.
std::int32_t StrictInteger(const std::string& text, const fs::path& file, const char* what,
                           std::optional<std::uint64_t> line,
                           std::optional<std::uint64_t> offset = std::nullopt) {
    std::int32_t value = 0;
    int code = 0;
    essayer_texte_vers_entier(tv::TrimBlanks(text), value, code);
    if (code != 0)
        throw tv::BoatFileError(
            std::string("Invalid boat file: ") + what + " \"" + text + "\" is not an integer", file.string(),
            line, offset);
    return value;
}

// ---- XML ---------------------------------------------------------------

// An element's whole text: all its texts and CDATA sections, in order (a
// "]]>" in a value is written as two CDATA sections).
std::string ElementText(pugi::xml_node element) {
    std::string text;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

// The last attribute of that name (exactly, or without case) wins; a missing
// one gives an empty text.
std::string AttributeText(pugi::xml_node node, const char* name, bool ignoreCase = false) {
    std::string value;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const bool match =
            ignoreCase ? tv::SameTextIgnoringCase(a.name(), name) : std::string_view(a.name()) == name;
        if (match) value = a.value();
    }
    return value;
}

float AttributeReal(pugi::xml_node node, const char* name, bool ignoreCase = false) {
    return texte_vers_single_def(AttributeText(node, name, ignoreCase), true, 0.0f);
}

t_vect3 NodeVect3(pugi::xml_node node) {
    if (!node) return {};
    return {AttributeReal(node, "X"), AttributeReal(node, "Y"), AttributeReal(node, "Z")};
}

t_vect2 NodeVect2(pugi::xml_node node) {
    if (!node) return {};
    return {AttributeReal(node, "X"), AttributeReal(node, "Y")};
}

// A missing attribute gives 0; a present one must be an integer.
std::int32_t AttributeInteger(pugi::xml_node node, const char* name, const fs::path& file) {
    const std::string text = AttributeText(node, name);
    bool present = false;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        present = present || std::string_view(a.name()) == name;
    return present ? StrictInteger(text, file, name, std::nullopt, NodeOffset(node)) : 0;
}

// A pixel position as the calibration save writes it.
tv::XmlAttributes Vect2Attributes(const t_vect2& v) {
    return {{"X", RealText(v[0])}, {"Y", RealText(v[1])}};
}

void SetVect3(pugi::xml_node node, const t_vect3& v) {
    node.append_attribute("X") = RealText(v[0]).c_str();
    node.append_attribute("Y") = RealText(v[1]).c_str();
    node.append_attribute("Z") = RealText(v[2]).c_str();
}

void SetVect2(pugi::xml_node node, const t_vect2& v) {
    node.append_attribute("X") = RealText(v[0]).c_str();
    node.append_attribute("Y") = RealText(v[1]).c_str();
}

// A text as an XML 1.0 document can carry it: UTF-8 (a text that is not
// valid UTF-8 came from a Windows-1252 file), without the control characters
// XML forbids (a NUL would also cut the text short).
std::string XmlText(const std::string& text) {
    const std::string utf8 = tv::IsValidUtf8(text) ? text : tv::Windows1252ToUtf8(text);
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 || b == '\t' || b == '\n' || b == '\r') out.push_back(c);
    }
    return out;
}

// Parses the text of the file as DecodeXmlFileBytes gives it; the nodes'
// offsets point into `utf8`.
pugi::xml_document ParseXml(const std::string& utf8, const fs::path& file) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw tv::BoatFileError(std::string("Invalid boat file: ") + result.description(), file.string(),
                                std::nullopt, static_cast<std::uint64_t>(result.offset));
    if (!doc.document_element())
        throw tv::BoatFileError("Invalid boat file: no root element", file.string(), std::nullopt,
                                utf8.size());
    return doc;
}

// Writes the document whole or not at all; FileWriteError on failure,
// running out of memory included (the previous file is then kept).
void SaveXml(const pugi::xml_document& doc, const fs::path& file) {
    std::string text;
    try {
        text = tv::XmlDocumentText(doc, "  ", pugi::format_default);
    } catch (const std::bad_alloc&) {
        throw tv::FileWriteError("Cannot create file \"" + file.string() + "\": out of memory");
    }
    tv::WriteFileAtomically(file, text);
}

// ---- text --------------------------------------------------------------

// The lines of a legacy file; a line the layout needs but the file lacks is
// reported with its number.
class BoatLines {
public:
    BoatLines(t_liste_lignes lines, fs::path file) : lines_(std::move(lines)), file_(std::move(file)) {}
    std::size_t size() const { return lines_.size(); }
    std::string Value(long long index) const {
        if (index < 0 || static_cast<unsigned long long>(index) >= lines_.size())
            throw tv::BoatFileError("Invalid boat file: a line is missing", file_.string(),
                                    static_cast<std::uint64_t>(index + 1));
        return tv::TrimBlanks(lines_[static_cast<std::size_t>(index)]);
    }
    std::int32_t IntegerOr0(long long index) const { return texte_vers_entier_def(Value(index), 0); }
    float Real(long long index) const { return texte_vers_single_def(Value(index), true, 0.0f); }
    std::vector<float> Words(long long index) const {
        std::vector<float> out;
        const std::string text = Value(index);
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            std::size_t e = i;
            while (e < text.size() && text[e] != ' ' && text[e] != '\t') ++e;
            if (e > i)
                out.push_back(texte_vers_single_def(std::string_view(text).substr(i, e - i), true, 0.0f));
            i = e;
        }
        return out;
    }
    t_vect3 Vect3(long long index) const {
        const std::vector<float> w = Words(index);
        t_vect3 v{};
        for (std::size_t k = 0; k < 3 && k < w.size(); ++k) v[k] = w[k];
        return v;
    }
    t_vect2 Vect2(long long index) const {
        const std::vector<float> w = Words(index);
        t_vect2 v{};
        for (std::size_t k = 0; k < 2 && k < w.size(); ++k) v[k] = w[k];
        return v;
    }

private:
    t_liste_lignes lines_;
    fs::path file_;
};

}  // namespace

void t_TWPicking3DSettings::LoadFromBoatFile(const std::string& p_filename) {
    const std::string name = tv::TrimBlanks(p_filename);
    if (name.empty()) {
        Vider();
        tv::ShowUserMessage("Error: No boat file found!");
        return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(name), ec)) {
        Vider();
        tv::ShowUserMessage("Error: Invalid boat file! (\"" + name + "\")");
        return;
    }
    if (HasXmlExtension(name))
        LoadFromXMLBoatFile(name);
    else
        LoadFromTXTBoatFile(name);
}

void t_TWPicking3DSettings::LoadFromXMLBoatFile(const fs::path& p_filename) {
    const pugi::xml_document doc =
        ParseXml(tv::DecodeXmlFileBytes(ReadWholeFile(p_filename)).utf8, p_filename);
    const pugi::xml_node root = doc.document_element();
    t_TWPicking3DSettings read;
    read.f_MastBall = f_MastBall;
    read.f_MastRotAxisTopPos = f_MastRotAxisTopPos;
    read.f_MastTracksDistance = f_MastTracksDistance;

    const pugi::xml_node info = root.child("FileInformation");
    const pugi::xml_node versionNode = info.child("Version");
    read.f_version = StrictInteger(ElementText(versionNode), p_filename, "Version", std::nullopt,
                                   NodeOffset(versionNode ? versionNode
                                              : info      ? info
                                                          : root));
    read.f_comment = ElementText(info.child("Comment"));

    const pugi::xml_node general = root.child("GeneralInformation");
    if (const pugi::xml_node n = general.child("MastBall-Pos")) read.f_MastBall = NodeVect3(n);
    if (const pugi::xml_node n = general.child("Mast-RotAxis-Top-Pos"))
        read.f_MastRotAxisTopPos = NodeVect3(n);
    if (const pugi::xml_node n = general.child("MastTracks-Distance"))
        read.f_MastTracksDistance = AttributeReal(n, "Distance", true);

    for (pugi::xml_node cat = root.child("SailCategories").child("SailCategory"); cat;
         cat = cat.next_sibling("SailCategory"))
        read.AddSailCategory(AttributeText(cat, "ID"), AttributeInteger(cat, "SailType", p_filename),
                             NodeVect3(cat.child("Tack-Pos")), NodeVect3(cat.child("Head-Pos")));

    for (pugi::xml_node node = root.child("Cameras").child("Camera"); node;
         node = node.next_sibling("Camera")) {
        auto cam = std::make_unique<t_TWPicking3DSettingsCam>();
        cam->f_comment = AttributeText(node, "ID");
        cam->f_CamType = AttributeInteger(node, "CamType", p_filename);
        cam->f_imageFilenameForCalibration = ElementText(node.child("CalibrationPictureFilename"));
        cam->f_CamPos = NodeVect3(node.child("Cam-Pos"));
        cam->f_RefPtA = NodeVect3(node.child("PtRefA-Pos3d"));
        cam->f_RefPtB = NodeVect3(node.child("PtRefB-Pos3d"));
        cam->f_RefPtA_Image = NodeVect2(node.child("PtRefA-Pos2d"));
        cam->f_RefPtB_Image = NodeVect2(node.child("PtRefB-Pos2d"));
        if (const pugi::xml_node size = node.child("ImageSize")) {
            cam->f_ImageWidth = texte_vers_entier_def(AttributeText(size, "Width"), 0);
            cam->f_ImageHeight = texte_vers_entier_def(AttributeText(size, "Height"), 0);
        }
        read.f_CamSettingsList.push_back(std::move(cam));
    }
    CommitFrom(read);
}

void t_TWPicking3DSettings::LoadFromTXTBoatFile(const fs::path& p_filename) {
    const BoatLines lines(tv::SplitLines(tv::DecodeTextToUtf8(ReadWholeFile(p_filename))), p_filename);
    t_TWPicking3DSettings read;
    if (lines.size() < 2)
        throw tv::BoatFileError("Invalid boat file: no version line", p_filename.string(), 2);
    read.f_version = StrictInteger(lines.Value(1), p_filename, "version", 2);
    if (read.f_version < 1 || read.f_version > 4)
        throw tv::BoatFileError("Invalid boat file: unknown version " + std::to_string(read.f_version),
                                p_filename.string(), 2);
    const std::int32_t version = read.f_version;
    read.f_comment = lines.Value(3);
    long long countLine = 0;
    if (version == 4) {
        read.f_MastBall = lines.Vect3(6);
        read.f_MastRotAxisTopPos = lines.Vect3(8);
        const std::int32_t k = lines.IntegerOr0(11);
        if (k < 0)
            throw tv::BoatFileError("Invalid boat file: negative category count", p_filename.string(), 12);
        for (long long c = 0; c < k; ++c) {
            const long long base = 12 + 8 * c;
            read.AddSailCategory(lines.Value(base + 1), lines.IntegerOr0(base + 3), lines.Vect3(base + 5),
                                 lines.Vect3(base + 7));
        }
        countLine = 14 + 8LL * k;
    } else {
        read.f_MastBall = lines.Vect3(5);
        read.f_MastRotAxisTopPos = lines.Vect3(7);
        struct Fixed {
            const char* id;
            std::int32_t type;
            int firstLine;
            int fromVersion;
        };
        static const Fixed fixedCategories[] = {
            {"Main", 0, 8, 1}, {"Jib", 1, 12, 2}, {"J2", 1, 16, 3}, {"J3", 1, 20, 3}, {"MH", 1, 24, 3}};
        for (const Fixed& f : fixedCategories)
            if (version >= f.fromVersion)
                read.AddSailCategory(f.id, f.type, lines.Vect3(f.firstLine + 1),
                                     lines.Vect3(f.firstLine + 3));
        countLine = version == 1 ? 13 : version == 2 ? 17 : 29;
    }
    std::int32_t cameras = 0;
    int code = 0;
    essayer_texte_vers_entier(lines.Value(countLine), cameras, code);
    if (code != 0 || cameras < 0) cameras = 0;  // no camera is read
    const long long stride = version == 1 ? 18 : 20;
    for (long long j = 0; j < cameras; ++j) {
        long long l = countLine + 1 + stride * j;
        auto cam = std::make_unique<t_TWPicking3DSettingsCam>();
        cam->f_comment = lines.Value(l + 1);
        cam->f_imageFilenameForCalibration = lines.Value(l + 3);
        l += 4;
        if (version >= 2) {
            cam->f_CamType = lines.IntegerOr0(l + 1);
            l += 2;
        }
        cam->f_CamPos = lines.Vect3(l + 1);
        cam->f_RefPtA = lines.Vect3(l + 3);
        cam->f_RefPtB = lines.Vect3(l + 5);
        cam->f_RefPtA_Image = lines.Vect2(l + 7);
        cam->f_RefPtB_Image = lines.Vect2(l + 9);
        cam->f_ImageWidth = lines.IntegerOr0(l + 11);
        cam->f_ImageHeight = lines.IntegerOr0(l + 13);
        read.f_CamSettingsList.push_back(std::move(cam));
    }
    read.f_MastTracksDistance = 0.0f;
    CommitFrom(read);
}

bool t_TWPicking3DSettings::SaveToXMLBoatFile(const fs::path& p_filename) const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("TolixaBoatConfigFile");
    pugi::xml_node info = root.append_child("FileInformation");
    info.append_child("Version").text() = "5";
    info.append_child("Comment").text() = "20190617";
    pugi::xml_node general = root.append_child("GeneralInformation");
    SetVect3(general.append_child("MastBall-Pos"), f_MastBall);
    SetVect3(general.append_child("Mast-RotAxis-Top-Pos"), f_MastRotAxisTopPos);
    general.append_child("MastTracks-Distance").append_attribute("Distance") =
        RealText(f_MastTracksDistance).c_str();
    pugi::xml_node cats = root.append_child("SailCategories");
    cats.append_child(pugi::node_comment).set_value("SailType: 0=main 1=foresail");
    for (std::size_t k = 0; k < f_listeSailCat.size(); ++k) {
        const auto i = static_cast<std::int32_t>(k);
        pugi::xml_node cat = cats.append_child("SailCategory");
        cat.append_attribute("ID") = XmlText(f_listeSailCat[k]).c_str();
        cat.append_attribute("SailType") = std::to_string(f_listeSailType[i]).c_str();
        SetVect3(cat.append_child("Tack-Pos"), f_listeSailTackAncPos[i]);
        SetVect3(cat.append_child("Head-Pos"), f_listeSailHeadAncPos[i]);
    }
    pugi::xml_node cams = root.append_child("Cameras");
    cams.append_child(pugi::node_comment).set_value("CamType: 0=main 1=foresail");
    for (const auto& cam : f_CamSettingsList) {
        pugi::xml_node node = cams.append_child("Camera");
        node.append_attribute("ID") = XmlText(cam->f_comment).c_str();
        node.append_attribute("CamType") = std::to_string(cam->f_CamType).c_str();
        node.append_child("CalibrationPictureFilename").text() =
            XmlText(cam->f_imageFilenameForCalibration).c_str();
        SetVect3(node.append_child("Cam-Pos"), cam->f_CamPos);
        SetVect3(node.append_child("PtRefA-Pos3d"), cam->f_RefPtA);
        SetVect3(node.append_child("PtRefB-Pos3d"), cam->f_RefPtB);
        SetVect2(node.append_child("PtRefA-Pos2d"), cam->f_RefPtA_Image);
        SetVect2(node.append_child("PtRefB-Pos2d"), cam->f_RefPtB_Image);
        pugi::xml_node size = node.append_child("ImageSize");
        size.append_attribute("Width") = std::to_string(cam->f_ImageWidth).c_str();
        size.append_attribute("Height") = std::to_string(cam->f_ImageHeight).c_str();
    }
    if (p_filename.has_parent_path()) fs::create_directories(p_filename.parent_path());
    SaveXml(doc, p_filename);
    return true;
}

bool t_TWPicking3DSettings::SaveCalibrationDataToBoatFile(const std::string& p_filename) const {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(p_filename), ec)) {
        tv::ShowUserMessage("Error! file not found: " + p_filename);
        return false;
    }
    return HasXmlExtension(p_filename) ? SaveCalibrationDataToXMLBoatFile(p_filename)
                                       : SaveCalibrationDataToTXTBoatFile(p_filename);
}

bool t_TWPicking3DSettings::SaveCalibrationDataToXMLBoatFile(const fs::path& p_filename) const {
    tv::XmlFileText file;
    pugi::xml_document doc;
    try {
        file = tv::DecodeXmlFileBytes(ReadWholeFile(p_filename));
        doc = ParseXml(file.utf8, p_filename);
    } catch (const tv::BoatFileError& e) {
        // The message is the fixed one; where the file went wrong goes to the log.
        tv::LogFileFormatError("t_TWPicking3DSettings", e);
        tv::ShowUserMessage("Error saving boat file");
        return false;
    }
    // A file declared in an encoding that reads ASCII bytes as other
    // characters, and not read in it: nothing written into it would read
    // back as written.
    if (file.holds == tv::XmlCharacters::None) {
        tv::ShowUserMessage("Error saving boat file: the program cannot write \"" + p_filename.string() +
                            "\" in the encoding it declares (\"" + file.undecodedEncoding +
                            "\"); the file is left as it is.");
        return false;
    }
    // Only the values written change: every other byte of the user's file
    // (declaration, comments, processing instructions, other elements,
    // layout) stays as it was.
    tv::XmlTextEdits edits(file.utf8);
    bool error = false;
    bool holds = true;
    std::string unheld;  // the first picture name the file's encoding cannot hold
    std::size_t k = 0;
    try {
        // Camera elements beyond the settings' cameras are left as they are.
        for (pugi::xml_node node = doc.document_element().child("Cameras").child("Camera");
             node && k < f_CamSettingsList.size(); node = node.next_sibling("Camera"), ++k) {
            const t_TWPicking3DSettingsCam& cam = *f_CamSettingsList[k];
            if (!tv::SameTextIgnoringCase(AttributeText(node, "ID"), cam.f_comment)) {
                error = true;
                continue;
            }
            const std::string picture = XmlText(cam.f_imageFilenameForCalibration);
            const pugi::xml_node n = node.child("CalibrationPictureFilename");
            // A file not read in the encoding it declares gives back the
            // bytes of the name it already holds, whatever its letters and
            // however many pieces hold them (the element is left as it is).
            const bool kept = !file.undecodedEncoding.empty() && n && edits.HoldsValue(n, picture);
            if (!kept && !file.CanHold(picture) && holds) {
                holds = false;
                unheld = picture;
            }
            if (n)
                edits.SetValue(n, picture);
            else
                edits.AppendChild(node, "CalibrationPictureFilename", {}, picture);
            const std::pair<const char*, t_vect2> points[] = {{"PtRefA-Pos2d", cam.f_RefPtA_Image},
                                                              {"PtRefB-Pos2d", cam.f_RefPtB_Image}};
            for (const auto& [name, value] : points) {
                if (const pugi::xml_node p = node.child(name))
                    edits.SetAttributes(p, Vect2Attributes(value));
                else
                    edits.AppendChild(node, name, Vect2Attributes(value));
            }
        }
    } catch (const tv::Error& e) {
        Logger()->Error("t_TWPicking3DSettings", p_filename.string() + ": " + e.what());
        error = true;
    }
    if (error) {
        tv::ShowUserMessage("Error saving boat file");
        return false;
    }
    // A file not read in the encoding it declares keeps its bytes: new text
    // in ASCII only, since its other letters' encoding is not known.
    if (!holds && !file.undecodedEncoding.empty()) {
        tv::ShowUserMessage("Error saving boat file: \"" + p_filename.string() +
                            "\" was not read in the encoding it declares (\"" + file.undecodedEncoding +
                            "\"), so only ASCII letters can be written into it, and the picture name \"" +
                            unheld + "\" holds others; the file is left as it is.");
        return false;
    }
    // A name the file's encoding cannot hold: the file becomes UTF-8, and its
    // declaration says so (a byte-order mark it began with stays).
    if (!holds) {
        file.encoding = tv::TextEncoding::Utf8;
        file.declaredEncoding.clear();
        if (const std::optional<tv::TextSpan> declared = tv::DeclaredXmlEncodingSpan(file.utf8))
            edits.Replace(declared->offset, declared->size, "UTF-8");
    }
    std::string bytes;
    try {
        bytes = tv::EncodeXmlFileText(edits.Result(), file);
    } catch (const std::bad_alloc&) {
        throw tv::FileWriteError("Cannot create file \"" + p_filename.string() + "\": out of memory");
    }
    tv::WriteFileAtomically(p_filename, bytes);
    return true;
}

bool t_TWPicking3DSettings::SaveCalibrationDataToTXTBoatFile(const fs::path& p_filename) const {
    const std::string read = ReadWholeFile(p_filename);
    const tv::DecodedText decoded = tv::DecodeFileBytes(read);
    const std::string& text = decoded.utf8;
    t_liste_lignes lines = tv::SplitLines(text);
    const std::int32_t version = lines.size() < 2 ? 1 : texte_vers_entier_def(tv::TrimBlanks(lines[1]), 1);
    if (version != 4) {
        tv::ShowUserMessage("Error! invalid file version");
        return false;
    }
    const std::int32_t k = lines.size() > 11 ? texte_vers_entier_def(tv::TrimBlanks(lines[11]), 0) : 0;
    for (std::size_t j = 0; j < f_CamSettingsList.size(); ++j) {
        const t_TWPicking3DSettingsCam& cam = *f_CamSettingsList[j];
        const long long base = 8LL * k + 20LL * static_cast<long long>(j);
        const long long last = 30 + base;
        if (18 + base < 0 || last >= static_cast<long long>(lines.size())) {
            // The file lacks the lines to overwrite: nothing is written.
            tv::ShowUserMessage("Error saving boat file");
            return false;
        }
        lines[static_cast<std::size_t>(18 + base)] = cam.f_imageFilenameForCalibration;
        lines[static_cast<std::size_t>(28 + base)] =
            PixelText(cam.f_RefPtA_Image[0]) + " " + PixelText(cam.f_RefPtA_Image[1]);
        lines[static_cast<std::size_t>(30 + base)] =
            PixelText(cam.f_RefPtB_Image[0]) + " " + PixelText(cam.f_RefPtB_Image[1]);
    }
    // Keep the file's own line ends and final line break.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || (!text.empty() && (text.back() == '\n' || text.back() == '\r')))
            out += eol;
    }
    // The file is written back in the encoding it was read in, or as UTF-8
    // when that encoding cannot hold the new lines; bytes that its
    // byte-order mark says are text and are not (they were read as U+FFFD)
    // would be lost.
    if (tv::EncodeXmlFileText(text, decoded.encoding) != read) {
        tv::ShowUserMessage("Error saving boat file: \"" + p_filename.string() +
                            "\" holds bytes that are not text in the encoding its byte-order mark names, and "
                            "writing it would change them; the file is left as it is.");
        return false;
    }
    std::string bytes = tv::EncodeXmlFileText(out, decoded.encoding);
    if (tv::DecodeTextToUtf8(bytes) != out) bytes = std::move(out);
    tv::WriteFileAtomically(p_filename, bytes);
    return true;
}
