// Immediate-mode drawing of meshes with the fixed-function pipeline (a
// compatibility-profile context), picking through the selection names, and
// the filling of the colour shader renderer's arrays.
#include "scene3d/gl/scene_drawer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/errors.h"
#include "foundation/mat44.h"
#include "foundation/offsets_and_laws.h"
#include "foundation/vector_geometry.h"
#include "scene3d/composite_element.h"
#include "scene3d/gl/colour_shader_renderer.h"
#include "scene3d/gl/gl_texture.h"

namespace {

using Colours = std::array<t_coul4, 4>;  // ambient, specular, diffuse, emission

t_coul4 Colour(const t_coul4Byte& b) {
    return Coul4ByteToCoul4(b);
}

// Zero when the mesh has no such list, so callers treat an absent list like an empty one.
int ColourCount(const t_3dFilaire& m, MeshColourList l) {
    const t_liste_coul4Byte* list = m.ListeCoulSiExiste(l);
    return list == nullptr ? 0 : list->Count();
}

// The entry of a colour list when it holds the index.
bool ColourEntry(const t_3dFilaire& m, MeshColourList l, int i, t_coul4& pv) {
    // For a missing list or an index outside [0, Count), this returns false and leaves pv
    // untouched, so the caller can fall back to the mesh colour.
    const t_liste_coul4Byte* list = m.ListeCoulSiExiste(l);
    if (list == nullptr || i < 0 || i >= list->Count()) return false;
    pv = Colour(list->get_element(i));
    return true;
}

// Combines the caller's frame with the mesh position into the one matrix that places nodes and
// points, and normals without its translation.
t_mat44 MeshFrame(const t_3dFilaire& m, const t_mat44& p_repere) {
    t_mat44 M;
    mat44_multiplier(p_repere, m.position(), M);
    return M;
}

// Node positions in the global frame: the caller's when given, else each
// node turned by M (raw with global placement).
std::vector<t_vect3> GlobalPositions(t_3dFilaire& m, const t_mat44& M, const t_arrayOfVect3* p_coord) {
    const std::vector<t_vect3>& nodes = m.Noeuds().points();
    // The caller's array is used only when it has exactly one entry per node; any other size falls
    // back to computing the positions.
    if (p_coord != nullptr && p_coord->size() == nodes.size()) return *p_coord;
    std::vector<t_vect3> r(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // With global placement the nodes are already in the global frame, so M is not applied.
        if (m.positionnementGlobal())
            r[i] = nodes[i];
        else
            mat44_transformer_point(M, nodes[i], r[i]);
    }
    return r;
}

t_vect3 Placer(const t_3dFilaire& m, const t_mat44& M, const t_vect3& p) {
    if (m.positionnementGlobal()) return p;
    t_vect3 q;
    mat44_transformer_point(M, p, q);
    return q;
}

// Turns normals by the frame without its translation (raw with global
// placement); the rotation is worked out once for a mesh's normals.
class NormalRotator {
public:
    // The translation is stripped once here, so each later call only rotates: a normal is a
    // direction and must not move with the frame.
    NormalRotator(const t_3dFilaire& m, const t_mat44& M) : f_global(m.positionnementGlobal()) {
        mat44_sans_translation(M, f_rotation);
    }
    t_vect3 operator()(const t_vect3& n) const {
        if (f_global) return n;
        t_vect3 q;
        mat44_transformer_point(f_rotation, n, q);
        return q;
    }

private:
    bool f_global;
    t_mat44 f_rotation;
};

// Strips the translation again on every call; SetupBuffer builds one NormalRotator for its whole
// loop instead.
t_vect3 RotateNormal(const t_3dFilaire& m, const t_mat44& M, const t_vect3& n) {
    return NormalRotator(m, M)(n);
}

// Colours are ordered ambient, specular, diffuse, emission. glColor also sets the current colour,
// which is what shows when lighting is off.
void SendMaterial(const Colours& c, float p_shininess, const t_coul4* p_currentColour) {
    if (p_currentColour != nullptr)
        glColor4f((*p_currentColour)[0], (*p_currentColour)[1], (*p_currentColour)[2], (*p_currentColour)[3]);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c[0].data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c[1].data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, p_shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c[2].data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c[3].data());
}

// Forces alpha 1 on all four components unless the mesh uses transparency.
void Opaque(const t_3dFilaire& m, Colours& c) {
    if (m.UseTransparency()) return;
    for (t_coul4& x : c) x[3] = 1.0f;
}

// The element material (glAppliquerMatiere).
void ApplyMaterial(const t_3dFilaire& m, bool p_half, bool p_singleColour) {
    // A mesh drawn without colours keeps whatever material is already in place.
    if (!m.dessinerCouleurs()) return;
    Colours c{m.CouleurAmbiante(), m.CouleurSpeculaire(), m.CouleurDiffuse(), m.CouleurEmission()};
    Opaque(m, c);
    // Halving follows Opaque, so an opaque mesh ends at alpha 0.5 and a transparent alpha of 0.8
    // becomes 0.4.
    if (p_half)
        for (t_coul4& x : c) x[3] /= 2.0f;
    // In single-colour mode the ambient colour is copied into specular and diffuse.
    if (p_singleColour) c[1] = c[2] = c[0];
    const t_coulRGB rgb = m.couleur();
    // The mesh colour is 0 to 255 per channel, so R = 51 becomes 0.2; alpha is fixed at 1.
    const t_coul4 current{rgb.R / 255.0f, rgb.G / 255.0f, rgb.B / 255.0f, 1.0f};
    SendMaterial(c, 128.0f, &current);
}

// Applies an item's colours when they differ from the last ones sent.
class ApplyColours {
public:
    // Holds a reference to the mesh, which must outlive the functor. The four lists name where
    // ambient, specular, diffuse and emission come from.
    ApplyColours(const t_3dFilaire& m, MeshColourList a, MeshColourList s, MeshColourList d, MeshColourList e,
                 bool p_singleColour, float p_shininess)
        : f_m(m), f_a(a), f_s(s), f_d(d), f_e(e), f_unique(p_singleColour), f_shininess(p_shininess) {}

    void operator()(int i) {
        Colours c{};
        // Fallbacks: ambient and specular come from the mesh, diffuse copies ambient, and emission
        // is black.
        if (!ColourEntry(f_m, f_a, i, c[0])) c[0] = f_m.CouleurAmbiante();
        if (!ColourEntry(f_m, f_s, i, c[1])) c[1] = f_m.CouleurSpeculaire();
        if (!ColourEntry(f_m, f_d, i, c[2])) c[2] = c[0];
        if (!ColourEntry(f_m, f_e, i, c[3])) c[3] = {0, 0, 0, 0};
        Opaque(f_m, c);
        if (f_unique) c[1] = c[2] = c[0];
        // Skips the GL calls when the colours equal the last ones sent, but the first call always
        // sends. The test runs after Opaque and the single-colour copy, so it compares exactly
        // what would be sent.
        if (!f_first && c == f_last) return;
        f_first = false;
        f_last = c;
        // The ambient colour also serves as the current glColor.
        SendMaterial(c, f_shininess, &c[0]);
    }

private:
    const t_3dFilaire& f_m;
    MeshColourList f_a, f_s, f_d, f_e;
    bool f_unique;
    float f_shininess;
    bool f_first = true;
    Colours f_last{};
};

