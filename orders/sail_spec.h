#pragma once
// Sail specs of one-design orders: for each sail type the list of
// sail spec parameters a customer chooses (cloth, colour ...), whose
// chosen values a measurement sheet stores, and for the whole list the
// defaults new sheets take. Filling a list is the order system's business;
// this program only reads lists.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One sail spec parameter.
struct t_SailSpecParam {
    std::string f_nom;           // identifier, also the parameter's spreadsheet variable name
    std::string f_libelle;       // caption shown to the user; may be empty
    bool f_obligatoire = false;  // a value must be chosen
};

class t_SailSpec {
public:
    t_SailSpec() = default;
    explicit t_SailSpec(std::string p_sailType) : f_typeVoile(std::move(p_sailType)) {}
    t_SailSpec(const t_SailSpec&) = delete;
    t_SailSpec& operator=(const t_SailSpec&) = delete;

    // Appends a parameter and answers its index.
    int AddParameter(std::string p_nom, std::string p_libelle, bool p_obligatoire);
    int NbParametres() const { return static_cast<int>(f_listeParametres.size()); }
    // Parameter i; EListError "List index out of bounds (i)" outside the list.
    const t_SailSpecParam& GetParametre(int p_indice) const;
    // Appends the f_nom of every parameter, in order.
    void FillListeNomsParametres(std::vector<std::string>& p_stringList) const;

    // The sail type the sail spec applies to ("Mainsail", "Genoa" ...),
    // compared exactly with a sheet's type.
    std::string f_typeVoile;

private:
    std::vector<std::unique_ptr<t_SailSpecParam>> f_listeParametres;
};

// The sail specs offered, one per sail type, with the defaults of new sheets.
class t_ListeSailSpec {
public:
    // An owning list frees its sail specs in Clear; a list that does
    // not own them only drops its references.
    explicit t_ListeSailSpec(bool p_hasElements = true) : f_possedeElements(p_hasElements) {}
    ~t_ListeSailSpec() { Clear(); }
    t_ListeSailSpec(const t_ListeSailSpec&) = delete;
    t_ListeSailSpec& operator=(const t_ListeSailSpec&) = delete;

    // Adds a sail spec the list takes over (an owning list) or one it
    // only refers to (a list that does not own its items); answers its index.
    int Ajouter(std::unique_ptr<t_SailSpec> p_spec);
    int AddReference(t_SailSpec* p_spec);

    int Count() const { return static_cast<int>(f_items.size()); }
    // Item i; EListError outside the list.
    t_SailSpec* GetSailSpec(int p_indice) const;
    // The first sail spec whose sail type equals the text exactly; null when none.
    t_SailSpec* TrouverSailSpec(std::string_view p_sailType) const;

    // Drops every sail spec (freeing those the list owns) and puts the
    // defaults back to "none".
    void Clear();

    bool f_possedeElements;
    int f_DefautPositionAttaches = -1;   // genoa attachments: 0 from track and tack, >= 1 from chain plates
    int f_DefautTackRefMode = -1;        // genoa tack reference mode, encoded for DecoderModeAvecChoix
    int f_DefautPosSDepuisAxe = 0;       // 0: side offsets from the centreline, else from the track
    int f_DefautBarberRingMethod = 0;    // genoa barber-ring measurement method
    int f_DefautMeasurementMethod = -1;  // mainsail measurement method

private:
    struct Entry {
        t_SailSpec* spec = nullptr;
        std::unique_ptr<t_SailSpec> owned;  // set when the list owns the item
    };
    std::vector<Entry> f_items;
};

// A default that also says whether the user may change it: 99 or more gives
// mode v - 100 that may not be changed, anything else mode v that may.
void DecoderModeAvecChoix(int p_valeur, int& pv_mode, bool& pv_choixPossible);
