/*
 * Tests the binary form of production-detail template sets written by LLSPD_ecrire_sur_stream and
 * read by LLSPD_lire_from_stream. Written and ReadBack drive the two calls on a memory stream.
 * ReadBack requires an empty error text and every byte consumed, so a field that is written but
 * not read fails any round trip. The tests pin the header layout, the fields each version tag
 * carries, the width of stored reals, and the refusal of too-new tags, truncated or oversized
 * input and bad pictures. They also show that pictures keep their bytes, that templates can be
 * sorted and that choice lists are appended.
 */
#include "config/detail_template_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/detail_template.h"
#include "config/tests/detail_template_fixture.h"
#include "foundation/binary_stream.h"
#include "foundation/text_streams.h"
#include "platform/jpeg_codec.h"

namespace {

using tv::DetailTemplateTag;
using tv::test::FullSet;
using tv::test::SimilarSets;

// The author and group ids default to 7 and 3 so the header checks can find them.
std::vector<std::uint8_t> Written(t_ListeListeElemSailProductionDetails& set, const char* tag,
                                  t_ReelTypeEnum width, bool pictures, std::int64_t author = 7,
                                  std::int32_t group = 3) {
    tv::MemoryStream s;
    set.LLSPD_ecrire_sur_stream(s, DetailTemplateTag(tag), width, pictures, author, group);
    return s.Bytes();
}

// sort is passed through to the reader, which then orders the templates by name.
t_ListeListeElemSailProductionDetails ReadBack(const std::vector<std::uint8_t>& bytes, bool sort = false) {
    tv::MemoryStream s(bytes);
    t_ListeListeElemSailProductionDetails set;
    EXPECT_EQ(set.LLSPD_lire_from_stream(s, sort), "");
    EXPECT_EQ(s.Remaining(), 0) << "bytes left unread";
    return set;
}

// Assembles size bytes from the highest address down, so the bytes 02 00 00 00 give 2. A 4-byte
// value is sign-extended through int32.
std::int64_t LittleEndianAt(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
    std::uint64_t v = 0;
    for (int k = size - 1; k >= 0; --k) v = (v << 8) | b[at + static_cast<std::size_t>(k)];
    return size == 4 ? static_cast<std::int32_t>(v) : static_cast<std::int64_t>(v);
}

// The header of a current set followed by one template holding one entry up
// to its has-picture flag (set), so a test can append a picture block.
std::vector<std::uint8_t> EntryUpToPicture() {
    tv::MemoryStream s;
    const t_chaine8 tag = DetailTemplateTag("14022025");
    tv::WriteString8(s, tag);
    // The width-code byte, then the author as 8 bytes and the group as 4.
    ecrire_octet_stream(s, rtSingle);
    ecrire_int64_stream(s, 1);
    ecrire_entier_stream(s, 1);
    ecrire_entier_stream(s, 1);  // one template
    // Ident of the single template.
    ecrire_chaine_stream(s, "T");
    ecrire_entier_stream(s, 1);  // one entry
    ecrire_chaine_stream(s, "title");
    ecrire_entier_stream(s, 0);
    ecrire_chaine_stream(s, "");
    ecrire_chaine_stream(s, "");
    ecrire_entier_stream(s, 0);  // options
    ecrire_chaine_stream(s, "");
    ecrire_chaine_stream(s, "");
    ecrire_booleen_stream(s, true);
    ecrire_chaine_stream(s, "");
    ecrire_booleen_stream(s, true);  // has picture
    return s.TakeBytes();
}

}  // namespace

