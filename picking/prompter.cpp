// Message dialogs and value prompts through the prompter.

#include "picking/prompter.h"

#include <algorithm>

namespace tv {

// Works on a copy, sorts it by enumerator order and drops repeats, so {Cancel, Yes, Cancel}
// becomes {Yes, Cancel}. An empty list stays empty.
std::vector<MessageButton> OrderedButtons(const std::vector<MessageButton>& buttons) {
    std::vector<MessageButton> ordered = buttons;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    return ordered;
}

// Help has no modal result and maps to None. The final return covers values outside the listed
// enumerators.
ModalResult ResultOf(MessageButton button) {
    switch (button) {
        case MessageButton::Yes:
            return ModalResult::Yes;
        case MessageButton::No:
            return ModalResult::No;
        case MessageButton::Ok:
            return ModalResult::Ok;
        case MessageButton::Cancel:
            return ModalResult::Cancel;
        case MessageButton::Abort:
            return ModalResult::Abort;
        case MessageButton::Retry:
            return ModalResult::Retry;
        case MessageButton::Ignore:
            return ModalResult::Ignore;
        case MessageButton::All:
            return ModalResult::All;
        case MessageButton::NoToAll:
            return ModalResult::NoToAll;
        case MessageButton::YesToAll:
            return ModalResult::YesToAll;
        case MessageButton::Help:
            return ModalResult::None;
        case MessageButton::Close:
            return ModalResult::Close;
    }
    return ModalResult::None;
}

// The & marks the accelerator letter; OK and Cancel have none. A value outside the enumerators
// yields an empty caption.
std::string DefaultCaption(MessageButton button) {
    switch (button) {
        case MessageButton::Yes:
            return "&Yes";
        case MessageButton::No:
            return "&No";
        case MessageButton::Ok:
            return "OK";
        case MessageButton::Cancel:
            return "Cancel";
        case MessageButton::Abort:
            return "&Abort";
        case MessageButton::Retry:
            return "&Retry";
        case MessageButton::Ignore:
            return "&Ignore";
        case MessageButton::All:
            return "&All";
        case MessageButton::NoToAll:
            return "N&o to All";
        case MessageButton::YesToAll:
            return "Yes to &All";
        case MessageButton::Help:
            return "&Help";
        case MessageButton::Close:
            return "&Close";
    }
    return {};
}

// Relies on MessageRequest's defaults: an Information dialog with a single OK button and an empty
// title.
void ShowMessage(Prompter& prompter, const std::string& text) {
    MessageRequest request;
    request.text = text;
    prompter.Message(request);
}

ModalResult message_dialogue_boutons(Prompter& prompter, const std::string& texte, MessageType type,
                                     const std::vector<MessageButton>& boutons,
                                     const std::vector<std::string>& libelles,
                                     const std::vector<int>& largeurs, ModalResult resultat_defaut,
                                     const std::string& titre) {
    MessageRequest request;
    request.text = texte;
    request.type = type;
    // Captions and widths are passed as given, while the buttons are sorted. Callers must
    // therefore list libelles and largeurs in display order: with boutons {No, Yes} and libelles
    // {"Keep", "Drop"}, Yes is shown first and gets "Keep".
    request.buttons = OrderedButtons(boutons);
    request.captions = libelles;
    request.widths = largeurs;
    request.defaultResult = resultat_defaut;
    request.title = titre;
    return prompter.Message(request);
}

// Copies the arguments into a ValueRequest. Proposals are set only for a non-null pointer;
// otherwise the optional stays empty.
bool demander_valeur(Prompter& prompter, const std::string& titre, const std::string& invite,
                     std::string& valeur, int largeur, const std::vector<std::string>* propositions,
                     bool remplacer, const std::string& separateur) {
    ValueRequest request;
    request.title = titre;
    request.prompt = invite;
    request.value = valeur;
    request.width = largeur;
    if (propositions != nullptr) request.proposals = *propositions;
    request.replace = remplacer;
    request.separator = separateur;
    // On cancel, valeur is left exactly as the caller passed it.
    if (!prompter.AskValue(request)) return false;
    valeur = request.value;
    return true;
}

// Works on a copy of initiale, so a cancelled prompt returns initiale unchanged. A confirmed
// prompt returns the edited copy.
std::string saisir_valeur(Prompter& prompter, const std::string& titre, const std::string& invite,
                          const std::string& initiale, int largeur,
                          const std::vector<std::string>* propositions, bool remplacer,
                          const std::string& separateur) {
    std::string valeur = initiale;
    return demander_valeur(prompter, titre, invite, valeur, largeur, propositions, remplacer, separateur)
               ? valeur
               : initiale;
}

}  // namespace tv
