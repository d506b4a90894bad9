/*
 * Tests the detail-template model at three levels: single entries with option bits, similarity
 * checks and picture loading; choice lists whose IDs, picture file names and pictures are kept as
 * parallel vectors; and the owning collections of lists, entries and templates with their set,
 * move, insert, lookup and copy rules. The last test covers shared choice lists, which flow from a
 * reference template into the other templates of a set. Local helpers build templates from titles,
 * build choice lists whose file name is the ID plus ".png", and read titles back in order.
 */
#include "config/detail_template.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/tests/detail_template_fixture.h"
#include "foundation/errors.h"
#include "platform/bmp_codec.h"
#include "testsupport/temp_dir.h"

namespace {

using Entry = t_ElemSailProductionDetails;

// Collects titles in index order, so order-sensitive checks can compare a template with a plain
// vector.
std::vector<std::string> Titles(const t_ListeElemSailProductionDetails& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.Count(); ++i) out.push_back(t.get_ElemSailProductionDetails(i).f_title);
    return out;
}

// Appends one default entry per title in the given order; the template takes ownership of each
// entry.
t_ListeElemSailProductionDetails TemplateOf(std::initializer_list<const char*> titles) {
    t_ListeElemSailProductionDetails t;
    for (const char* title : titles) {
        auto e = std::make_unique<Entry>();
        e->f_title = title;
        t.ajouter(std::move(e));
    }
    return t;
}

// Each choice gets the file name ID plus ".png" and no picture, so {"a","b"} gives file names
// "a.png","b.png" and two null pictures.
std::unique_ptr<t_comboElems> ChoiceList(const std::string& name, bool shared,
                                         std::vector<std::string> choices) {
    auto c = std::make_unique<t_comboElems>();
    c->f_ComboElemsName = name;
    c->f_SharedList = shared;
    for (const auto& id : choices) c->AjouterElem(id, id + ".png", nullptr);
    return c;
}

}  // namespace

// Each accessor pair owns one bit: 1 hidden, 2 same line, 4 hidden from template, 8 not printed.
TEST(DetailEntry, OptionBitsSetAndClearOneBitEach) {
    struct Bit {
        int value;
        std::function<bool(const Entry&)> get;
        std::function<void(Entry&, bool)> set;
    };
    const Bit bits[] = {
        {1, &Entry::Option_Hidden, &Entry::SetOption_Hidden},
        {2, &Entry::Option_MemeLigne, &Entry::SetOption_MemeLigne},
        {4, &Entry::Option_HiddenFromTemplate, &Entry::SetOption_HiddenFromTemplate},
        {8, &Entry::Option_NotPrintedFromTemplate, &Entry::SetOption_NotPrintedFromTemplate},
    };
    // Starting from 0x30, which holds no option bit, setting hidden must give 0x31, and setting it
    // again must leave 0x31.
    for (const Bit& b : bits) {
        Entry e;
        e.f_optionElem = 0x30;  // bits the options do not own stay
        b.set(e, true);
        EXPECT_EQ(e.f_optionElem, 0x30 | b.value);
        EXPECT_TRUE(b.get(e));
        b.set(e, true);
        EXPECT_EQ(e.f_optionElem, 0x30 | b.value);
        // 0x3F holds the four option bits plus the two foreign ones; clearing bit 4 must give
        // 0x3B, so only the target bit changes.
        e.f_optionElem = 0x3F;
        b.set(e, false);
        EXPECT_EQ(e.f_optionElem, 0x3F & ~b.value);
        EXPECT_FALSE(b.get(e));
    }
}