// Modes 0 to 4 select the texture environment; any other value leaves the current one unchanged.
// Mode 0 interpolates between the texture colour and the primary colour, weighted by the texture's
// alpha.
void EnvironmentTexture(std::int32_t p_mode) {
    switch (p_mode) {
        case 0:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_TEXTURE);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_ADD);
            break;
        case 1:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
            break;
        case 2:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
            break;
        case 3:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            break;
        case 4:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            break;
        default:
            break;
    }
}

// Saves and restores the state an operation changes.
class DrawingState {
public:
    DrawingState(const t_3dFilaire& m, bool p_lighting, int p_pointSize, bool p_lineWidth) {
        // p_pointSize: 0 untouched, 1 set when PointSize >= 0 else 1,
        // 2 set only when PointSize >= 0, 3 always 1.
        if (p_lighting && !m.useLighting() && glIsEnabled(GL_LIGHTING) == GL_TRUE) {
            glDisable(GL_LIGHTING);
            f_relight = true;
        }
        if (p_pointSize != 0) {
            // For example, mode 1 with PointSize 3.5 sets 3.5 and restores the old size later.
            // Mode 1 with PointSize -1 sets 1 without restoring, and mode 2 with -1 leaves the
            // size alone.
            if (p_pointSize != 3 && m.PointSize() >= 0.0f) {
                glGetFloatv(GL_POINT_SIZE, &f_pointSize);
                f_restorePoint = true;
                glPointSize(m.PointSize());
            } else if (p_pointSize != 2) {
                glPointSize(1.0f);
            }
        }
        // A negative line width keeps the current width.
        if (p_lineWidth && m.LineWidth() >= 0.0f) {
            glGetFloatv(GL_LINE_WIDTH, &f_width);
            f_restoreLine = true;
            glLineWidth(m.LineWidth());
        }
    }
    // Restores in reverse order of the changes and touches only the states that were actually
    // changed.
    ~DrawingState() {
        if (f_restoreLine) glLineWidth(f_width);
        if (f_restorePoint) glPointSize(f_pointSize);
        if (f_relight) glEnable(GL_LIGHTING);
    }
    DrawingState(const DrawingState&) = delete;
    DrawingState& operator=(const DrawingState&) = delete;

private:
    bool f_relight = false;
    bool f_restorePoint = false;
    bool f_restoreLine = false;
    float f_pointSize = 1.0f;
    float f_width = 1.0f;
};

// The explode offset in a pushed model-view matrix.
class ExplosionMatrix {
public:
    // glTranslatef multiplies the current model-view matrix, so every vertex sent while this
    // object lives moves by the explode vector. The destructor pops, which leaves the stack depth
    // unchanged when the drawer returns.
    explicit ExplosionMatrix(const t_3dFilaire& m) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        const t_vect3& v = m.vecteur_eclatement();
        glTranslatef(v[0], v[1], v[2]);
    }
    ~ExplosionMatrix() { glPopMatrix(); }
    ExplosionMatrix(const ExplosionMatrix&) = delete;
    ExplosionMatrix& operator=(const ExplosionMatrix&) = delete;
};

// Selection names exist only in selection mode (the name stack is empty
// otherwise, and loading a name would raise an OpenGL error).
void LoadNameGL(std::uint32_t p_nom) {
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode == GL_SELECT) glLoadName(p_nom);
}

void LoadName(const t_3dFilaire& m, bool p_parentUnlocked) {
    // A name is loaded only under an unlocked parent; otherwise geometry is recorded under
    // whatever name was loaded before.
    if (p_parentUnlocked) LoadNameGL(static_cast<std::uint32_t>(m.numero()));
}

void VertexData(const t_vect3& p) {
    glVertex3f(p[0], p[1], p[2]);
}

// Facet rows as one triangle batch (the row drawer for facets).
void DrawTriangles(t_3dFilaire& m, bool p_selection, const std::vector<t_vect3>& pos, const t_mat44& M,
                   bool p_unique, std::int32_t p_modeTexture, bool p_texture,
                   t_BOpenGLColorShaderProgram* p_renderer) {
    // Each facet row is a flat list of (normal index, node index) pairs, three pairs per triangle.
    // An out-of-range normal index sends no normal, and an out-of-range node index emits no
    // vertex.
    t_Mat_entiers& rows = m.facettes();
    const std::vector<t_vect3>& normals = m.Normales().points();
    const int nodeCount = static_cast<int>(pos.size());
    const int normalCount = static_cast<int>(normals.size());
    const int Cf = ColourCount(m, MeshColourList::AmbientFacets);
    // Per-node colours need exactly one entry per node; for example, 100 nodes with 99 node
    // colours fall back to facet colours or uniform drawing.
    const bool perNode = ColourCount(m, MeshColourList::AmbientNodes) == nodeCount && nodeCount > 0;
    enum { Uniform, PerNode, PerFacet } mode = PerFacet;
    // Selection, and meshes drawn without colours, draw uniformly with the material the caller
    // set. When both node and facet colours exist, per-node colours win.
    if ((Cf == 0 && !perNode) || !m.dessinerCouleurs() || p_selection)
        mode = Uniform;
    else if (perNode)
        mode = PerNode;
    ApplyColours nodeColours(m, MeshColourList::AmbientNodes, MeshColourList::SpecularNodes,
                             MeshColourList::DiffuseNodes, MeshColourList::EmissionsNodes, p_unique, 32.0f);
    ApplyColours facetColours(m, MeshColourList::AmbientFacets, MeshColourList::SpecularFacets,
                              MeshColourList::DiffuseFacets, MeshColourList::EmissionsFacets, p_unique,
                              32.0f);
    const t_projectionTexture& tex = m.projectionTexture();
    bool texture = false;
    // The texture is used only for uniform drawing, so per-node or per-facet colours turn off the
    // projected texture. The renderer is needed to look the texture up by id.
    if (mode == Uniform && tex.idTexture >= 0 && p_texture && !p_selection && p_renderer != nullptr &&
        p_renderer->HasTexture(tex.idTexture)) {
        texture = true;
        glEnable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, p_renderer->Texture(tex.idTexture).Texture().TextureId());
        EnvironmentTexture(p_modeTexture);
    }
    const std::vector<t_vect3>& ownNodes = m.Noeuds().points();
    glBegin(GL_TRIANGLES);
    for (int r = 0; r < rows.Count(); ++r) {
        const t_liste_entiers& row = *rows.Get_liste(r);
        // The facet colour is applied once per row, before the row's vertices, and is skipped when
        // unchanged from the previous row.
        if (mode == PerFacet) facetColours(r);
        for (int k = 0; k + 1 < row.Count(); k += 2) {
            const int in = row[k];
            const int j = row[k + 1];
            if (mode == PerNode && j >= 0 && j < nodeCount) nodeColours(j);
            if (in >= 0 && in < normalCount) {
                // Normals are turned here, while the positions in pos are already placed.
                const t_vect3 n = RotateNormal(m, M, normals[static_cast<std::size_t>(in)]);
                glNormal3f(n[0], n[1], n[2]);
            }
            if (j >= 0 && j < nodeCount) {
                if (texture) {
                    // Texture coordinates come from the node's own unplaced position, so the
                    // texture stays fixed on the mesh whatever its frame.
                    const t_vect2 st = CoordonneesTexture(tex, ownNodes[static_cast<std::size_t>(j)]);
                    glTexCoord2f(st[0], st[1]);
                }
                VertexData(pos[static_cast<std::size_t>(j)]);
            }
        }
    }
    glEnd();
    // Only the enable is undone; the texture binding and environment stay as set.
    if (texture) glDisable(GL_TEXTURE_2D);
}

