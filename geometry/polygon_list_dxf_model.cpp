/*
 * Exports spatial polygons through the t_fichierDxf2005 drawing model. Each non-null polygon
 * becomes a polyline element in its default block, and the model then writes the file.
 */
#include "geometry/polygon_list_dxf_model.h"

#include "geometry/dxf_model.h"

void SaveToDXFFile(const t_liste_polygone_3d& p_liste, const std::string& p_filename,
                   bool p_useIdPolyForIdLayer, std::int32_t p_precision,
                   const std::vector<std::string>* p_listeLayers) {
    // The drawing gets copies of the points: the polygons stay the list's.
    t_fichierDxf2005 dxf;
    for (std::int32_t i = 0; i < p_liste.Count(); ++i) {
        const t_polygone_3d* poly = p_liste.items()[static_cast<std::size_t>(i)].get();
        // A null entry is skipped, but the index i goes on, so layer numbers follow list
        // positions.
        if (!poly) continue;
        auto e = std::make_unique<t_elementDxf2005>();
        e->f_fonction = F_POLYLINE2005;
        e->f_listePoint = std::make_unique<t_liste_vect3>(*poly);
        if (p_listeLayers && static_cast<std::size_t>(i) < p_listeLayers->size())
            e->f_layer = (*p_listeLayers)[static_cast<std::size_t>(i)];
        else
            e->f_layer = p_useIdPolyForIdLayer ? std::to_string(i) : "0";
        dxf.blocDefaut().ajouter(std::move(e));
    }
    dxf.SaveToDXFFile(p_filename, false, p_precision, true);
}