// Header of the current tag: bytes 0 to 7 hold the tag digits, byte 9 the real-width code, bytes
// 10 to 17 the author, 18 to 21 the group and 22 to 25 the template count, all little-endian.
TEST(DetailTemplateStream, CurrentHeaderLayoutAndRoundTripWithoutPictures) {
    auto set = FullSet(true);
    const auto bytes = Written(set, "14022025", rtSingle, false);
    ASSERT_GT(bytes.size(), 22u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "14022025");
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[9], 0);  // rtSingle
    EXPECT_EQ(LittleEndianAt(bytes, 10, 8), 7);
    EXPECT_EQ(LittleEndianAt(bytes, 18, 4), 3);
    EXPECT_EQ(LittleEndianAt(bytes, 22, 4), 2);  // templates
    // Writing also records the given author and group in the set itself.
    EXPECT_EQ(set.f_AuthorID, 7);
    EXPECT_EQ(set.f_GroupID, 3);
    // A tag held with its length byte is stored in the same digit form.
    tv::MemoryStream lengthForm;
    set.LLSPD_ecrire_sur_stream(lengthForm, CreerChaine8("14022025"), rtSingle, false, 7, 3);
    EXPECT_EQ(lengthForm.Bytes(), bytes);

    const auto back = ReadBack(bytes);
    EXPECT_TRUE(SimilarSets(back, set));
    EXPECT_EQ(back.f_AuthorID, 7);
    EXPECT_EQ(back.f_GroupID, 3);
    const auto& entry = back.get_ListeElemSailProductionDetails(0).get_ElemSailProductionDetails(0);
    // Pictures were not asked for, so the entry reads back with none, and each choice list keeps
    // one null picture per item.
    EXPECT_EQ(entry.f_picture, nullptr);  // not saved
    EXPECT_FALSE(entry.f_checked);        // not stored
    EXPECT_TRUE(entry.f_ManualOverride);
    const auto& choices = back.get_ListeElemSailProductionDetails(0).f_listeComboElems.get_comboElems(0);
    EXPECT_EQ(choices.f_Pictures, (std::vector<tv::DetailPictureRef>{nullptr, nullptr}));
}

// 0.1f has no exact binary form, so this checks that a float widened to 8 or 10 bytes and read
// back is the same float.
TEST(DetailTemplateStream, EveryRealWidthRoundTrips) {
    for (const t_ReelTypeEnum width : {rtSingle, rtDouble, rtExtended}) {
        auto set = FullSet(false);
        set.get_ListeElemSailProductionDetails(0).get_ElemSailProductionDetails(0).f_picturePrintWidth = 0.1f;
        const auto bytes = Written(set, "14022025", width, true);
        EXPECT_EQ(bytes[9], width);
        const auto back = ReadBack(bytes);
        EXPECT_TRUE(SimilarSets(back, set)) << int(width);
        EXPECT_EQ(
            back.get_ListeElemSailProductionDetails(0).get_ElemSailProductionDetails(0).f_picturePrintWidth,
            0.1f);
    }
    // Three entries of two reals each, 10 bytes instead of 4.
    auto a = FullSet(false), b = FullSet(false);
    // Extended reals take 6 bytes more than single ones: 3 entries × 2 print sizes × 6 = 36 bytes,
    // with nothing else differing.
    EXPECT_EQ(Written(b, "14022025", rtExtended, true).size() - Written(a, "14022025", rtSingle, true).size(),
              3u * 2u * 6u);
}

