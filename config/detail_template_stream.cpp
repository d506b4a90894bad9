/*
 * Reads and writes template sets as a binary stream whose layout depends on the tag at its head.
 * The set writer puts the tag, then, as the tag allows, a real-width byte and the author and group
 * identifiers, then the templates. Each template is its name, its entries and its choice lists,
 * and each entry and choice may carry a picture block. Every optional field is gated by
 * DetailFieldPresent against one constant, and the reader and writer test the same constants in
 * the same order, so a field added to one must be added to the other at the same place. Counts are
 * checked against what remains before looping, and reads build fresh objects that are taken over
 * only at the end.
 */
#include "config/detail_template_stream.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "config/detail_template.h"
#include "config/detail_template_text.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/text_codec.h"
#include "foundation/text_streams.h"
#include "foundation/version_tag.h"

namespace tv {
namespace {

// Dates on which fields came into the format.
constexpr std::string_view kSinceUtf16Texts = "01112022";
// Each constant gates fields of the format: they are read and written only when DetailFieldPresent
// holds for the set's tag against it, and the same constant guards both the reader and the writer
// of its fields.
constexpr std::string_view kSinceRealWidth = "22092024";
constexpr std::string_view kSinceOwnerIds = "02042023";
constexpr std::string_view kSinceOptionBits = "07032016";
constexpr std::string_view kSinceFormulas = "03052022";
constexpr std::string_view kSinceVisibleAndFileName = "10052022";
constexpr std::string_view kSinceEntryPicture = "22052022";
constexpr std::string_view kSincePrintSize = "23052022";
constexpr std::string_view kSinceEntryId = "22062022";
constexpr std::string_view kSinceManualOverride = "30032023";
// This constant and the next gate choice-list fields only: the shared flag, and each choice's
// picture file name and picture.
constexpr std::string_view kSinceSharedFlag = "06032016";
constexpr std::string_view kSinceChoicePictures = "23062022";

// Fewest bytes a text takes: an empty counted text or a whole block.
std::size_t MinTextSize(const t_chaine8& version) {
    // Used as a per-text floor in the minimum item sizes given to ReadCount.
    return DetailFieldPresent(version, kSinceUtf16Texts) ? 4 : 256;
}

// A list count, refused when negative or when that many items of at least
// minItemSize bytes could not fit in what remains.
std::size_t ReadCount(Stream& stream, std::size_t minItemSize) {
    const std::int32_t count = ReadListCount(stream, minItemSize);
    // The count comes back signed; a negative one raises at the stream's position instead of
    // turning into a huge size_t.
    if (count < 0) throw ReadErrorAt(stream, "Stream read error: negative count " + std::to_string(count));
    return static_cast<std::size_t>(count);
}

void CheckRealWidth(t_ReelTypeEnum width) {
    // Only the three real widths pass; any other raises before any byte of a set is built.
    if (width != rtSingle && width != rtDouble && width != rtExtended)
        throw EWriteError("Unknown real width " + std::to_string(static_cast<int>(width)));
}

}  // namespace

t_chaine8 DetailTemplateTag(std::string_view digits) {
    t_chaine8 tag;
    // At most 8 characters are copied: a longer text keeps its first 8, and a shorter one fills
    // only the leading bytes.
    std::copy_n(digits.begin(), std::min<std::size_t>(digits.size(), 8), tag.bytes.begin());
    return tag;
}

bool DetailFieldPresent(const t_chaine8& version, std::string_view since) {
    // Every version test of the format goes through this one call, with the constant first and the
    // tag second.
    return est_version_posterieure_chaine8(since, version);
}

void WriteDetailText(Stream& stream, const t_chaine8& version, std::string_view text) {
    // Texts are written with ecrire_chaine_stream when the tag has kSinceUtf16Texts, and as a
    // short-string block otherwise. ReadDetailText makes the same choice, so a text must be read
    // under the tag it was written with.
    if (DetailFieldPresent(version, kSinceUtf16Texts))
        ecrire_chaine_stream(stream, text);
    else
        ecrire_chaine_shortstring_stream(stream, text);
}

std::string ReadDetailText(Stream& stream, const t_chaine8& version) {
    if (DetailFieldPresent(version, kSinceUtf16Texts)) return lire_chaine_stream(stream);
    // The short-string block is read whole, then turned into text by ShortStringText.
    ShortStringBlock block;
    lire_shortstring_stream(stream, block);
    return ShortStringText(block);
}

}  // namespace tv