// Polyline rows, each as its own line strip (the row drawer for lines).
void DrawPolylines(t_3dFilaire& m, bool p_selection, const std::vector<t_vect3>& pos, bool p_unique) {
    // Each row of Mailles is a list of node indices. Mailles_a_dessiner hides rows by index, and
    // rows beyond its count are shown.
    t_Mat_entiers& rows = m.Mailles();
    const t_liste_Boolean& show = m.Mailles_a_dessiner();
    const int nodeCount = static_cast<int>(pos.size());
    const int Cm = ColourCount(m, MeshColourList::AmbientMeshes);
    const bool perNode = ColourCount(m, MeshColourList::AmbientNodes) == nodeCount && nodeCount > 0;
    enum { Uniform, PerNode, PerPolyline } mode = PerPolyline;
    // Per-polyline colours win whenever the mesh list has entries; per-node colours apply only
    // without them. So Cm = 0 with a full node list gives PerNode, while Cm = 3 gives PerPolyline
    // even when node colours exist.
    if ((!perNode && Cm == 0) || !m.dessinerCouleurs() || p_selection)
        mode = Uniform;
    else if (Cm == 0)
        mode = PerNode;
    ApplyColours nodeColours(m, MeshColourList::AmbientNodes, MeshColourList::SpecularNodes,
                             MeshColourList::DiffuseNodes, MeshColourList::EmissionsNodes, p_unique, 32.0f);
    bool firstOne = true;
    Colours last{};
    for (int r = 0; r < rows.Count(); ++r) {
        if (r < show.Count() && !show.get_valeur(r)) continue;
        const t_liste_entiers& row = *rows.Get_liste(r);
        if (mode == PerPolyline) {
            Colours c{};
            // Diffuse copies ambient and emission is black; in single-colour mode specular copies
            // ambient too.
            if (!ColourEntry(m, MeshColourList::AmbientMeshes, r, c[0])) c[0] = m.CouleurAmbiante();
            c[2] = c[0];
            c[1] = p_unique ? c[0] : m.CouleurSpeculaire();
            c[3] = {0, 0, 0, 0};
            Opaque(m, c);
            // This is the same change test as in ApplyColours, done inline for the polyline
            // colours.
            if (firstOne || c != last) SendMaterial(c, 32.0f, &c[0]);
            firstOne = false;
            last = c;
        }
        glBegin(GL_LINE_STRIP);
        // A fixed normal facing -Z gives uniform lines consistent lighting.
        if (mode == Uniform) glNormal3f(0.0f, 0.0f, -1.0f);
        for (int k = 0; k < row.Count(); ++k) {
            const int j = row[k];
            // An invalid index is skipped, so its neighbours join into one segment.
            if (j < 0 || j >= nodeCount) continue;
            if (mode == PerNode) nodeColours(j);
            VertexData(pos[static_cast<std::size_t>(j)]);
        }
        glEnd();
    }
}

// The centroid of a triangle; for example, (0,0,0), (3,0,0) and (0,3,0) give (1,1,0).
t_vect3 Centre(const t_vect3& a, const t_vect3& b, const t_vect3& c) {
    return {(a[0] + b[0] + c[0]) / 3.0f, (a[1] + b[1] + c[1]) / 3.0f, (a[2] + b[2] + c[2]) / 3.0f};
}

}  // namespace

// ---- Texture coordinates ----

t_vect2 CoordonneesTexture(const t_projectionTexture& R, const t_vect3& P) {
    // There are two projections. textureRef 3 maps the point's x and y through a bilinear
    // quadrangle and scales by the bitmap size. The other references project the point onto the
    // texture plane and read coordinates along its U and V axes. A per-reference offset is added
    // at the end.
    t_vect2 st{};
    if (R.textureRef == 3) {
        st = interpolation_bilineaire_quadrangle_2d(
            {P[0], P[1]}, R.ProjectiveDef_SrcRef, R.ProjectiveDef_SrcSize, R.ProjectiveDef_DstPt0,
            R.ProjectiveDef_DstPt1, R.ProjectiveDef_DstPt2, R.ProjectiveDef_DstPt3);
        // A positive x offset selects the bitmap's second size and divides s by the ratio;
        // otherwise the first size is used and t is multiplied by the ratio.
        if (R.offsetTexture[0] > 0.0f) {
            st[0] /= R.sizeBitmap[1];
            st[1] /= R.sizeBitmap[1];
            st[0] /= R.ratioTexture;
        } else {
            st[0] /= R.sizeBitmap[0];
            st[1] /= R.sizeBitmap[0];
            st[1] *= R.ratioTexture;
        }
    } else {
        // The point is projected onto the plane and measured from its centre along RefU and RefV,
        // then shifted by texturePos and divided by textureScale.
        const t_vect3 Pp = projete_point_sur_plan_3d(R.projection3DCenter, R.projection3DVector, P);
        const t_vect3 d{Pp[0] - R.projection3DCenter[0], Pp[1] - R.projection3DCenter[1],
                        Pp[2] - R.projection3DCenter[2]};
        auto dot = [&](const t_vect3& a) { return d[0] * a[0] + d[1] * a[1] + d[2] * a[2]; };
        const float s = (dot(R.projection3DRefU) - R.texturePos[0]) / R.textureScale;
        const float t = (dot(R.projection3DRefV) - R.texturePos[1]) / R.textureScale;
        // std::cos and std::sin take textureRotation in radians.
        const float c = std::cos(R.textureRotation);
        const float sn = std::sin(R.textureRotation);
        // Rotates (s, t) by textureRotation; a quarter turn (pi/2) takes (1, 0) to (0, 1).
        st = {s * c - t * sn, s * sn + t * c};
        // A ratio above 1 shrinks s, and a ratio at or below 1 shrinks t: ratio 2 halves s, ratio
        // 0.5 halves t.
        if (R.ratioTexture > 1.0f)
            st[0] /= R.ratioTexture;
        else
            st[1] *= R.ratioTexture;
    }
    // Reference 0 centres the origin at (0.5, 0.5), 1 mirrors the x offset as 1 - offset, and 2
    // and 3 add the offset; any other value adds nothing.
    switch (R.textureRef) {
        case 0:
            st[0] += 0.5f;
            st[1] += 0.5f;
            break;
        case 1:
            st[0] += 1.0f - R.offsetTexture[0];
            st[1] += R.offsetTexture[1];
            break;
        case 2:
        case 3:
            st[0] += R.offsetTexture[0];
            st[1] += R.offsetTexture[1];
            break;
        default:
            break;
    }
    return st;
}