// Which fields a set of each tag carries: a field is there only when the tag
// is strictly later than the day it came in.
TEST(DetailTemplateStream, VersionGatesKeepOrDropEachField) {
    // Each flag says whether the read-back set holds the written value of one field group. Most
    // rows stand just before or just after a tag where a field appears, so each gate is pinned on
    // both sides.
    struct Row {
        const char* tag;
        bool shared, options, formulas, visibleAndFile, picture, printSize, id, choicePictures, manual, ids;
    };
    const Row rows[] = {
        {"06032016", false, false, false, false, false, false, false, false, false, false},
        {"07032016", true, false, false, false, false, false, false, false, false, false},
        {"08032016", true, true, false, false, false, false, false, false, false, false},
        {"03052022", true, true, false, false, false, false, false, false, false, false},
        {"04052022", true, true, true, false, false, false, false, false, false, false},
        {"10052022", true, true, true, false, false, false, false, false, false, false},
        {"11052022", true, true, true, true, false, false, false, false, false, false},
        {"23052022", true, true, true, true, true, false, false, false, false, false},
        {"24052022", true, true, true, true, true, true, false, false, false, false},
        {"23062022", true, true, true, true, true, true, true, false, false, false},
        {"24062022", true, true, true, true, true, true, true, true, false, false},
        {"02112022", true, true, true, true, true, true, true, true, false, false},
        {"30032023", true, true, true, true, true, true, true, true, false, false},
        {"31032023", true, true, true, true, true, true, true, true, true, false},
        {"03042023", true, true, true, true, true, true, true, true, true, true},
        {"14022025", true, true, true, true, true, true, true, true, true, true},
    };
    const t_ElemSailProductionDetails fresh;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        auto set = FullSet(true);
        // Double width and pictures are both asked for, so a field missing from the read is due to
        // the tag alone.
        const auto back = ReadBack(Written(set, r.tag, rtDouble, true));
        ASSERT_EQ(back.Count(), 2);
        EXPECT_EQ(std::string(back.get_ListeElemSailProductionDetails(1).f_ident), "genoa");
        const auto& t = back.get_ListeElemSailProductionDetails(0);
        const auto& e = t.get_ElemSailProductionDetails(0);
        const auto& full = set.get_ListeElemSailProductionDetails(0).get_ElemSailProductionDetails(0);
        EXPECT_EQ(e.f_title, full.f_title);
        EXPECT_EQ(e.f_value, full.f_value);
        EXPECT_EQ(e.f_comboRef, full.f_comboRef);
        EXPECT_EQ(e.f_datatype, full.f_datatype);
        // A field the tag does not carry reads back as its default: 0 options, empty texts, a
        // visible flag of true and print sizes of -1.
        EXPECT_EQ(e.f_optionElem, r.options ? full.f_optionElem : 0);
        EXPECT_EQ(e.f_valueFormula, r.formulas ? full.f_valueFormula : "");
        EXPECT_EQ(e.f_conditionFormula, r.formulas ? full.f_conditionFormula : "");
        EXPECT_EQ(e.f_elemVisibleFromFormula, r.visibleAndFile ? false : true);
        EXPECT_EQ(e.f_pictureFilename, r.visibleAndFile ? full.f_pictureFilename : "");
        EXPECT_EQ(e.f_picture != nullptr, r.picture);
        EXPECT_EQ(e.f_picturePrintWidth, r.printSize ? 42.5f : -1.0f);
        EXPECT_EQ(e.f_picturePrintHeight, r.printSize ? 17.25f : -1.0f);
        EXPECT_EQ(e.f_ID, r.id ? full.f_ID : "");
        // The written entry has manual override set, so it reads true only where the tag carries
        // it.
        EXPECT_EQ(e.f_ManualOverride, r.manual);
        const auto& c = t.f_listeComboElems.get_comboElems(0);
        EXPECT_EQ(c.f_ComboElemsName, "Cloth");
        EXPECT_EQ(c.f_SharedList, r.shared);
        EXPECT_EQ(c.f_ElemIDs, (std::vector<std::string>{"Dacron", "Mylar \xC3\xA9t\xC3\xA9"}));
        EXPECT_EQ(c.f_PictureFilenames, (std::vector<std::string>{r.choicePictures ? "dacron.jpg" : "", ""}));
        ASSERT_EQ(c.f_Pictures.size(), 2u);
        EXPECT_EQ(c.f_Pictures[0] != nullptr, r.choicePictures);
        // Author and group read -1 when the tag does not carry them.
        EXPECT_EQ(back.f_AuthorID, r.ids ? 7 : -1);
        EXPECT_EQ(back.f_GroupID, r.ids ? 3 : -1);
    }
}