// Changes one field at a time on a copy of a full entry and checks which of the nine flags make
// IsElemSailProductionDetailsSimilar compare it.
TEST(DetailEntry, SimilarityTestsEachFieldOnlyWhenAsked) {
    // Argument order: values, checked, hidden, same line, hidden from template,
    // not printed, value formula, condition formula, visible from formula.
    struct Case {
        const char* what;
        std::function<void(Entry&)> change;
        int flag;  // index of the flag that makes it count, -1 = always counts
    };
    // Width +2e-6 must count as different, while +5e-7 at the end must not, so print widths are
    // compared with a tolerance between those two steps.
    const Case cases[] = {
        {"title", [](Entry& e) { e.f_title = "cloth"; }, -1},
        {"id", [](Entry& e) { e.f_ID += "x"; }, -1},
        {"datatype", [](Entry& e) { e.f_datatype = 4; }, -1},
        {"combo ref", [](Entry& e) { e.f_comboRef = "Colours"; }, -1},
        {"picture file", [](Entry& e) { e.f_pictureFilename = "other.jpg"; }, -1},
        {"print width 2e-6", [](Entry& e) { e.f_picturePrintWidth += 2e-6f; }, -1},
        {"print height", [](Entry& e) { e.f_picturePrintHeight = -1.0f; }, -1},
        {"value", [](Entry& e) { e.f_value = "Mylar"; }, 0},
        {"checked", [](Entry& e) { e.f_checked = false; }, 1},
        {"hidden", [](Entry& e) { e.SetOption_Hidden(true); }, 2},
        {"same line", [](Entry& e) { e.SetOption_MemeLigne(false); }, 3},
        {"hidden from template", [](Entry& e) { e.SetOption_HiddenFromTemplate(true); }, 4},
        {"not printed", [](Entry& e) { e.SetOption_NotPrintedFromTemplate(false); }, 5},
        {"value formula", [](Entry& e) { e.f_valueFormula.clear(); }, 6},
        {"condition formula", [](Entry& e) { e.f_conditionFormula.clear(); }, 7},
        {"visible from formula", [](Entry& e) { e.f_elemVisibleFromFormula = true; }, 8},
    };
    // The changes below only differ from this entry if it has a value, formulas that are not
    // empty, and same line and not printed set, which the dissimilar expectations require.
    const auto ref = tv::test::FullEntry("Cloth", false);
    // Builds the flags: with allFlags each is true except onlyFlag, otherwise only onlyFlag is
    // true; onlyFlag 2 without allFlags gives {0,0,1,0,0,0,0,0,0}, and -1 gives all on or all off.
    auto similar = [&ref](const Entry& e, int onlyFlag, bool allFlags) {
        bool f[9];
        for (int k = 0; k < 9; ++k) f[k] = allFlags ? k != onlyFlag : k == onlyFlag;
        return e.IsElemSailProductionDetailsSimilar(*ref, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7],
                                                    f[8]);
    };
    for (const Case& c : cases) {
        Entry e(*ref);
        c.change(e);
        // Unflagged fields must differ with all flags on and with all off; a flagged field must
        // differ when only its flag is on and be ignored when only its flag is off.
        if (c.flag < 0) {
            EXPECT_FALSE(similar(e, -1, true)) << c.what;
            EXPECT_FALSE(similar(e, -1, false)) << c.what;
        } else {
            EXPECT_FALSE(similar(e, c.flag, false)) << c.what;  // its own flag only
            EXPECT_TRUE(similar(e, c.flag, true)) << c.what;    // every flag but its own
        }
    }
    // A width change below the tolerance, together with a different picture, still compares
    // similar with all flags on.
    Entry close(*ref);
    close.f_picturePrintWidth += 5e-7f;
    close.f_picture = tv::MakeDetailPicture(tv::test::SmallPicture());  // pictures are not compared
    EXPECT_TRUE(similar(close, -1, true));
}

// After copying, the target matches with all nine flags on, also takes manual override and
// checked, and clearing its picture leaves the source's in place.
TEST(DetailEntry, CopiesTakeEveryField) {
    const auto source = tv::test::FullEntry("Cloth", true);
    Entry target;
    target.copierValeursFrom(*source);
    EXPECT_TRUE(target.IsElemSailProductionDetailsSimilar(*source, true, true, true, true, true, true, true,
                                                          true, true));
    EXPECT_TRUE(target.f_ManualOverride);
    EXPECT_TRUE(target.f_checked);
    ASSERT_NE(target.f_picture, nullptr);
    target.ClearPicture();
    EXPECT_NE(source->f_picture, nullptr);  // the source keeps its own
}