// Maps a placed position to [0, 1] on the target: its offset from the plane origin along U and V,
// shifted by the frame's minimum, divided by the frame's size, then clamped. With minX 2, width 4
// and a dot product of 4, s = 1 - 0.5 = 0.5.
t_vect2 RenderTargetCoordinates(const t_RenduSurTexture& p_infos, const t_vect3& p_position) {
    const t_vect3& O = p_infos.f_PlanRef_Origine;
    const t_vect3 proj = projete_point_sur_plan_3d(O, p_infos.f_PlanRef_Norm, p_position);
    const t_vect3 d{proj[0] - O[0], proj[1] - O[1], proj[2] - O[2]};
    auto dot = [&](const t_vect3& a) { return d[0] * a[0] + d[1] * a[1] + d[2] * a[2]; };
    const t_cadre& c = p_infos.f_cadre;
    const float s = dot(p_infos.f_PlanRef_U) / c.largeur - c.minX / c.largeur;
    const float t = dot(p_infos.f_PlanRef_V) / c.hauteur - c.minY / c.hauteur;
    return {std::clamp(s, 0.0f, 1.0f), std::clamp(t, 0.0f, 1.0f)};
}

// ---- Immediate drawing ----

void FixedFunctionDrawer::Mailles(t_3dFilaire& m, const t_mat44& p_repere, bool p_selection,
                                  bool /*p_selectionLockedElements*/, bool p_parentUnlocked,
                                  const t_arrayOfVect3* p_coord) {
    // Meshes not to be drawn, or without the mesh flag, draw nothing and load no name.
    if (!m.aDessiner() || !m.ensemble_a_dessiner().contient(DMAILLAGE)) return;
    const t_mat44 M = MeshFrame(m, p_repere);
    const std::vector<t_vect3> pos = GlobalPositions(m, M, p_coord);
    LoadName(m, p_parentUnlocked);
    // Lighting goes off when the mesh does not use it, with point-size mode 1 and the mesh's line
    // width. On return the explosion matrix is popped first and this state is restored after it.
    DrawingState state(m, true, 1, true);
    ExplosionMatrix explosion(m);
    // The wire-facet flag makes the lines single-coloured, and the material sent after drawing
    // uses the opposite choice.
    const bool unique = m.ensemble_a_dessiner().contient(DFACETTESFILAIRES);
    // In selection no materials are sent; only the name and the geometry matter.
    if (!p_selection) ApplyMaterial(m, false, unique);
    DrawPolylines(m, p_selection, pos, unique);
    if (!p_selection) ApplyMaterial(m, false, !unique);
}

void FixedFunctionDrawer::Facettes(t_3dFilaire& m, const t_mat44& p_repere, bool p_selection,
                                   bool /*p_selectionLockedElements*/, bool p_parentUnlocked,
                                   bool p_UseTexture, std::int32_t p_TextureMode,
                                   const t_arrayOfVect3* p_coord) {
    if (!m.aDessiner() || !m.ensemble_a_dessiner().contient(DFACETTE)) return;
    const t_mat44 M = MeshFrame(m, p_repere);
    const std::vector<t_vect3> pos = GlobalPositions(m, M, p_coord);
    LoadName(m, p_parentUnlocked);
    DrawingState state(m, true, 1, true);
    ExplosionMatrix explosion(m);
    // The uniform material goes out first, so facets without colours of their own use it.
    if (!p_selection) ApplyMaterial(m, false, false);
    DrawTriangles(m, p_selection, pos, M, false, p_TextureMode, p_UseTexture, f_renderer);
    // After the facets the single-colour material is set, and the optional outline uses it as its
    // uniform colour.
    if (!p_selection) ApplyMaterial(m, false, true);
    // The outline draws the polyline rows from the already placed positions.
    if (m.Draw3dOutline()) DrawPolylines(m, p_selection, pos, false);
}

void FixedFunctionDrawer::WireFacets(t_3dFilaire& m, const t_mat44& p_repere, bool p_selection,
                                     bool /*p_selectionLockedElements*/, bool p_parentUnlocked,
                                     const t_arrayOfVect3* p_coord) {
    // Also returns early for a mesh with no facets at all.
    if (!m.aDessiner() || !m.ensemble_a_dessiner().contient(DFACETTESFILAIRES) || m.facettes().Count() == 0)
        return;
    const t_mat44 M = MeshFrame(m, p_repere);
    const std::vector<t_vect3> pos = GlobalPositions(m, M, p_coord);
    LoadName(m, p_parentUnlocked);
    // Lighting is left untouched, the point size is set only when the mesh gives one, and the line
    // width comes from the mesh.
    DrawingState state(m, false, 2, true);
    if (!p_selection) ApplyMaterial(m, false, true);
    ExplosionMatrix explosion(m);
    if (!p_selection) ApplyMaterial(m, false, true);
    const int nodeCount = static_cast<int>(pos.size());
    const int Cf = ColourCount(m, MeshColourList::AmbientFacets);
    const bool perNode = ColourCount(m, MeshColourList::AmbientNodes) == nodeCount && nodeCount > 0;
    ApplyColours nodeColours(m, MeshColourList::AmbientNodes, MeshColourList::SpecularNodes,
                             MeshColourList::DiffuseNodes, MeshColourList::EmissionsNodes, false, 128.0f);
    // The facet colour on all four material components.
    ApplyColours facetColours(m, MeshColourList::AmbientFacets, MeshColourList::AmbientFacets,
                              MeshColourList::AmbientFacets, MeshColourList::AmbientFacets, true, 128.0f);
    t_Mat_entiers& rows = m.facettes();
    for (int r = 0; r < rows.Count(); ++r) {
        const t_liste_entiers& row = *rows.Get_liste(r);
        if (row.Count() <= 2) continue;
        if (!p_selection && Cf > 0) facetColours(r);
        // Every triangle of the row: third, first, second (and back).
        for (int t = 0; t + 5 < row.Count(); t += 6) {
            // Pairs are (normal, node), so a triangle's nodes sit at offsets 1, 3 and 5 of its six
            // entries. The fourth corner repeats the third node to close the loop.
            const int corners[4] = {row[t + 5], row[t + 1], row[t + 3], row[t + 5]};
            // The closing segment is drawn only when facets are drawn completely; otherwise each
            // triangle shows two edges.
            const int n = m.DessinerFacettesCompletement() ? 4 : 3;
            glBegin(GL_LINE_STRIP);
            for (int c = 0; c < n; ++c) {
                if (!p_selection && perNode) nodeColours(corners[c]);
                VertexData(pos[static_cast<std::size_t>(corners[c])]);
            }
            glEnd();
        }
    }
    // The plain material is sent again after the wire facets.
    if (!p_selection) ApplyMaterial(m, false, false);
}