TEST(DetailTemplateStream, OldSetsUseShortStringBlocksAndFourByteReals) {
    t_ListeListeElemSailProductionDetails set;
    auto t = std::make_unique<t_ListeElemSailProductionDetails>();
    t->f_ident = "Jib";
    t->ajouter(std::make_unique<t_ElemSailProductionDetails>());
    set.ajouter(std::move(t));
    // tag, width code, count; ident; count, entry (3 texts, kind, no options); no lists
    const auto bytes = Written(set, "01012016", rtDouble, true);
    // 9 + 4 + 256 + 4 + 772 + 4 = 1049 bytes. Each short string is a 256-byte block of one length
    // byte and 255 characters, whatever its text.
    EXPECT_EQ(bytes.size(), 9u + 4u + 256u + 4u + (3u * 256u + 4u) + 4u);
    // The ident's block starts at byte 13, right after the 9 leading bytes and the 4-byte template
    // count.
    EXPECT_EQ(bytes[13], 3);  // the block's length byte
    EXPECT_EQ(std::string(bytes.begin() + 14, bytes.begin() + 17), "Jib");

    // Between 23052022 and 22092024 print sizes are stored but not their width:
    // they are written as 4-byte reals whatever width is asked.
    auto full = FullSet(false);
    // The reader must assume the same 4-byte width for a tag in that span, or the round trip would
    // fall out of step.
    EXPECT_TRUE(SimilarSets(ReadBack(Written(full, "01012024", rtExtended, true)), full));
}

// A 256-character value does not fit a short-string block, whose limit is 255 characters. The
// write throws, and the stream keeps only its 4 earlier bytes, so nothing partial is left.
TEST(DetailTemplateStream, TooLongShortStringIsRefusedAndNothingIsWritten) {
    auto set = FullSet(false);
    set.get_ListeElemSailProductionDetails(1).get_ElemSailProductionDetails(0).f_value =
        std::string(256, 'x');
    tv::MemoryStream s;
    ecrire_entier_stream(s, 99);  // what the stream held before
    EXPECT_THROW(set.LLSPD_ecrire_sur_stream(s, DetailTemplateTag("01012016"), rtSingle, false, 1, 1),
                 EShortStringConvertError);
    EXPECT_EQ(s.Size(), 4);
    set.get_ListeElemSailProductionDetails(1).get_ElemSailProductionDetails(0).f_value =
        std::string(255, 'x');
    // 255 characters fit.
    EXPECT_NO_THROW(set.LLSPD_ecrire_sur_stream(s, DetailTemplateTag("01012016"), rtSingle, false, 1, 1));
    // UTF-16 texts have no such limit.
    set.get_ListeElemSailProductionDetails(1).get_ElemSailProductionDetails(0).f_value =
        std::string(300, 'x');
    // Under this tag texts are no longer short-string blocks, so 300 characters round-trip.
    EXPECT_TRUE(SimilarSets(ReadBack(Written(set, "02112022", rtSingle, false)), set));
}

// The bytes of an old short-string block are taken as Windows-1252, so the byte 0xE9 reads back as
// the two UTF-8 bytes C3 A9.
TEST(DetailTemplateStream, ShortStringsOfEarlierVersionsReadAsWindows1252) {
    tv::MemoryStream s;
    tv::WriteString8(s, DetailTemplateTag("01012020"));
    ecrire_entier_stream(s, 1);
    // block[0] is the length, and the characters follow from block[1].
    tv::ShortStringBlock block{};
    block[0] = 4;
    block[1] = 'V';
    block[2] = 0xE9;  // é
    block[3] = 'l';
    block[4] = 'e';
    ecrire_shortstring_stream(s, block);
    // Zero entries and zero lists, so the ident alone is checked.
    ecrire_entier_stream(s, 0);  // entries
    ecrire_entier_stream(s, 0);  // lists
    s.SetPosition(0);
    t_ListeListeElemSailProductionDetails set;
    ASSERT_EQ(set.LLSPD_lire_from_stream(s, false), "");
    EXPECT_EQ(set.get_ListeElemSailProductionDetails(0).f_ident, "V\xC3\xA9le");
}