// LoadPictureFromFile trims spaces around the file name and replaces a picture already present, so
// the 5-wide file wins over the small one set first.
TEST(DetailEntry, PicturesLoadFromExistingFilesOnly) {
    tv::test::TempDir dir;
    const auto file = dir / "logo.bmp";
    tv::WriteBmpFile(file, tv::test::SmallPicture(5, 3));
    Entry e;
    e.f_picture = tv::MakeDetailPicture(tv::test::SmallPicture());
    e.f_pictureFilename = "  " + file.string() + " ";
    e.LoadPictureFromFile();
    ASSERT_NE(e.f_picture, nullptr);
    EXPECT_EQ(e.f_picture->bitmap.Width(), 5);
    // An empty, blank or missing file name sets the picture to null instead of keeping the
    // previous one.
    for (const std::string& name : {std::string(""), std::string("   "), (dir / "missing.bmp").string()}) {
        e.f_pictureFilename = name;
        e.LoadPictureFromFile();
        EXPECT_EQ(e.f_picture, nullptr) << name;
    }

    // Entry "b" has a picture but a missing file, and "c" has an ID with no file name or picture
    // slot.
    t_comboElems c;
    c.AjouterElem("a", file.string(), nullptr);
    c.AjouterElem("b", (dir / "missing.bmp").string(), tv::MakeDetailPicture(tv::test::SmallPicture()));
    c.f_ElemIDs.push_back("c");  // no file name or picture entry yet
    // An index reloads only that entry, so "b" keeps its picture here.
    c.LoadPictureFromFiles(0);
    EXPECT_NE(c.f_Pictures[0], nullptr);
    EXPECT_NE(c.f_Pictures[1], nullptr);  // only entry 0 reloaded
    // With -1 each entry is reloaded: f_Pictures grows to match the three IDs, "b" loses its
    // picture because its file is missing, and "c" gets a null slot.
    c.LoadPictureFromFiles(-1);
    ASSERT_EQ(c.f_Pictures.size(), 3u);
    EXPECT_NE(c.f_Pictures[0], nullptr);
    EXPECT_EQ(c.f_Pictures[1], nullptr);
    EXPECT_EQ(c.f_Pictures[2], nullptr);
}