using tv::DetailFieldPresent;
using tv::ReadDetailText;
using tv::WriteDetailText;

// ---- Entry

std::unique_ptr<t_ElemSailProductionDetails> t_ElemSailProductionDetails::ESPD_LoadFromStream(
    tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
    const tv::PictureLimits& p_limits) {
    // Fields are read in the order ESPD_ecrire_sur_stream writes them. A field the tag lacks keeps
    // its default: an entry read without print sizes has -1 for both, and one read without
    // kSinceVisibleAndFileName stays visible.
    auto e = std::make_unique<t_ElemSailProductionDetails>();
    e->f_title = ReadDetailText(p_stream, p_version);
    e->f_datatype = lire_entier_stream(p_stream);
    e->f_value = ReadDetailText(p_stream, p_version);
    e->f_comboRef = ReadDetailText(p_stream, p_version);
    if (DetailFieldPresent(p_version, tv::kSinceOptionBits)) e->f_optionElem = lire_entier_stream(p_stream);
    if (DetailFieldPresent(p_version, tv::kSinceFormulas)) {
        e->f_valueFormula = ReadDetailText(p_stream, p_version);
        e->f_conditionFormula = ReadDetailText(p_stream, p_version);
    }
    if (DetailFieldPresent(p_version, tv::kSinceVisibleAndFileName)) {
        e->f_elemVisibleFromFormula = lire_booleen_stream(p_stream);
        e->f_pictureFilename = ReadDetailText(p_stream, p_version);
    }
    // The presence flag is read only when the tag has the field, since && stops first; a false
    // flag leaves f_picture null.
    if (DetailFieldPresent(p_version, tv::kSinceEntryPicture) && lire_booleen_stream(p_stream))
        e->f_picture = tv::ReadDetailPictureBlock(p_stream, p_limits);
    if (DetailFieldPresent(p_version, tv::kSincePrintSize)) {
        // Reals are read in the width chosen by the set's header, which must match the writer's.
        e->f_picturePrintWidth = lire_reel_stream(p_stream, p_reelType);
        e->f_picturePrintHeight = lire_reel_stream(p_stream, p_reelType);
    }
    if (DetailFieldPresent(p_version, tv::kSinceEntryId)) e->f_ID = ReadDetailText(p_stream, p_version);
    if (DetailFieldPresent(p_version, tv::kSinceManualOverride))
        e->f_ManualOverride = lire_booleen_stream(p_stream);
    return e;
}