// A tag later than the newest known one is refused with this text. The set is cleared and its ids
// reset to -1, even though it held templates and author 5.
TEST(DetailTemplateStream, TooNewSetIsRefusedAndEmptyStreamGivesEmptySet) {
    auto full = FullSet(false);
    for (const char* tag : {"15022025", "01012026"}) {
        auto set = FullSet(false);
        set.f_AuthorID = 5;
        tv::MemoryStream s(Written(full, tag, rtSingle, false));
        EXPECT_EQ(
            set.LLSPD_lire_from_stream(s, false),
            "Error: Production details template file is too new to be loaded by this version of Tervane! "
            "Please contact support.");
        EXPECT_EQ(set.Count(), 0);
        EXPECT_EQ(set.f_AuthorID, -1);
        EXPECT_EQ(set.f_GroupID, -1);
    }
    // The tag alone decides: no width byte after it, or an unknown width
    // code, still gives the "too new" text.
    for (const int width_code : {-1, 7}) {
        SCOPED_TRACE(width_code);
        tv::MemoryStream s;
        tv::WriteString8(s, DetailTemplateTag("01012030"));
        if (width_code >= 0) ecrire_octet_stream(s, static_cast<std::uint8_t>(width_code));
        s.SetPosition(0);
        auto set = FullSet(false);
        EXPECT_EQ(
            set.LLSPD_lire_from_stream(s, false),
            "Error: Production details template file is too new to be loaded by this version of Tervane! "
            "Please contact support.");
        EXPECT_EQ(set.Count(), 0);
    }
    // An empty stream is no error: the set ends empty with both ids -1.
    auto set = FullSet(false);
    set.f_GroupID = 4;
    tv::MemoryStream empty;
    EXPECT_EQ(set.LLSPD_lire_from_stream(empty, false), "");
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.f_AuthorID, -1);
    EXPECT_EQ(set.f_GroupID, -1);
}

// Every prefix, from 1 byte to one short of the whole, for a current, a middle and an old tag,
// must throw EReadError. Each must also leave the set empty with author -1, whatever the set held
// before.
TEST(DetailTemplateStream, TruncationAnywhereRaisesAndLeavesTheSetEmpty) {
    for (const char* tag : {"14022025", "01012022", "01012016"}) {
        auto full = FullSet(true);
        const auto bytes = Written(full, tag, rtExtended, true);
        for (std::size_t n = 1; n < bytes.size(); ++n) {
            tv::MemoryStream s(bytes.data(), n);
            auto set = FullSet(false);
            EXPECT_THROW(set.LLSPD_lire_from_stream(s, false), EReadError) << tag << " at " << n;
            ASSERT_EQ(set.Count(), 0) << tag << " at " << n;
            EXPECT_EQ(set.f_AuthorID, -1);
        }
    }
}

