// The structural-model walk: one structural list object per composite, each
// element exported once and after the elements it depends on. What an
// element adds to the list object is given by the classes of the rig model;
// the base element and the mesh add nothing of their own.

#include <algorithm>

#include "scene3d/composite_element.h"

namespace {

// Returns false for a null list; otherwise a linear std::find over the text lines, so each check
// costs one comparison per identifier already recorded.
bool Contains(const t_liste_lignes* p_liste, const std::string& p_texte) {
    return p_liste != nullptr && std::find(p_liste->begin(), p_liste->end(), p_texte) != p_liste->end();
}

// Returns false for a null list; otherwise membership is a non-negative position from indice,
// which compares element pointers rather than names.
bool Contains(const t_liste_elements_3d* p_liste, const t_element3D* p_elem) {
    return p_liste != nullptr && p_liste->indice(p_elem) >= 0;
}

// Sets a flag for the lifetime of the object.
class InProgress {
public:
    // Sets the flag on construction and sets it back to false, not to its earlier value, on
    // destruction, so the mark is cleared on every way out of the scope, exceptions included. Only
    // a flag known to be false should be given to it.
    explicit InProgress(bool& p_flag) : f_flag(p_flag) { f_flag = true; }
    ~InProgress() { f_flag = false; }
    // Copying is deleted so exactly one object resets the flag.
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;

private:
    // Held by reference: the flag must outlive this object.
    bool& f_flag;
};

}  // namespace

// Decides whether this element is taken in the walk, exports what it depends on first, then
// records its identifier. p_repere and p_recurse are not used at this level. A false result tells
// the composite override to stop before creating its list object.
bool t_element3D::CompleterListeElementCSTFile(
    const t_mat44& /*p_repere*/, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
    t_elt3d_complexe* p_CurrentListeObj, bool p_forTrimmingPreProcess,
    t_liste_elements_3d* p_listeElemsToExclude, bool p_forceExport, bool /*p_recurse*/,
    t_liste_lignes* p_listeElemsAlreadyExported, t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
    t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) {
    // The composite override calls this base version, so the cast tells which rules apply: the
    // filters and the exported-once rule below are for leaves only.
    const bool composite = dynamic_cast<const t_elt3d_complexe*>(this) != nullptr;
    // The drawing flag is the starting answer; each filter can only turn it off.
    bool taken = f_aDessiner;
    if (!composite) {
        if (!p_forceExport) {
            // Trimming filter, skipped by p_forceExport. With p_ForIQ a leaf is kept only in the
            // trimming pass. Otherwise a leaf is dropped when its exclusion flag equals the pass
            // kind: in the trimming pass (true) an element excluded from trimming (true) is
            // dropped, and in the normal pass (false) an element not excluded (false) is dropped.
            if (p_ForIQ ? !p_forTrimmingPreProcess
                        : GetExcludedFromTrimmingPreProcess() == p_forTrimmingPreProcess)
                taken = false;
        }
        // In single-element mode every other leaf is refused; composites pass so the walk can go
        // down to the target.
        if (p_singleElemToExport != nullptr && p_singleElemToExport != this) taken = false;
        // Exported once: an element already exported, or whose dependencies
        // are being exported, is not taken again.
        if (!f_identificateur.empty() && Contains(p_listeElemsAlreadyExported, f_identificateur))
            taken = false;
    }
    // An element whose dependencies are being exported is not taken again
    // (elements depending on each other). Composites are walked again from
    // the root for each single element, so they carry no such mark.
    if (!composite && f_exportCSTEnCours) taken = false;
    // A refused element records nothing and walks none of its dependencies.
    if (!taken) return false;

    {
        // Composites bind the guard to this local, so their own f_exportCSTEnCours is never set.
        bool withoutMark = false;
        // While the dependencies are walked this leaf carries the mark, so a dependency that leads
        // back to it is refused here and skipped by the dependant loop, which ends cycles.
        const InProgress inProgress(composite ? withoutMark : f_exportCSTEnCours);
        // Dependencies are walked first so their list objects are filled before this element's
        // own.
        CompleterListeElementCSTFileElemDependant(
            p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess, p_listeElemsToExclude,
            p_forceExport, p_listeElemsAlreadyExported, p_root, p_ListeObjResultDockTune, p_ForIQ);
        // In single-element mode the composite holding this element is walked again from the root
        // with that composite as target. It is skipped only when its identifier is already in the
        // exported list. parent_element gives null for the root itself and for elements outside
        // the tree.
        if (p_singleElemToExport != nullptr && p_root != nullptr) {
            t_elt3d_complexe* parent = p_root->parent_element(this);
            if (parent != nullptr && !Contains(p_listeElemsAlreadyExported, parent->identificateur()))
                p_root->CompleterListeElementCSTFile(
                    p_repereRoot, p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess,
                    p_listeElemsToExclude, p_forceExport, false, p_listeElemsAlreadyExported, p_root, parent,
                    p_ListeObjResultDockTune, p_ForIQ);
        }
    }
    // Recorded after the dependencies, so dependencies are recorded first. Leaves with an empty
    // identifier are never recorded, so they are not stopped by the exported-once rule on a later
    // walk.
    if (!composite && !f_identificateur.empty() && p_listeElemsAlreadyExported != nullptr)
        p_listeElemsAlreadyExported->push_back(f_identificateur);
    // True means taken, whether or not anything was added.
    return true;
}