void FixedFunctionDrawer::Points(t_3dFilaire& m, const t_mat44& p_repere, bool p_selection,
                                 bool /*p_selectionLockedElements*/, bool p_parentUnlocked) {
    if (!m.aDessiner() || !m.ensemble_a_dessiner().contient(DPOINTS) || m.PointsInt().Count() == 0) return;
    const t_mat44 M = MeshFrame(m, p_repere);
    LoadName(m, p_parentUnlocked);
    DrawingState state(m, true, 1, false);
    ExplosionMatrix explosion(m);
    const std::vector<t_vect3>& points = m.PointsInt().points();
    const bool colours = !p_selection && m.dessinerCouleurs();
    if (colours) ApplyMaterial(m, false, false);
    // Per-point colours are used only with one ambient entry per point; for example, 10 points
    // with 9 colours are all drawn in the mesh material.
    const bool complete = ColourCount(m, MeshColourList::AmbientPointsInt) == static_cast<int>(points.size());
    Colours previous{m.CouleurAmbiante(), m.CouleurSpeculaire(), m.CouleurDiffuse(), t_coul4{}};
    glBegin(GL_POINTS);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (colours && complete) {
            const int k = static_cast<int>(i);
            // Each point starts from the previous point's colours. A missing specular entry keeps
            // the previous specular, while diffuse and emission fall back to ambient and black.
            Colours c = previous;
            ColourEntry(m, MeshColourList::AmbientPointsInt, k, c[0]);
            ColourEntry(m, MeshColourList::SpecularPointsInt, k, c[1]);
            if (!ColourEntry(m, MeshColourList::DiffusePointsInt, k, c[2])) c[2] = c[0];
            if (!ColourEntry(m, MeshColourList::EmissionsPointsInt, k, c[3])) c[3] = {0, 0, 0, 0};
            Opaque(m, c);
            // The material is sent for every point inside glBegin/glEnd, without the change test
            // of ApplyColours.
            SendMaterial(c, 128.0f, &c[0]);
            previous = c;
        }
        // Points are placed one by one with M; no caller array is used for them.
        VertexData(Placer(m, M, points[i]));
    }
    glEnd();
}

void FixedFunctionDrawer::Normales(t_3dFilaire& m, const t_mat44& p_repere, bool p_selection,
                                   bool /*p_selectionLockedElements*/, bool p_parentUnlocked) {
    if (!m.aDessiner() || !m.ensemble_a_dessiner().contient(DNORMALE) || m.facettes().Count() == 0) return;
    const t_mat44 M = MeshFrame(m, p_repere);
    const std::vector<t_vect3> pos = GlobalPositions(m, M, nullptr);
    const std::vector<t_vect3>& normals = m.Normales().points();
    LoadName(m, p_parentUnlocked);
    // Point-size mode 3 always sets 1 and never restores it.
    DrawingState state(m, false, 3, false);
    ExplosionMatrix explosion(m);
    // White for the facet outlines.
    if (!p_selection) glColor3f(1.0f, 1.0f, 1.0f);
    t_Mat_entiers& rows = m.facettes();
    for (int r = 0; r < rows.Count(); ++r) {
        const t_liste_entiers& row = *rows.Get_liste(r);
        glBegin(GL_LINE_STRIP);
        // Joins each row's nodes, found at the odd offsets, in one strip that traces the row.
        for (int k = 1; k < row.Count(); k += 2) VertexData(pos[static_cast<std::size_t>(row[k])]);
        glEnd();
    }
    // Per triangle: green, red as soon as its corners' normals differ.
    glBegin(GL_LINES);
    for (int r = 0; r < rows.Count(); ++r) {
        const t_liste_entiers& row = *rows.Get_liste(r);
        for (int t = 0; t + 5 < row.Count(); t += 6) {
            bool differs = false;
            // Compares the normals of corner 1 with corner 0 and corner 2 with corner 1 through
            // egaux_3d_defaut. Any difference marks the triangle red.
            for (int c = 1; c < 3; ++c)
                if (!egaux_3d_defaut(normals[static_cast<std::size_t>(row[t + 2 * c])],
                                     normals[static_cast<std::size_t>(row[t + 2 * c - 2])]))
                    differs = true;
            if (!p_selection) {
                if (differs)
                    glColor3f(1.0f, 0.0f, 0.0f);
                else
                    glColor3f(0.0f, 1.0f, 0.0f);
            }
            const t_vect3 g =
                Centre(pos[static_cast<std::size_t>(row[t + 1])], pos[static_cast<std::size_t>(row[t + 3])],
                       pos[static_cast<std::size_t>(row[t + 5])]);
            // The line starts at the centroid and runs along the third corner's normal (offset 4),
            // so its length is that normal's length.
            const t_vect3 n = RotateNormal(m, M, normals[static_cast<std::size_t>(row[t + 4])]);
            VertexData(g);
            VertexData({g[0] + n[0], g[1] + n[1], g[2] + n[2]});
        }
    }
    glEnd();
}