// Counts are checked against the bytes left: 0x7FFFFFFF, -1, and 2 where only one template's bytes
// follow, all throw EReadError.
TEST(DetailTemplateStream, CountsBeyondTheBytesLeftAreRefused) {
    struct Case {
        const char* what;
        std::int32_t templates;
    };
    for (const Case c : {Case{"huge", 0x7FFFFFFF}, Case{"negative", -1}, Case{"just too many", 2}}) {
        tv::MemoryStream s;
        tv::WriteString8(s, DetailTemplateTag("14022025"));
        ecrire_octet_stream(s, rtSingle);
        ecrire_int64_stream(s, 1);
        ecrire_entier_stream(s, 1);
        ecrire_entier_stream(s, c.templates);
        ecrire_chaine_stream(s, "T");
        ecrire_entier_stream(s, 0);
        ecrire_entier_stream(s, 0);
        s.SetPosition(0);
        t_ListeListeElemSailProductionDetails set;
        EXPECT_THROW(set.LLSPD_lire_from_stream(s, false), EReadError) << c.what;
    }
    // A text claiming 2^30 units.
    tv::MemoryStream s;
    tv::WriteString8(s, DetailTemplateTag("14022025"));
    ecrire_octet_stream(s, rtSingle);
    ecrire_int64_stream(s, 1);
    ecrire_entier_stream(s, 1);
    ecrire_entier_stream(s, 1);
    // Where the first template's ident length belongs: a length of 2^30 units with no bytes after
    // it.
    ecrire_entier_stream(s, 1 << 30);
    s.SetPosition(0);
    t_ListeListeElemSailProductionDetails set;
    EXPECT_THROW(set.LLSPD_lire_from_stream(s, false), EReadError);
}

// After the has-picture flag the reader takes an int and a 64-bit byte length. A length of 2^40
// with only 64 bytes left must throw.
TEST(DetailTemplateStream, BadPictureBlocksAndWidthCodesAreRefused) {
    {
        tv::MemoryStream s(EntryUpToPicture());
        s.Seek(0, tv::SeekOrigin::End);
        ecrire_entier_stream(s, 1);
        ecrire_int64_stream(s, std::int64_t{1} << 40);
        for (int k = 0; k < 64; ++k) ecrire_octet_stream(s, 0);
        s.SetPosition(0);
        t_ListeListeElemSailProductionDetails set;
        EXPECT_THROW(set.LLSPD_lire_from_stream(s, false), EReadError);
    }
    {
        tv::MemoryStream s(EntryUpToPicture());
        s.Seek(0, tv::SeekOrigin::End);
        ecrire_entier_stream(s, 1);
        // A length of 4 that fits, but the 4 bytes are not a JPEG.
        ecrire_int64_stream(s, 4);
        ecrire_entier_stream(s, 0x12345678);  // not a JPEG
        s.SetPosition(0);
        t_ListeListeElemSailProductionDetails set;
        EXPECT_THROW(set.LLSPD_lire_from_stream(s, false), EReadError);
    }
    auto full = FullSet(false);
    auto bytes = Written(full, "14022025", rtSingle, false);
    // Byte 9 holds the width code, and 3 is not one of the three widths. Under the current tag
    // this gives a read error rather than the too-new text.
    bytes[9] = 3;
    tv::MemoryStream s(bytes);
    t_ListeListeElemSailProductionDetails set;
    EXPECT_THROW(set.LLSPD_lire_from_stream(s, false), EReadError);
}

// A picture read from a stream keeps its JPEG bytes along with its bitmap, and writing it again
// uses those bytes.
TEST(DetailTemplateStream, UnchangedPicturesAreWrittenBackWithTheirOwnBytes) {
    auto full = FullSet(true);
    const auto first = Written(full, "14022025", rtSingle, true);
    auto back = ReadBack(first);
    const auto& picture =
        back.get_ListeElemSailProductionDetails(0).get_ElemSailProductionDetails(0).f_picture;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->bitmap.Width(), 16);
    EXPECT_EQ(picture->bitmap.Height(), 8);
    ASSERT_TRUE(tv::LooksLikeJpeg(picture->jpeg));

    // Read and written again, byte for byte: no new encoding.
    auto copy = t_ListeListeElemSailProductionDetails(back);
    EXPECT_EQ(Written(copy, "14022025", rtSingle, true), first);

    // A picture replaced by one made here is encoded anew.
    back.get_ListeElemSailProductionDetails(0).get_ElemSailProductionDetails(0).f_picture =
        tv::MakeDetailPicture(tv::test::SmallPicture(20, 10));
    // The 20 by 10 picture made here has no stored bytes yet, so it is encoded on writing and
    // reads back 20 wide.
    const auto again = ReadBack(Written(back, "14022025", rtSingle, true));
    EXPECT_EQ(again.get_ListeElemSailProductionDetails(0)
                  .get_ElemSailProductionDetails(0)
                  .f_picture->bitmap.Width(),
              20);
}