// Exports, before this element, each element it depends on. Each one is exported by a fresh walk
// from p_root with that element as the single target.
void t_element3D::CompleterListeElementCSTFileElemDependant(
    const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel, t_elt3d_complexe* p_CurrentListeObj,
    bool p_forTrimmingPreProcess, t_liste_elements_3d* p_listeElemsToExclude, bool p_forceExport,
    t_liste_lignes* p_listeElemsAlreadyExported, t_elt3d_complexe* p_root,
    t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) {
    // Without the exported list or the root there is no way to walk from the root, so no
    // dependency is exported.
    if (p_listeElemsAlreadyExported == nullptr || p_root == nullptr) return;
    // Nothing to do for an element already recorded or in the excluded list.
    if (Contains(p_listeElemsAlreadyExported, f_identificateur) || Contains(p_listeElemsToExclude, this))
        return;
    t_liste_elements_3d dependants(Ownership::References);
    t_liste_lignes refs, refsInternes;
    // Fills the dependant list; the two text lists are filled as well.
    GetElementDependants(dependants, refs, refsInternes);
    for (t_element3D* d : dependants) {
        // Skips null entries, self-reference and elements whose own dependencies are being
        // exported, which is the cycle case.
        if (d == nullptr || d == this || d->f_exportCSTEnCours) continue;
        if (Contains(p_listeElemsAlreadyExported, d->identificateur())) continue;
        // The walk starts at the root so the composites on the path to the dependant get their
        // list objects. Their objects are created under p_CurrentListeObj, and objects left empty
        // are removed by the composite override.
        p_root->CompleterListeElementCSTFile(p_repereRoot, p_repereRoot, p_SuiviModel, p_CurrentListeObj,
                                             p_forTrimmingPreProcess, p_listeElemsToExclude, p_forceExport,
                                             false, p_listeElemsAlreadyExported, p_root, d,
                                             p_ListeObjResultDockTune, p_ForIQ);
    }
}

bool t_elt3d_complexe::CompleterListeElementCSTFile(
    const t_mat44& p_repere, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
    t_elt3d_complexe* p_CurrentListeObj, bool p_forTrimmingPreProcess,
    t_liste_elements_3d* p_listeElemsToExclude, bool p_forceExport, bool p_recurse,
    t_liste_lignes* p_listeElemsAlreadyExported, t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
    t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) {
    // A composite whose drawing set lacks DMAILLAGE returns false, and nothing beneath it is
    // walked.
    if (!f_ensemble_a_dessiner.contient(DMAILLAGE)) return false;
    // The base version applies the drawing flag and walks this composite's dependencies.
    if (!t_element3D::CompleterListeElementCSTFile(
            p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess,
            p_listeElemsToExclude, p_forceExport, p_recurse, p_listeElemsAlreadyExported, p_root,
            p_singleElemToExport, p_ListeObjResultDockTune, p_ForIQ))
        return false;
    // Runs after the dependencies and before the list object and the children.
    CompleterListeElementCSTFileLocal(p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj,
                                      p_forTrimmingPreProcess, p_listeElemsToExclude, p_forceExport,
                                      p_recurse, p_listeElemsAlreadyExported, p_root, p_singleElemToExport);
    // This composite's frame, built on the parent's frame, becomes the p_repere of its children.
    // p_repereRoot goes down unchanged.
    const t_mat44 frame = RepereElement(p_repere);
    // One list object per composite, named by its identifier, added to the list object of the
    // level above.
    t_elt3d_complexe* object =
        p_CurrentListeObj != nullptr ? p_CurrentListeObj->Create_CST_listeObject(f_identificateur) : nullptr;
    if (object == nullptr) return true;  // no structural list object: nothing below is walked
    p_CurrentListeObj->ajouter_element(object);
    for (t_element3D* e : f_elements) {
        if (e == nullptr || Contains(p_listeElemsToExclude, e)) continue;
        // In single-element mode a child other than the target is walked only when it is a
        // composite that holds the target somewhere below it. Other leaves are skipped.
        if (p_singleElemToExport != nullptr && e != p_singleElemToExport) {
            auto* cplx = dynamic_cast<t_elt3d_complexe*>(e);
            if (cplx == nullptr || cplx->parent_element(p_singleElemToExport) == nullptr) continue;
        }
        // Children add to this composite's own list object, so the tree of list objects follows
        // the tree of composites.
        e->CompleterListeElementCSTFile(frame, p_repereRoot, p_SuiviModel, object, p_forTrimmingPreProcess,
                                        p_listeElemsToExclude, p_forceExport, p_recurse,
                                        p_listeElemsAlreadyExported, p_root, p_singleElemToExport,
                                        p_ListeObjResultDockTune, p_ForIQ);
    }
    // An object that received nothing is taken out of the parent list before it is deleted, so the
    // parent never holds a freed pointer. Composites that add nothing leave no trace.
    if (object->elements().Count() == 0) {
        p_CurrentListeObj->retirer_element(object);
        delete object;
    }
    // True even when the empty object was removed, because the composite itself was taken.
    return true;
}