void FixedFunctionDrawer::Shadow(t_3dFilaire& m, const t_mat44& p_repere, const t_vect3& p_dirShadow,
                                 const t_vect3& p_dirShadowDec) {
    if (!m.aDessiner() || !m.ensemble_a_dessiner().contient(DFACETTE) || m.facettes().Count() == 0) return;
    const t_mat44 M = MeshFrame(m, p_repere);
    const std::vector<t_vect3> pos = GlobalPositions(m, M, nullptr);
    t_Mat_entiers& rows = m.facettes();
    auto plus = [](const t_vect3& a, const t_vect3& b) {
        return t_vect3{a[0] + b[0], a[1] + b[1], a[2] + b[2]};
    };
    for (int r = 0; r < rows.Count(); ++r) {
        const t_liste_entiers& row = *rows.Get_liste(r);
        for (int t = 0; t + 5 < row.Count(); t += 6) {
            t_vect3 P[3] = {pos[static_cast<std::size_t>(row[t + 1])],
                            pos[static_cast<std::size_t>(row[t + 3])],
                            pos[static_cast<std::size_t>(row[t + 5])]};
            const t_vect3 a{P[1][0] - P[0][0], P[1][1] - P[0][1], P[1][2] - P[0][2]};
            const t_vect3 b{P[2][0] - P[0][0], P[2][1] - P[0][1], P[2][2] - P[0][2]};
            // The cross product of two edges gives the face normal; edges (1,0,0) and (0,1,0) give
            // (0,0,1).
            const t_vect3 n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            t_vect3 Q[3];
            for (int i = 0; i < 3; ++i) {
                // Q is the triangle pushed along the shadow direction, and P is moved by
                // p_dirShadowDec.
                Q[i] = plus(P[i], p_dirShadow);
                P[i] = plus(P[i], p_dirShadowDec);
            }
            // When the face normal points against the shadow direction, both triangles are
            // reversed, so the winding follows the same rule for every triangle.
            if (n[0] * p_dirShadow[0] + n[1] * p_dirShadow[1] + n[2] * p_dirShadow[2] < 0.0f) {
                std::swap(P[1], P[2]);
                std::swap(Q[1], Q[2]);
            }
            // The two cap triangles, at P and at Q.
            glBegin(GL_TRIANGLES);
            for (const t_vect3& p : P) VertexData(p);
            for (const t_vect3& q : Q) VertexData(q);
            glEnd();
            // The sides form one strip over corners 0, 1, 2, 0, alternating P and Q, which is
            // eight vertices closing the prism.
            glBegin(GL_TRIANGLE_STRIP);
            for (int i = 0; i < 4; ++i) {
                VertexData(P[i % 3]);
                VertexData(Q[i % 3]);
            }
            glEnd();
        }
    }
}

void FixedFunctionDrawer::IndicesElems(t_3dFilaire& m, const t_mat44& p_repere, bool p_noeuds,
                                       bool p_facettes, bool /*p_selection*/,
                                       bool /*p_selectionLockedElements*/, bool /*p_parentUnlocked*/,
                                       std::int32_t p_indiceFont) {
    // A font index of zero or less draws nothing.
    if (!m.aDessiner() || p_indiceFont <= 0) return;
    const t_mat44 M = MeshFrame(m, p_repere);
    const std::vector<t_vect3> pos = GlobalPositions(m, M, nullptr);
    if (p_facettes) {
        t_Mat_entiers& rows = m.facettes();
        for (int r = 0; r < rows.Count(); ++r) {
            const t_liste_entiers& row = *rows.Get_liste(r);
            for (int t = 0; t + 5 < row.Count(); t += 6) {
                const t_vect3 g = Centre(pos[static_cast<std::size_t>(row[t + 1])],
                                         pos[static_cast<std::size_t>(row[t + 3])],
                                         pos[static_cast<std::size_t>(row[t + 5])]);
                glRasterPos3f(g[0], g[1], g[2]);
                // Each triangle is labelled with its row number, so a row of several triangles
                // shows the same number several times.
                glEcrireTexte(std::to_string(r), p_indiceFont);
            }
        }
    }
    if (p_noeuds) {
        for (std::size_t i = 0; i < pos.size(); ++i) {
            // A node's label is its index in the placed positions.
            glRasterPos3f(pos[i][0], pos[i][1], pos[i][2]);
            glEcrireTexte(std::to_string(i), p_indiceFont);
        }
    }
}

void FixedFunctionDrawer::SetWriteMasks(bool p_depth, bool p_colour) {
    glDepthMask(p_depth ? GL_TRUE : GL_FALSE);
    // One flag covers all four colour channels.
    const GLboolean c = p_colour ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
}

void glEcrireTexte(const std::string& p_texte, std::int32_t p_indiceFont) {
    if (p_indiceFont <= 0 || p_texte.empty()) return;
    // Display lists, viewport, accumulation, depth, lighting, line, point.
    glPushAttrib(0x20B46);
    // glCallLists calls base + code, so the space (code 32) calls list p_indiceFont itself and 'A'
    // (65) calls p_indiceFont + 33.
    glListBase(static_cast<GLuint>(p_indiceFont - 32));
    glCallLists(static_cast<GLsizei>(p_texte.size()), GL_UNSIGNED_BYTE, p_texte.data());
    glPopAttrib();
}

// ---- Filling the renderer's arrays ----

