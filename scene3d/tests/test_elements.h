#pragma once
// A small leaf element for the tests of the element model: it records the
// drawing calls it receives and may own a parameter record.

#include <memory>
#include <string>

#include "scene3d/composite_element.h"
#include "scene3d/element3d.h"

namespace tv::test {

class TestLeaf : public t_element3D {
public:
    explicit TestLeaf(const std::string& p_nom = {}, const std::string& p_genre = {}) {
        set_identificateur(p_nom);
        set_genre(p_genre);
    }

    std::string_view ClassName() const override { return "TestLeaf"; }
    std::unique_ptr<t_element3D> get_copy() const override {
        return std::unique_ptr<t_element3D>(new TestLeaf(*this));
    }
    t_pElt* pElt() const override { return f_record.get(); }
    void DonnerRecord(std::unique_ptr<t_pElt> p_record) { f_record = std::move(p_record); }

    void glDessiner3d_Mailles(const t_mat44& p_repere, bool, bool, bool p_parentUnlocked,
                              const t_arrayOfVect3*) override {
        ++drawings;
        lastFrame = p_repere;
        lastParentUnlocked = p_parentUnlocked;
    }

    int drawings = 0;
    t_mat44 lastFrame = mat44_nulle;
    bool lastParentUnlocked = false;

protected:
    TestLeaf(const TestLeaf& p_autre)
        : t_element3D(p_autre), f_record(p_autre.f_record ? p_autre.f_record->get_copy() : nullptr) {}

private:
    std::unique_ptr<t_pElt> f_record;
};

// A leaf class derived from TestLeaf, for the exact-class searches.
class TestLeafDerived : public TestLeaf {
public:
    using TestLeaf::TestLeaf;
    std::string_view ClassName() const override { return "TestLeafDerived"; }
};

}  // namespace tv::test
