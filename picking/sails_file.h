#pragma once
// The sails file: an XML library of the sails that may appear on the
// photographs, each with its category, the margins between the boat's
// anchors and the sail's corners, and its draft stripes with their height on
// the luff and designed length. Only read; the stripe lengths are the
// targets of the tilt solve.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/errors.h"

namespace pugi {
class xml_node;
}

namespace tv {

// A sails file that cannot be parsed: the reader's text, the file and the
// byte offset in the fields.
class SailsFileError : public FileFormatError {
public:
    explicit SailsFileError(const std::string& message, std::string file = {},
                            std::optional<std::uint64_t> line = std::nullopt,
                            std::optional<std::uint64_t> offset = std::nullopt)
        : Error(message), FileFormatError(std::move(file), line, offset) {}
};

}  // namespace tv

// One draft stripe of a sail.
class t_SailStripeConfigData {
public:
    // Height on the luff as a fraction (the file holds percent). A negative
    // height with the ID "HeadAnc" stands for the head anchor.
    float f_LuffHeight = 0.0f;
    float f_Length = 0.0f;  // designed length, metres
    std::string f_StripeID;

    void RAZ();
    // Reads a Stripe element: LuffHeight (percent), Length and ID, names
    // without case, the last of a repeated name winning.
    void LoadFromNodeXML(const pugi::xml_node& p_Node);
};

// The stripes of a sail, in file order; owns them.
class t_SailStripeConfigDataList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(f_stripes.size()); }
    // EListError outside the list.
    t_SailStripeConfigData& GetSailStripeConfigData(std::int32_t p_indice) const;
    t_SailStripeConfigData& operator[](std::int32_t p_indice) const {
        return GetSailStripeConfigData(p_indice);
    }
    // Replaces the entry (the old stripe is freed: the list owns it).
    void SetSailStripeConfigData(std::int32_t p_indice, std::unique_ptr<t_SailStripeConfigData> p_value);
    std::int32_t Ajouter(std::unique_ptr<t_SailStripeConfigData> p_SailStripeConfigData);
    // EListError outside the list.
    void supprimer(std::int32_t p_indice);
    void vider();

    // The stripe whose height is nearest to p_luffHeight, the first of equal
    // distances; -1 when the list is empty. No distance limit.
    std::int32_t GetIndexStripePlusProche(float p_luffHeight) const;

    // Empties, then one stripe per child named exactly "Stripe".
    void LoadFromNodeXML(const pugi::xml_node& p_Node);

private:
    std::vector<std::unique_ptr<t_SailStripeConfigData>> f_stripes;
};

// One sail.
class t_SailConfigData {
public:
    std::string f_Identificateur;
    std::string f_Description;
    std::string f_SailCategory;
    float f_Measurements_TackMargin = 0.0f;  // tack anchor to tack point along the luff, metres
    float f_Measurements_HeadMargin = 0.0f;  // head point to head anchor along the luff, metres
    t_SailStripeConfigDataList f_SailStripeConfigDataList;

    void RAZ();
    // RAZ, then reads a SailConfig element.
    void LoadFromNodeXML(const pugi::xml_node& p_Node);
};

// The library of sails, in file order; owns them.
class t_SailConfigLibrary {
public:
    t_SailConfigLibrary() = default;
    t_SailConfigLibrary(const t_SailConfigLibrary&) = delete;
    t_SailConfigLibrary& operator=(const t_SailConfigLibrary&) = delete;

    std::string f_FileVersion;
    std::string f_FileComment;

    std::int32_t Count() const { return static_cast<std::int32_t>(f_sails.size()); }
    // EListError outside the list.
    t_SailConfigData& GetSailConfigData(std::int32_t p_indice) const;
    t_SailConfigData& operator[](std::int32_t p_indice) const { return GetSailConfigData(p_indice); }
    // Replaces the entry (the old sail is freed: the list owns it).
    void SetSailConfigData(std::int32_t p_indice, std::unique_ptr<t_SailConfigData> p_value);
    std::int32_t Ajouter(std::unique_ptr<t_SailConfigData> p_SailConfigData);
    // EListError outside the list.
    void supprimer(std::int32_t p_indice);
    void vider();
    // Empties the version, the comment and the list.
    void RAZ();

    // The first sail whose identifier equals p_SailID without case (no
    // blanks removed); -1 when none.
    std::int32_t GetIndiceSail(const std::string& p_SailID) const;

    // Empties the list, then reads the file (name trimmed). An empty name
    // shows "Error: No sails file found!", a missing file "Error: Invalid
    // sails file! (\"name\")"; both leave the library empty. A file that is
    // not well-formed XML raises tv::SailsFileError and leaves the library
    // exactly as it was before the call. The version and comment of an
    // earlier file stay until a file gives its own.
    void LoadFromXMLFile(const std::string& p_filename);
    // Reads sails-file bytes (any encoding the program reads); used by
    // LoadFromXMLFile. p_source names the origin in error messages.
    void LoadFromXMLBytes(const std::string& p_bytes, const std::string& p_source);

private:
    std::vector<std::unique_ptr<t_SailConfigData>> f_sails;
};