void FixedFunctionDrawer::SetupBuffer(t_3dFilaire& m, t_BOpenGLColorShaderProgram& R, const t_mat44& p_repere,
                                      bool p_dessinFilaire, bool p_DessinNormales, bool p_DessinVolume,
                                      bool p_DessinMailles, bool p_DessinPoints, bool p_DessinTextures,
                                      std::int32_t T, const t_RenduSurTexture& p_infos) {
    const t_mat44 M = MeshFrame(m, p_repere);
    const std::vector<t_vect3>& nodes = m.Noeuds().points();
    const int N = static_cast<int>(nodes.size());
    // This mesh's nodes are appended after the vertices already in the renderer and own the range
    // [start, start + N - 1]; for example, start 200 with 50 nodes gives [200, 249]. With no
    // nodes, end is start - 1.
    const int start = R.VertexCount();
    const int end = start + N - 1;
    const t_ensemble_a_dessiner own = m.ensemble_a_dessiner();
    // An outline fills the polyline arrays even without the mesh flag.
    const bool meshes = (p_DessinMailles && own.contient(DMAILLAGE)) || m.Draw3dOutline();
    t_Mat_entiers& polylines = m.Mailles();
    const t_liste_Boolean& show = m.Mailles_a_dessiner();
    // Rows beyond the visibility list count as shown.
    auto shown = [&](int r) { return r >= show.Count() || show.get_valeur(r); };
    // Polyline rows are checked before anything is written, so that a bad
    // index leaves the arrays as they were.
    if (meshes) {
        for (int r = 0; r < polylines.Count(); ++r) {
            if (!shown(r)) continue;
            const t_liste_entiers& row = *polylines.Get_liste(r);
            for (int k = 0; k + 1 < row.Count(); ++k)
                for (int e = 0; e < 2; ++e) {
                    const int j = row[k + e];
                    if (j < 0 || j >= N) {
                        char text[128];
                        // The message gives the vertex number, start + j, against this mesh's
                        // range.
                        std::snprintf(text, sizeof text, "Maille indice %d is out of range [%d, %d]",
                                      start + j, start, end);
                        throw tv::Error(text);
                    }
                }
        }
    }
    // The recorded range covers only the node vertices, not the copies made further down for extra
    // normals.
    m.set_vbo_range(start, end);
    const std::uint32_t type = m.MeshType();
    const float offset = m.LayoutOffset();
    const t_projectionTexture& tex = m.projectionTexture();
    const bool texture = tex.idTexture >= 0 && p_DessinTextures && R.HasTexture(tex.idTexture);

    for (int i = 0; i < N; ++i) {
        const t_vect3 p = Placer(m, M, nodes[static_cast<std::size_t>(i)]);
        const int v = start + i;
        t_BVertex& vertex = R.Vertex(v);
        vertex.SetPosition(p[0], p[1], p[2]);
        vertex.SetMeshType(type);
        vertex.SetLayoutOffset(offset);
        // An upward normal until the facet pass writes the real one; nodes used by no facet keep
        // it.
        vertex.SetNormal(0.0f, 1.0f, 0.0f);
        // T = -1 means no render-to-texture target; otherwise each vertex gets coordinates on
        // target T from its placed position.
        if (T != -1) R.VertexRenduSurTexture(T, v).SetTexture(RenderTargetCoordinates(p_infos, p));
        // Projected texture coordinates come from the unplaced node, as in immediate drawing.
        if (texture)
            R.VertexProjectionTexture(tex.idTexture, v)
                .SetTexture(CoordonneesTexture(tex, nodes[static_cast<std::size_t>(i)]));
    }
    R.SetVertexCount(start + N);

    const bool facettes = (p_DessinVolume && own.contient(DFACETTE)) ||
                          (p_dessinFilaire && own.contient(DFACETTESFILAIRES)) ||
                          (p_DessinNormales && own.contient(DNORMALE));
    if (facettes) {
        const std::vector<t_vect3>& normals = m.Normales().points();
        const NormalRotator rotate(m, M);
        t_Mat_entiers& rows = m.facettes();
        // The first normal of each node lives in a flat array (its vertex is
        // the node's own); only further normals of a node go through the map
        // of (normal index, node vertex) -> copy. Both are linear in the rows.
        std::vector<int> firstNormal(static_cast<std::size_t>(N), -1);
        std::unordered_map<std::uint64_t, int> copies;
        // Packs the normal index and the vertex into one 64-bit key; for example, k = 2 and v = 7
        // give (2 << 32) | 7. Casting through uint32 keeps a negative k from spreading sign bits
        // into the vertex half.
        auto key = [](int k, int v) {
            return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k)) << 32) |
                   static_cast<std::uint32_t>(v);
        };
        auto couleur = [&](MeshColourList node, MeshColourList facet, int j, int r, const t_coul4& defaut) {
            t_coul4 c;
            if (ColourEntry(m, node, j, c) || ColourEntry(m, facet, r, c)) return c;
            return defaut;
        };
        for (int r = 0; r < rows.Count(); ++r) {
            const t_liste_entiers& row = *rows.Get_liste(r);
            for (int e = 0; e + 1 < row.Count(); e += 2) {
                const int k = row[e];
                const int j = row[e + 1];
                if (j < 0 || j >= N) continue;  // rows keep valid indices; never write outside
                const int v = start + j;
                int w = v;
                bool created = false;
                int& first = firstNormal[static_cast<std::size_t>(j)];
                // A worked trace: node j first used with normal 4 claims its own vertex, and a
                // later (4, j) use reuses it. A use with normal 9 makes one copy, and every later
                // (9, j) use reuses that copy.
                if (first < 0) {
                    first = k;  // first use of the node
                    created = true;
                } else if (first != k) {
                    const auto [it, insere] = copies.try_emplace(key(k, v), 0);
                    if (insere) {
                        // Used before with another normal: a copy of the node.
                        w = R.VertexCount();
                        // The copy takes the node vertex's position, type and offset, and
                        // VertexCopyTextures copies its texture coordinates. Because created is
                        // set, the normal and colours are written below.
                        const t_BVertex copy = R.Vertex(v);
                        R.Vertex(w) = copy;
                        R.VertexCopyTextures(v, w);
                        R.SetVertexCount(w + 1);
                        it->second = w;
                        created = true;
                    } else {
                        w = it->second;
                    }
                }
                if (created) {
                    // Normals are turned by the frame as the positions are
                    // placed: the renderer's model matrix stays the identity.
                    const t_vect3 n = (k >= 0 && k < static_cast<int>(normals.size()))
                                          ? rotate(normals[static_cast<std::size_t>(k)])
                                          : t_vect3{0.0f, 1.0f, 0.0f};
                    R.Vertex(w).SetNormal(n[0], n[1], n[2]);
                    // A colour is looked up in the node entry first, then the facet row entry,
                    // then the mesh colour, so a node colour wins over its facet's.
                    t_coul4 a = couleur(MeshColourList::AmbientNodes, MeshColourList::AmbientFacets, j, r,
                                        m.CouleurAmbiante());
                    t_coul4 s = couleur(MeshColourList::SpecularNodes, MeshColourList::SpecularFacets, j, r,
                                        m.CouleurSpeculaire());
                    t_coul4 d = couleur(MeshColourList::DiffuseNodes, MeshColourList::DiffuseFacets, j, r,
                                        m.CouleurDiffuse());
                    if (!m.UseTransparency()) a[3] = s[3] = d[3] = 1.0f;
                    R.FacetteColors(w).SetColors(a[0], a[1], a[2], a[3], d[0], d[1], d[2], d[3], s[0], s[1],
                                                 s[2], s[3], 128.0f);
                    // Wire facets use half the ambient RGB with its alpha; (0.8, 0.4, 0.2, 1)
                    // gives (0.4, 0.2, 0.1, 1).
                    R.FacetteFilaireColors(w).SetColor(a[0] / 2.0f, a[1] / 2.0f, a[2] / 2.0f, a[3]);
                }
                const auto uw = static_cast<std::uint32_t>(w);
                // Each pair adds one index, three per triangle. Textured meshes add to the
                // texture's index list for target T, and the others add to the facet list.
                if (texture) {
                    const int n = R.GetTextureIndexCount(T, tex.idTexture);
                    R.SetTextureIndice(T, tex.idTexture, n, uw);
                    R.SetTextureIndexCount(T, tex.idTexture, n + 1);
                } else {
                    // k_Latte meshes always index the shared list -1, whatever T is.
                    const int cible = HasFlags(type, k_Latte) ? -1 : T;
                    const int n = R.GetFacetteIndexCount(cible);
                    R.SetFacetteIndice(cible, n, uw);
                    R.SetFacetteIndexCount(cible, n + 1);
                }
                // With a target given, k_Panneau meshes also add each index to target T's render
                // list.
                if (HasFlags(type, k_Panneau) && T >= 0) {
                    const int n = R.GetRenderIndexCount(T);
                    R.SetRenderIndice(T, n, uw);
                    R.SetRenderIndexCount(T, n + 1);
                }
            }
        }
    }

    if (meshes) {
        const int cible = HasFlags(type, k_Latte) ? -1 : T;
        for (int r = 0; r < polylines.Count(); ++r) {
            if (!shown(r)) continue;
            const t_liste_entiers& row = *polylines.Get_liste(r);
            for (int k = 0; k + 1 < row.Count(); ++k)
                for (int e = 0; e < 2; ++e) {
                    const int j = row[k + e];
                    // The first pass checked every index, so v stays inside this mesh's range.
                    // Each segment adds both its ends, so a row of 4 nodes adds 6 indices. A
                    // node's mesh colour is rewritten for every segment it ends, and the last
                    // write wins.
                    const int v = start + j;
                    t_coul4 a;
                    if (!ColourEntry(m, MeshColourList::AmbientNodes, j, a) &&
                        !ColourEntry(m, MeshColourList::AmbientMeshes, r, a))
                        a = m.CouleurAmbiante();
                    R.MailleColors(v).SetColor(a[0], a[1], a[2], a[3]);
                    const int n = R.GetMailleIndexCount(cible);
                    R.SetMailleIndice(cible, n, static_cast<std::uint32_t>(v));
                    R.SetMailleIndexCount(cible, n + 1);
                }
        }
    }

    if (p_DessinPoints && own.contient(DPOINTS)) {
        const std::vector<t_vect3>& points = m.PointsInt().points();
        const t_coulRGB rgb = m.couleur();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const t_vect3 p = Placer(m, M, points[i]);
            // Points always go to list -1, whatever T is; the count is read again each time, so n
            // is the next free slot.
            const int n = R.GetPointIndexCount(-1);
            t_BVertexColor& point = R.Points(n);
            point.SetPosition(p[0], p[1], p[2]);
            point.SetNormal(0.0f, 1.0f, 0.0f);
            point.f_vertex.SetMeshType(type);
            point.f_vertex.SetLayoutOffset(offset);
            // The default is the mesh colour with alpha 1, replaced by the point's ambient entry
            // when one exists.
            t_coul4 c{rgb.R / 255.0f, rgb.G / 255.0f, rgb.B / 255.0f, 1.0f};
            ColourEntry(m, MeshColourList::AmbientPointsInt, static_cast<int>(i), c);
            point.SetColor(c[0], c[1], c[2], c[3]);
            R.SetPointIndexCount(-1, n + 1);
        }
    }
}