// With sort set, templates are ordered by name ignoring case. The two spellings of mainsail come
// out lowercase first, as pinned here.
TEST(DetailTemplateStream, SortingOrdersTemplatesAlphabetically) {
    t_ListeListeElemSailProductionDetails set;
    for (const char* name : {"genoa", "Mainsail", "Gennaker", "Code 0", "mainsail"}) {
        auto t = std::make_unique<t_ListeElemSailProductionDetails>();
        t->f_ident = name;
        set.ajouter(std::move(t));
    }
    const auto bytes = Written(set, "14022025", rtSingle, false);
    std::vector<std::string> names;
    const auto sorted = ReadBack(bytes, true);
    for (int i = 0; i < sorted.Count(); ++i)
        names.push_back(sorted.get_ListeElemSailProductionDetails(i).f_ident);
    EXPECT_EQ(names, (std::vector<std::string>{"Code 0", "Gennaker", "genoa", "mainsail", "Mainsail"}));
    // Without sorting the written order holds, with genoa first.
    EXPECT_EQ(ReadBack(bytes, false).get_ListeElemSailProductionDetails(0).f_ident, "genoa");
}

// Three IDs but only one file name and two pictures. The writer fills the missing file names with
// empty ones and the missing pictures with none, so each list reads back with three slots.
TEST(DetailTemplateStream, ChoicesWithShortParallelListsWriteEmptyNamesAndNoPicture) {
    t_ListeListeElemSailProductionDetails set;
    auto t = std::make_unique<t_ListeElemSailProductionDetails>();
    auto c = std::make_unique<t_comboElems>();
    c->f_ComboElemsName = "Hardware";
    c->f_ElemIDs = {"Ring", "Slide", "Shackle"};
    c->f_PictureFilenames = {"ring.jpg"};
    c->f_Pictures = {tv::MakeDetailPicture(tv::test::SmallPicture()), nullptr};
    t->f_listeComboElems.ajouter(std::move(c));
    set.ajouter(std::move(t));
    const auto back = ReadBack(Written(set, "14022025", rtSingle, true));
    const auto& read = back.get_ListeElemSailProductionDetails(0).f_listeComboElems.get_comboElems(0);
    EXPECT_EQ(read.f_PictureFilenames, (std::vector<std::string>{"ring.jpg", "", ""}));
    ASSERT_EQ(read.f_Pictures.size(), 3u);
    EXPECT_NE(read.f_Pictures[0], nullptr);
    EXPECT_EQ(read.f_Pictures[1], nullptr);
    EXPECT_EQ(read.f_Pictures[2], nullptr);
}

// LoadFromStream adds what it reads after the lists already held: one present plus two read gives
// three, with the read ones at positions 1 and 2.
TEST(DetailTemplateStream, ChoiceListsReadIntoATemplateAreAppended) {
    auto full = FullSet(false);
    tv::MemoryStream s;
    const t_chaine8 tag = DetailTemplateTag("14022025");
    // Only the first template's two choice lists are written, with the current tag and
    // single-width reals.
    full.get_ListeElemSailProductionDetails(0).f_listeComboElems.ecrire_sur_stream(s, tag, rtSingle, false);
    s.SetPosition(0);
    t_listeComboElems lists;
    lists.ajouter(std::make_unique<t_comboElems>());
    lists.LoadFromStream(s, tag, rtSingle);
    ASSERT_EQ(lists.Count(), 3);
    EXPECT_EQ(lists.get_comboElems(1).f_ComboElemsName, "Cloth");
    EXPECT_EQ(lists.get_comboElems(2).f_ComboElemsName, "Colours");
}
