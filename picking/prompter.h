#pragma once
// Every modal question the program asks goes through one Prompter, so that
// tests script the answers and no nested event loop blocks them. The
// interface has no Qt in it: the picking model's workflows ask through it,
// and the windows hand it the real dialogs (QtPrompter, picking/qt).

#include <optional>
#include <string>
#include <vector>

namespace tv {

// Modal results, with the platform's numbers.
enum class ModalResult : int {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 8,
    NoToAll = 9,
    YesToAll = 10,
    Close = 11,
};

enum class MessageType { Warning, Error, Information, Confirmation, Custom };

// The buttons of a message dialog; they appear in this order whatever order
// the caller lists them in.
enum class MessageButton { Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close };

struct MessageRequest {
    std::string text;
    MessageType type = MessageType::Information;
    std::vector<MessageButton> buttons{MessageButton::Ok};
    std::vector<std::string> captions;  // replace the buttons' captions in order
    std::vector<int> widths;            // widths in pixels; 0 or missing: the default
    ModalResult defaultResult = ModalResult::None;
    std::string title;  // empty: the application's title
};

struct ValueRequest {
    std::string title;
    std::string prompt;
    std::string value;  // initial value; the answer on OK
    int width = 180;    // dialog units
    std::optional<std::vector<std::string>> proposals;
    bool replace = true;  // a chosen proposal replaces the text (else it is appended)
    std::string separator;
};

// A file dialog: open or save, its title, its filter (Qt filter string,
// the descriptions of the file types kept), the folder it starts in and the
// file name it proposes. A save dialog asks before replacing the chosen
// file unless the caller asks about the files it really writes itself.
struct FileRequest {
    bool save = false;
    std::string title;
    std::string filter;
    std::string folder;
    std::string fileName;
    bool confirmOverwrite = true;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message dialog with the given buttons and captions; the modal result.
    virtual ModalResult Message(const MessageRequest& request) = 0;
    // A value prompt; true and request.value updated when confirmed.
    virtual bool AskValue(ValueRequest& request) = 0;
    // A file dialog; the chosen file's full name, none when cancelled.
    virtual std::optional<std::string> AskFileName(const FileRequest& request) {
        (void)request;
        return std::nullopt;
    }
};

// The buttons' modal results in display order.
std::vector<MessageButton> OrderedButtons(const std::vector<MessageButton>& buttons);
ModalResult ResultOf(MessageButton button);
// The platform's caption of a button ("Yes", "No", "OK", "Cancel", ...).
std::string DefaultCaption(MessageButton button);

// A plain message with an OK button.
void ShowMessage(Prompter& prompter, const std::string& text);

// Message dialog with caller-given captions and widths (widths <= 0 keep the
// default); the button whose result is `defaultResult` is the default one.
ModalResult message_dialogue_boutons(Prompter& prompter, const std::string& texte, MessageType type,
                                     const std::vector<MessageButton>& boutons,
                                     const std::vector<std::string>& libelles,
                                     const std::vector<int>& largeurs, ModalResult resultat_defaut,
                                     const std::string& titre);

// Value prompt: true and valeur updated when the user confirms.
bool demander_valeur(Prompter& prompter, const std::string& titre, const std::string& invite,
                     std::string& valeur, int largeur, const std::vector<std::string>* propositions,
                     bool remplacer, const std::string& separateur);
// The confirmed value, or `initiale` when cancelled.
std::string saisir_valeur(Prompter& prompter, const std::string& titre, const std::string& invite,
                          const std::string& initiale, int largeur,
                          const std::vector<std::string>* propositions, bool remplacer,
                          const std::string& separateur);

}  // namespace tv