void t_ElemSailProductionDetails::ESPD_ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version,
                                                         t_ReelTypeEnum p_reelType,
                                                         bool p_savePicture) const {
    WriteDetailText(p_stream, p_version, f_title);
    ecrire_entier_stream(p_stream, f_datatype);
    WriteDetailText(p_stream, p_version, f_value);
    WriteDetailText(p_stream, p_version, f_comboRef);
    if (DetailFieldPresent(p_version, tv::kSinceOptionBits)) ecrire_entier_stream(p_stream, f_optionElem);
    if (DetailFieldPresent(p_version, tv::kSinceFormulas)) {
        WriteDetailText(p_stream, p_version, f_valueFormula);
        WriteDetailText(p_stream, p_version, f_conditionFormula);
    }
    if (DetailFieldPresent(p_version, tv::kSinceVisibleAndFileName)) {
        ecrire_booleen_stream(p_stream, f_elemVisibleFromFormula);
        WriteDetailText(p_stream, p_version, f_pictureFilename);
    }
    if (DetailFieldPresent(p_version, tv::kSinceEntryPicture)) {
        // A picture is stored only when there is one and pictures were asked for; otherwise a
        // false flag is written, so the reader skips the block.
        const bool withPicture = f_picture != nullptr && p_savePicture;
        ecrire_booleen_stream(p_stream, withPicture);
        if (withPicture) tv::WriteDetailPictureBlock(p_stream, *f_picture);
    }
    if (DetailFieldPresent(p_version, tv::kSincePrintSize)) {
        ecrire_reel_stream(p_stream, p_reelType, f_picturePrintWidth);
        ecrire_reel_stream(p_stream, p_reelType, f_picturePrintHeight);
    }
    if (DetailFieldPresent(p_version, tv::kSinceEntryId)) WriteDetailText(p_stream, p_version, f_ID);
    if (DetailFieldPresent(p_version, tv::kSinceManualOverride))
        ecrire_booleen_stream(p_stream, f_ManualOverride);
}

// ---- Choice lists

void t_listeComboElems::LoadFromStream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum,
                                       const tv::PictureLimits& p_limits) {
    // All three switches depend only on the tag, so they are worked out once per call.
    const std::size_t textSize = tv::MinTextSize(p_version);
    const bool withShared = DetailFieldPresent(p_version, tv::kSinceSharedFlag);
    const bool withPictures = DetailFieldPresent(p_version, tv::kSinceChoicePictures);
    // Read apart and appended at the end, so a failed read adds nothing.
    std::vector<std::unique_ptr<t_comboElems>> read;
    // A list takes at least its name and its 4-byte choice count, hence textSize + 4.
    const std::size_t lists = tv::ReadCount(p_stream, textSize + 4);
    for (std::size_t k = 0; k < lists; ++k) {
        auto list = std::make_unique<t_comboElems>();
        list->f_ComboElemsName = ReadDetailText(p_stream, p_version);
        if (withShared) list->f_SharedList = lire_booleen_stream(p_stream);
        // With pictures, a choice takes at least its identifier, its file name and a 1-byte flag:
        // with counted texts, 4 * 2 + 1 = 9 bytes.
        const std::size_t choices = tv::ReadCount(p_stream, withPictures ? textSize * 2 + 1 : textSize);
        for (std::size_t c = 0; c < choices; ++c) {
            std::string id = ReadDetailText(p_stream, p_version);
            std::string fileName;
            tv::DetailPictureRef picture;
            if (withPictures) {
                fileName = ReadDetailText(p_stream, p_version);
                if (lire_booleen_stream(p_stream)) picture = tv::ReadDetailPictureBlock(p_stream, p_limits);
            }
            // Without the picture fields, the choice is added with an empty file name and a null
            // picture.
            list->AjouterElem(id, fileName, std::move(picture));
        }
        read.push_back(std::move(list));
    }
    // Appended after the lists already held; nothing here empties them first.
    for (auto& list : read) ajouter(std::move(list));
}