// MoveElem removes the item at the first index and reinserts it at the second, moving ID, file
// name and picture together: moving 1 to 3 turns a,b,c,d into a,c,d,b.
TEST(DetailChoiceList, EditingKeepsTheThreeListsInStep) {
    auto c = ChoiceList("Cloth", false, {"a", "b", "c", "d"});
    c->f_Pictures[1] = tv::MakeDetailPicture(tv::test::SmallPicture());
    c->MoveElem(1, 3);
    EXPECT_EQ(c->f_ElemIDs, (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_EQ(c->f_PictureFilenames, (std::vector<std::string>{"a.png", "c.png", "d.png", "b.png"}));
    EXPECT_NE(c->f_Pictures[3], nullptr);
    c->MoveElem(3, 0);
    EXPECT_EQ(c->f_ElemIDs, (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_NE(c->f_Pictures[0], nullptr);
    // Removing index 0 drops "b" and its picture, leaving three null pictures.
    c->SupprimerElem(0);
    EXPECT_EQ(c->f_ElemIDs, (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(c->f_PictureFilenames, (std::vector<std::string>{"a.png", "c.png", "d.png"}));
    EXPECT_EQ(c->f_Pictures, (std::vector<tv::DetailPictureRef>(3)));
    // With three entries, 3 and -1 are out of range as source or target and throw EListError.
    EXPECT_THROW(c->SupprimerElem(3), EListError);
    EXPECT_THROW(c->MoveElem(0, 3), EListError);
    EXPECT_THROW(c->MoveElem(-1, 0), EListError);

    // ClearPictures nulls the pictures but keeps their slots; ViderPictures empties the picture
    // vector and leaves the IDs untouched.
    c->f_Pictures[2] = tv::MakeDetailPicture(tv::test::SmallPicture());
    c->ClearPictures();
    EXPECT_EQ(c->f_Pictures, (std::vector<tv::DetailPictureRef>(3)));
    c->ViderPictures();
    EXPECT_TRUE(c->f_Pictures.empty());
    EXPECT_EQ(c->f_ElemIDs.size(), 3u);
}

// Each case changes one attribute on a copy and must break IsComboElemsSimilar: name case, shared
// flag, ID case, order and the number of file names all count.
TEST(DetailChoiceList, SimilarityAndLookupByName) {
    const auto a = ChoiceList("Cloth", true, {"x", "y"});
    struct Case {
        const char* what;
        std::function<void(t_comboElems&)> change;
    };
    const Case cases[] = {
        {"name case", [](t_comboElems& c) { c.f_ComboElemsName = "cloth"; }},
        {"shared", [](t_comboElems& c) { c.f_SharedList = false; }},
        {"choice", [](t_comboElems& c) { c.f_ElemIDs[1] = "Y"; }},
        {"order", [](t_comboElems& c) { c.MoveElem(0, 1); }},
        {"file name", [](t_comboElems& c) { c.f_PictureFilenames[0] = "z.png"; }},
        {"fewer file names", [](t_comboElems& c) { c.f_PictureFilenames.pop_back(); }},
    };
    for (const Case& c : cases) {
        t_comboElems b(*a);
        EXPECT_TRUE(b.IsComboElemsSimilar(*a));
        c.change(b);
        EXPECT_FALSE(b.IsComboElemsSimilar(*a)) << c.what;
    }

    // GetListIndexFromRef matches the whole name ignoring case, so "COLOURS" finds 1 and "Colour"
    // gives -1.
    t_listeComboElems lists;
    lists.ajouter(ChoiceList("Cloth", false, {"x"}));
    lists.ajouter(ChoiceList("Colours", false, {"red", "blue"}));
    EXPECT_EQ(lists.GetListIndexFromRef("COLOURS"), 1);
    EXPECT_EQ(lists.GetListIndexFromRef("Colour"), -1);
    std::vector<std::string> strings{"stale"};
    // The fill methods replace the vector's content instead of appending, and leave it empty when
    // no list has the name.
    lists.FillStringsWithComboNames(strings);
    EXPECT_EQ(strings, (std::vector<std::string>{"Cloth", "Colours"}));
    lists.FillStringsWithComboElems(strings, "colours");
    EXPECT_EQ(strings, (std::vector<std::string>{"red", "blue"}));
    lists.FillStringsWithComboElems(strings, "none");
    EXPECT_TRUE(strings.empty());

    // The copy constructor copies the choice lists deeply, so adding an ID to the copy leaves the
    // original's list at one ID.
    t_listeComboElems copy(lists);
    EXPECT_TRUE(copy.IsListeComboElemsSimilar(lists));
    copy.get_comboElems(0).f_ElemIDs.push_back("more");
    EXPECT_FALSE(copy.IsListeComboElemsSimilar(lists));
    EXPECT_EQ(lists.get_comboElems(0).f_ElemIDs.size(), 1u);  // a deep copy
}

// set_comboElems on an existing index hands back the list it replaced; a negative index or a get
// at Count throws EListError.
TEST(DetailTemplateLists, SetHandsBackTheReplacedItemAndAppendsPastTheEnd) {
    t_listeComboElems lists;
    lists.ajouter(ChoiceList("A", false, {}));
    auto old = lists.set_comboElems(0, ChoiceList("B", false, {}));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->f_ComboElemsName, "A");
    // Past the end the item is appended at the next free index instead of the one given, and null
    // is returned: with one list present, index 5 puts "C" at index 1.
    EXPECT_EQ(lists.set_comboElems(5, ChoiceList("C", false, {})), nullptr);
    EXPECT_EQ(lists.Count(), 2);
    EXPECT_EQ(lists.get_comboElems(1).f_ComboElemsName, "C");
    EXPECT_THROW(lists.set_comboElems(-1, nullptr), EListError);
    EXPECT_THROW(lists.get_comboElems(2), EListError);

    // Template entries follow the same rule: replacing index 1 returns the old "b" entry.
    auto t = TemplateOf({"a", "b"});
    auto e = std::make_unique<Entry>();
    e->f_title = "z";
    auto previous = t.set_ElemSailProductionDetails(1, std::move(e));
    EXPECT_EQ(previous->f_title, "b");
    EXPECT_EQ(Titles(t), (std::vector<std::string>{"a", "z"}));

    // The set of templates follows it too, both for replacing and for appending past the end.
    t_ListeListeElemSailProductionDetails set;
    set.ajouter(std::make_unique<t_ListeElemSailProductionDetails>(TemplateOf({"a"})));
    auto handedBack =
        set.set_ListeElemSailProductionDetails(0, std::make_unique<t_ListeElemSailProductionDetails>());
    EXPECT_EQ(handedBack->Count(), 1);
    EXPECT_EQ(set.set_ListeElemSailProductionDetails(1, std::make_unique<t_ListeElemSailProductionDetails>()),
              nullptr);
    EXPECT_EQ(set.Count(), 2);
}

// MoveUp(i) swaps entry i with i-1 and MoveDown(i) with i+1; at the edges or out of range (up 0,
// down 2, 3, -1) nothing moves. From a,b,c, MoveUp(2) gives a,c,b and MoveDown(0) gives c,a,b.
TEST(DetailTemplate, MovesInsertsAndLookups) {
    auto t = TemplateOf({"a", "b", "c"});
    t.MoveUp(0);
    t.MoveDown(2);
    t.MoveUp(3);
    t.MoveDown(-1);
    EXPECT_EQ(Titles(t), (std::vector<std::string>{"a", "b", "c"}));
    t.MoveUp(2);
    EXPECT_EQ(Titles(t), (std::vector<std::string>{"a", "c", "b"}));
    t.MoveDown(0);
    EXPECT_EQ(Titles(t), (std::vector<std::string>{"c", "a", "b"}));

    auto e = std::make_unique<Entry>();
    e->f_title = "Tack ring";
    e->f_ID = "TR-1";
    // inserer accepts an index equal to Count and returns the index used; 5 with Count 4 throws.
    EXPECT_EQ(t.inserer(3, std::move(e)), 3);
    EXPECT_THROW(t.inserer(5, std::make_unique<Entry>()), EListError);
    // Title and ID lookups ignore case but need the whole string, so "TR" finds nothing.
    EXPECT_EQ(t.FindIndexElemByTitle("TACK RING"), 3);
    EXPECT_EQ(t.FindIndexElemByID("tr-1"), 3);
    EXPECT_EQ(t.FindIndexElemByID("TR"), -1);
    t.supprimer(0);
    EXPECT_EQ(Titles(t), (std::vector<std::string>{"a", "b", "Tack ring"}));

    t.f_ident = "Jib";
    t.f_listeComboElems.ajouter(ChoiceList("Cloth", false, {"x"}));
    // vider(false) removes only the entries; vider(true) also clears the identifier and the choice
    // lists.
    t.vider(false);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.f_ident, "Jib");
    EXPECT_EQ(t.f_listeComboElems.Count(), 1);
    t.vider(true);
    EXPECT_EQ(t.f_ident, "");
    EXPECT_EQ(t.f_listeComboElems.Count(), 0);
}

// transfererFrom copies author and group IDs and leaves a set similar to the source, even though
// the target held a template first.
TEST(DetailTemplate, CopiesAreDeepAndSimilar) {
    auto set = tv::test::FullSet(true);
    set.f_AuthorID = 12;
    set.f_GroupID = 4;
    t_ListeListeElemSailProductionDetails copy;
    copy.ajouter(std::make_unique<t_ListeElemSailProductionDetails>());
    copy.transfererFrom(set);
    EXPECT_EQ(copy.f_AuthorID, 12);
    EXPECT_EQ(copy.f_GroupID, 4);
    EXPECT_TRUE(tv::test::SimilarSets(copy, set));
    // Edits to the copy's entry and choice list leave the source's title and two IDs in place, so
    // both levels are copied deeply.
    copy.get_ListeElemSailProductionDetails(0).get_ElemSailProductionDetails(0).f_title = "changed";
    copy.get_ListeElemSailProductionDetails(0).f_listeComboElems.get_comboElems(0).f_ElemIDs.clear();
    EXPECT_EQ(set.get_ListeElemSailProductionDetails(0).get_ElemSailProductionDetails(0).f_title, "Cloth");
    EXPECT_EQ(set.get_ListeElemSailProductionDetails(0).f_listeComboElems.get_comboElems(0).f_ElemIDs.size(),
              2u);
    EXPECT_FALSE(tv::test::SimilarSets(copy, set));

    // Identifier lookup ignores case but needs the whole identifier; the fixture set has its match
    // at index 1.
    EXPECT_EQ(set.GetIdListeFromIdent("GENOA"), 1);
    EXPECT_EQ(set.GetIdListeFromIdent("gen"), -1);
    // Emptying the set also resets author and group IDs to -1.
    set.vider();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.f_AuthorID, -1);
    EXPECT_EQ(set.f_GroupID, -1);
}

// Names match after trimming and ignoring case. A shared reference list replaces the local one
// with its choices and pictures; a local list flagged shared loses the flag and keeps its choices
// when the reference's list is unshared or absent; shared reference lists missing locally are
// appended, so Count is 3 local plus "Hardware".
TEST(DetailTemplate, SharedListsComeFromTheReferenceTemplate) {
    t_ListeElemSailProductionDetails ref;
    ref.f_listeComboElems.ajouter(ChoiceList("Cloth", true, {"Dacron", "Mylar"}));
    ref.f_listeComboElems.ajouter(ChoiceList("Colours", false, {"red"}));
    ref.f_listeComboElems.ajouter(ChoiceList("Hardware", true, {"ring"}));
    ref.f_listeComboElems.get_comboElems(0).f_Pictures[1] = tv::MakeDetailPicture(tv::test::SmallPicture());

    t_ListeElemSailProductionDetails t;
    t.f_listeComboElems.ajouter(ChoiceList("  CLOTH ", false, {"old"}));
    t.f_listeComboElems.ajouter(ChoiceList("Colours", true, {"blue"}));
    t.f_listeComboElems.ajouter(ChoiceList("Battens", true, {"full"}));
    t.GetSharedListsFromRef(ref);

    ASSERT_EQ(t.f_listeComboElems.Count(), 4);
    const auto& cloth = t.f_listeComboElems.get_comboElems(0);
    EXPECT_TRUE(cloth.IsComboElemsSimilar(ref.f_listeComboElems.get_comboElems(0)));
    EXPECT_NE(cloth.f_Pictures[1], nullptr);
    const auto& colours = t.f_listeComboElems.get_comboElems(1);
    EXPECT_FALSE(colours.f_SharedList);
    EXPECT_EQ(colours.f_ElemIDs, (std::vector<std::string>{"blue"}));  // kept, only unflagged
    EXPECT_FALSE(t.f_listeComboElems.get_comboElems(2).f_SharedList);  // not in the reference
    EXPECT_EQ(t.f_listeComboElems.get_comboElems(3).f_ComboElemsName, "Hardware");
    EXPECT_TRUE(t.f_listeComboElems.get_comboElems(3).f_SharedList);

    // Through the set: every other template takes them, the reference is untouched.
    t_ListeListeElemSailProductionDetails set;
    set.ajouter(std::make_unique<t_ListeElemSailProductionDetails>());
    set.ajouter(std::make_unique<t_ListeElemSailProductionDetails>(ref));
    set.ajouter(std::make_unique<t_ListeElemSailProductionDetails>());
    // An out-of-range reference index changes nothing; with index 1 the other templates receive
    // the two shared lists in reference order, while the reference keeps its three.
    set.CheckSharedLists(5);
    EXPECT_EQ(set.get_ListeElemSailProductionDetails(0).f_listeComboElems.Count(), 0);
    set.CheckSharedLists(1);
    for (int i : {0, 2}) {
        const auto& lists = set.get_ListeElemSailProductionDetails(i).f_listeComboElems;
        ASSERT_EQ(lists.Count(), 2) << i;
        EXPECT_EQ(lists.get_comboElems(0).f_ComboElemsName, "Cloth");
        EXPECT_EQ(lists.get_comboElems(1).f_ComboElemsName, "Hardware");
    }
    EXPECT_EQ(set.get_ListeElemSailProductionDetails(1).f_listeComboElems.Count(), 3);
}