std::int32_t FixedFunctionDrawer::OpenRenderToTexture(t_BOpenGLColorShaderProgram& R,
                                                      const t_elt3d_complexe& p_composite,
                                                      t_RenduSurTexture& pv_infos) {
    pv_infos = p_composite.InfosPourRenduSurTexture();
    const t_mat44& P = p_composite.position();
    const t_vect3 O0 = pv_infos.f_PlanRef_Origine;
    // Each axis is turned by placing origin + axis and then subtracting the placed origin, which
    // keeps only P's rotation. Under a pure translation by (5,0,0), U = (1,0,0) stays (1,0,0).
    auto rotate = [&](const t_vect3& axe) {
        t_vect3 a{O0[0] + axe[0], O0[1] + axe[1], O0[2] + axe[2]};
        mat44_transformer_point(P, a, a);
        return a;
    };
    t_vect3 O;
    mat44_transformer_point(P, O0, O);
    const t_vect3 U = rotate(pv_infos.f_PlanRef_U);
    const t_vect3 V = rotate(pv_infos.f_PlanRef_V);
    const t_vect3 Nn = rotate(pv_infos.f_PlanRef_Norm);
    pv_infos.f_PlanRef_Origine = O;
    pv_infos.f_PlanRef_U = {U[0] - O[0], U[1] - O[1], U[2] - O[2]};
    pv_infos.f_PlanRef_V = {V[0] - O[0], V[1] - O[1], V[2] - O[2]};
    pv_infos.f_PlanRef_Norm = {Nn[0] - O[0], Nn[1] - O[1], Nn[2] - O[2]};

    // One target per sail, found by name and created once.
    const int index = R.GetRenderToTexture(p_composite.IdentificateurDeVoile(), true);
    const t_cadre& c = pv_infos.f_cadre;
    // The eye sits one normal length in front of the origin and looks at it, with V as up.
    const t_vect3 eye{O[0] + pv_infos.f_PlanRef_Norm[0], O[1] + pv_infos.f_PlanRef_Norm[1],
                      O[2] + pv_infos.f_PlanRef_Norm[2]};
    t_mat44 view = mat44_identite;
    mat44_regarder_vers(eye, O, pv_infos.f_PlanRef_V, view);
    t_mat44 wvp;
    // The orthographic box spans the frame's extent in plane units, with depth from -10 to 50.
    mat44_ortho(view, wvp, c.minX, c.MaxX, c.minY, c.MaxY, -10.0f, 50.0f);

    // The texel size is the extent times k_renderTargetTexelsPerUnit, rounded, and at least 1.
    double largeur = std::max(1.0, std::round(static_cast<double>(c.largeur) * k_renderTargetTexelsPerUnit));
    double hauteur = std::max(1.0, std::round(static_cast<double>(c.hauteur) * k_renderTargetTexelsPerUnit));
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // Takes the lower of the texture and renderbuffer limits, or 1 if the queries give 0.
    const double limit = std::max(1, std::min(maxTexture, maxRenderbuffer));
    if (largeur > limit || hauteur > limit) {
        // Keep the aspect: the longer side takes the limit.
        const double k = limit / std::max(largeur, hauteur);
        largeur = std::max(1.0, std::floor(largeur * k));
        hauteur = std::max(1.0, std::floor(hauteur * k));
    }
    const int w = static_cast<int>(largeur);
    const int h = static_cast<int>(hauteur);
    t_RenderToTextureHelper& helper = R.RenderToTexture(index);
    // At the same size only the view-projection changes, and the target's storage and content are
    // kept.
    if (helper.Target().Width() == w && helper.Target().Height() == h) {
        helper.SetgWVP(wvp);
    } else if (!R.RenderToTextureInitialize(index, w, h, wvp)) {
        R.SendMessage("The render target of \"" + p_composite.IdentificateurDeVoile() + "\" is incomplete (" +
                      std::to_string(w) + " x " + std::to_string(h) + ")");
    }
    return index;
}

// ---- Installation ----

FixedFunctionDrawer& InstallFixedFunctionDrawer() {
    // There is one drawer for the program's lifetime; each call installs it and the name loader
    // again and returns the same object.
    static FixedFunctionDrawer drawer;
    SetElementGlDrawer(&drawer);
    SetChargeurNomSelection(&LoadNameGL);
    return drawer;
}