void t_listeComboElems::ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum,
                                          bool p_savePicture) const {
    const bool withShared = DetailFieldPresent(p_version, tv::kSinceSharedFlag);
    const bool withPictures = DetailFieldPresent(p_version, tv::kSinceChoicePictures);
    tv::WriteListCount(p_stream, items_.size());
    for (const auto& list : items_) {
        WriteDetailText(p_stream, p_version, list->f_ComboElemsName);
        if (withShared) ecrire_booleen_stream(p_stream, list->f_SharedList);
        tv::WriteListCount(p_stream, list->f_ElemIDs.size());
        for (std::size_t c = 0; c < list->f_ElemIDs.size(); ++c) {
            WriteDetailText(p_stream, p_version, list->f_ElemIDs[c]);
            // Without choice pictures only the identifier is written, as the reader expects for
            // that tag.
            if (!withPictures) continue;
            // Parallel lists shorter than the choices: an empty name, no picture.
            const bool hasName = c < list->f_PictureFilenames.size();
            WriteDetailText(p_stream, p_version, hasName ? list->f_PictureFilenames[c] : std::string());
            const tv::DetailPictureRef picture = c < list->f_Pictures.size() ? list->f_Pictures[c] : nullptr;
            // As for entries, a null picture or a false p_savePicture writes a false flag and no
            // block.
            const bool withPicture = picture != nullptr && p_savePicture;
            ecrire_booleen_stream(p_stream, withPicture);
            if (withPicture) tv::WriteDetailPictureBlock(p_stream, *picture);
        }
    }
}

// ---- Template

std::unique_ptr<t_ListeElemSailProductionDetails> t_ListeElemSailProductionDetails::LSPD_LoadFromStream(
    tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
    const tv::PictureLimits& p_limits) {
    const std::size_t textSize = tv::MinTextSize(p_version);
    auto t = std::make_unique<t_ListeElemSailProductionDetails>();
    t->f_ident = ReadDetailText(p_stream, p_version);
    // An entry takes at least its title, value and choice-list name plus the 4-byte kind: 3 *
    // textSize + 4, so 16 bytes with counted texts.
    const std::size_t entries = tv::ReadCount(p_stream, 3 * textSize + 4);
    for (std::size_t k = 0; k < entries; ++k)
        t->ajouter(
            t_ElemSailProductionDetails::ESPD_LoadFromStream(p_stream, p_version, p_reelType, p_limits));
    // Choice lists follow all the entries, as the writer puts them; they are appended into the new
    // template's empty lists.
    t->f_listeComboElems.LoadFromStream(p_stream, p_version, p_reelType, p_limits);
    return t;
}

void t_ListeElemSailProductionDetails::LSPD_ecrire_sur_stream(tv::Stream& p_stream,
                                                              const t_chaine8& p_version,
                                                              t_ReelTypeEnum p_reelType,
                                                              bool p_savePictures) const {
    WriteDetailText(p_stream, p_version, f_ident);
    tv::WriteListCount(p_stream, items_.size());
    for (const auto& entry : items_)
        entry->ESPD_ecrire_sur_stream(p_stream, p_version, p_reelType, p_savePictures);
    f_listeComboElems.ecrire_sur_stream(p_stream, p_version, p_reelType, p_savePictures);
}

// ---- Set

