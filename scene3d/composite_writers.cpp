// Exchange writers and scene walks of the composite: DAT3D, R12 DXF and IGES
// of its children with the composed frame, the DXF 2005 list, and the
// structural-model walk. A whole file (p_parent) is built in memory first,
// so a failure leaves the target stream as it was.

#include <string>
#include <vector>

#include "foundation/stream.h"
#include "geometry/polygon_lists.h"
#include "scene3d/composite_element.h"
#include "scene3d/exchange_text.h"
#include "scene3d/iges_file.h"

void WriteCompositeDxfHeader(t_liste_lignes& p_lines);
void WriteDxfFooter(t_liste_lignes& p_lines);

namespace {

void ReplaceContent(tv::Stream& p_cible, const tv::MemoryStream& p_source) {
    ClearStream(p_cible);
    const std::vector<std::uint8_t>& bytes = p_source.Bytes();
    if (!bytes.empty()) p_cible.WriteBuffer(bytes.data(), bytes.size());
}

}  // namespace

void t_elt3d_complexe::EcrireDAT3D(tv::Stream& p_stream, bool p_parent, const t_mat44& p_repere) {
    if (p_parent) {
        tv::MemoryStream buffer;
        EcrireDAT3D(buffer, false, p_repere);
        ReplaceContent(p_stream, buffer);
        return;
    }
    if (!f_exportable) return;
    const t_mat44 frame = RepereElement(p_repere);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->EcrireDAT3D(p_stream, false, frame);
}

void t_elt3d_complexe::EcrireDXF3D(tv::Stream& p_stream, bool p_parent, const t_mat44& p_repere) {
    const t_mat44 frame = RepereElement(p_repere);
    if (!p_parent) {
        for (t_element3D* e : f_elements)
            if (e != nullptr) e->EcrireDXF3D(p_stream, false, frame);
        return;
    }
    // The children's entities are gathered as they come, one piece of text
    // per mesh, and reach the stream only once all are written.
    std::vector<std::string> pieces;
    t_liste_lignes textLines;
    WriteCompositeDxfHeader(textLines);
    pieces.push_back(JoinLines(textLines, true));
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->AjouterTexteDXF3D(pieces, frame);
    textLines.clear();
    WriteDxfFooter(textLines);
    pieces.push_back(JoinLines(textLines, true));
    ClearStream(p_stream);
    for (const std::string& m : pieces) p_stream.WriteBuffer(m.data(), m.size());
}

void t_elt3d_complexe::AjouterTexteDXF3D(std::vector<std::string>& p_pieces, const t_mat44& p_repere) {
    const t_mat44 frame = RepereElement(p_repere);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->AjouterTexteDXF3D(p_pieces, frame);
}

void t_elt3d_complexe::EcrireIGS3D(tv::Stream& p_stream, bool p_parent, t_liste_polygone_3d& p_listeCourbes,
                                   const std::string& p_nom, const t_mat44& p_repere) {
    if (p_parent) p_listeCourbes.vider();
    if (f_exportable) {
        const t_mat44 frame = RepereElement(p_repere);
        for (t_element3D* e : f_elements)
            if (e != nullptr) e->EcrireIGS3D(p_stream, false, p_listeCourbes, p_nom, frame);
    }
    if (p_parent) {
        tv::MemoryStream buffer;
        EcrireFichierIGES(buffer, p_listeCourbes, p_nom);
        p_listeCourbes.vider();
        ReplaceContent(p_stream, buffer);
    }
}

void t_elt3d_complexe::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_liste,
                                                    bool p_onlyVisibleElems, bool p_doubleFacettes) {
    if ((p_onlyVisibleElems && !f_aDessiner) || !f_ensemble_a_dessiner.contient(DMAILLAGE)) return;
    const t_mat44 frame = RepereElement(p_repere);
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->CompleterListeElementDXF2005(frame, p_liste, p_onlyVisibleElems, p_doubleFacettes);
}