std::string t_ListeListeElemSailProductionDetails::LLSPD_lire_from_stream(tv::Stream& p_stream,
                                                                          bool p_trierParOrdreAlphabetique,
                                                                          const tv::PictureLimits& p_limits) {
    // Emptied first, so an early return or an exception leaves an empty set with both identifiers
    // at -1.
    vider();
    // An empty stream is an empty set, not an error: the empty string reports success.
    if (p_stream.Remaining() == 0) return {};
    const std::int64_t tagAt = p_stream.Position();
    const t_chaine8 version = tv::ReadString8(p_stream);
    // A newer set may lay out what follows its tag differently: refused
    // before anything after the tag is read. A tag that is no date is not a
    // set's: the stream's fault at the tag (every later comparison reads the
    // same tag).
    bool tooNew = false;
    try {
        tooNew = DetailFieldPresent(version, tv::kNewestDetailTemplateVersion);
    } catch (const EConvertError& e) {
        throw EReadError(e.what(), p_stream.Name(), std::nullopt, static_cast<std::uint64_t>(tagAt));
    }
    // A set too new for this reader is reported through the returned message, not an exception;
    // this set stays empty.
    if (tooNew) return std::string(tv::kDetailTemplateTooNewMessage);
    t_ReelTypeEnum width = rtSingle;
    // Without a recorded width, the reals are read as rtSingle.
    if (DetailFieldPresent(version, tv::kSinceRealWidth)) {
        const std::uint8_t code = lire_octet_stream(p_stream);
        // Codes above rtExtended are refused before the cast.
        if (code > rtExtended)
            throw tv::ReadErrorAt(p_stream,
                                  "Stream read error: unknown real width code " + std::to_string(code));
        width = static_cast<t_ReelTypeEnum>(code);
    }

    // Read into a fresh set and taken over at the end: a failed read leaves this set empty.
    std::int64_t author = -1;
    std::int32_t group = -1;
    // When the tag lacks the owner fields, both identifiers keep -1.
    if (DetailFieldPresent(version, tv::kSinceOwnerIds)) {
        author = lire_int64_stream(p_stream);
        group = lire_entier_stream(p_stream);
    }
    const std::size_t textSize = tv::MinTextSize(version);
    std::vector<std::unique_ptr<t_ListeElemSailProductionDetails>> read;
    // A template takes at least its name and two 4-byte counts, one for its entries and one for
    // its choice lists, hence textSize + 8.
    const std::size_t templates = tv::ReadCount(p_stream, textSize + 8);
    for (std::size_t k = 0; k < templates; ++k)
        read.push_back(
            t_ListeElemSailProductionDetails::LSPD_LoadFromStream(p_stream, version, width, p_limits));
    if (p_trierParOrdreAlphabetique) {
        // stable_sort keeps the file order among templates that TemplateNameLess holds equal.
        std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) {
            return tv::TemplateNameLess(a->f_ident, b->f_ident);
        });
    }
    // Only here does the set take the templates and identifiers, after every read has succeeded.
    items_ = std::move(read);
    f_AuthorID = author;
    f_GroupID = group;
    return {};
}

void t_ListeListeElemSailProductionDetails::LLSPD_ecrire_sur_stream(
    tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType, bool p_savePictures,
    std::int64_t p_AuthorID, std::int32_t p_GroupID) {
    // The identifiers are stored before anything is written, so they stay in the set even if
    // writing then raises. The tag built next tests only its first byte: a tag starting with a
    // digit is used as it stands, and any other is turned into text and cut to at most 8
    // characters by DetailTemplateTag.
    f_AuthorID = p_AuthorID;
    f_GroupID = p_GroupID;
    // The stream always holds the tag as its digits and a zero byte.
    const t_chaine8 version = p_version.bytes[0] >= '0' && p_version.bytes[0] <= '9'
                                  ? p_version
                                  : tv::DetailTemplateTag(TextOfChaine8(p_version));
    // Sets that do not record the real width are read with 4-byte reals, so
    // they are written so whatever width was asked for.
    const bool widthRecorded = DetailFieldPresent(version, tv::kSinceRealWidth);
    // Example: asked for rtDouble with a tag lacking kSinceRealWidth, the reals go out as rtSingle
    // and no width byte is written.
    const t_ReelTypeEnum width = widthRecorded ? p_reelType : rtSingle;
    tv::CheckRealWidth(width);

    // Built in memory first: a text that cannot be stored leaves the target stream untouched.
    tv::MemoryStream out;
    // Written in the order LLSPD_lire_from_stream reads: tag, width byte, identifiers, template
    // count, templates.
    tv::WriteString8(out, version);
    if (widthRecorded) ecrire_octet_stream(out, static_cast<std::uint8_t>(width));
    if (DetailFieldPresent(version, tv::kSinceOwnerIds)) {
        ecrire_int64_stream(out, f_AuthorID);
        ecrire_entier_stream(out, f_GroupID);
    }
    tv::WriteListCount(out, items_.size());
    for (const auto& t : items_) t->LSPD_ecrire_sur_stream(out, version, width, p_savePictures);
    // One write to the target stream, made only after the whole set was built without error.
    p_stream.WriteBuffer(out.Bytes().data(), out.Bytes().size());
}
