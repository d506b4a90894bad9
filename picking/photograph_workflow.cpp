// The main window's photograph and study workflow, without the window.

#include "picking/photograph_workflow.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "config/tervane_software.h"
#include "foundation/file_listing.h"
#include "foundation/number_text.h"
#include "foundation/special_folders.h"
#include "foundation/text_helpers.h"
#include "foundation/user_message.h"
#include "picking/boat_settings.h"
#include "picking/global_parameters.h"
#include "picking/layer_bitmap.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_update.h"
#include "picking/photograph_data_files.h"
#include "picking/picking_document.h"
#include "picking/prompter.h"
#include "picking/sails_file.h"
#include "picking/selected_sail_heights.h"
#include "picking/situation_file_editing.h"
#include "picking/study_file.h"
#include "picking/study_names.h"
#include "picking/study_project.h"
#include "platform/exif_orientation.h"
#include "platform/picture_reader.h"

namespace tv {

namespace {

namespace fs = std::filesystem;

std::string WithoutExtension(const std::string& p_file) {
    return fs::path(p_file).replace_extension().string();
}

// The study's tack: 0 starboard, 1 port.
std::int32_t TackOf(bool p_starboard) {
    return p_starboard ? 0 : 1;
}

// A study file refused (a later version's) or unreadable: nothing of it is
// kept.
bool NothingKept(StudyReadFailure p_failure) {
    return p_failure == StudyReadFailure::LaterVersion || p_failure == StudyReadFailure::Unreadable;
}

// A sail category as compared: without case and blanks around.
std::string CategoryKey(const std::string& p_text) {
    return LowerAscii(TrimBlanks(p_text));
}

// What a combo shows once its current text is chosen again among its
// items: that text when an item has it, else nothing.
std::string ChosenAmong(const std::vector<std::string>& p_items, const std::string& p_text) {
    return std::find(p_items.begin(), p_items.end(), p_text) != p_items.end() ? p_text : std::string();
}

// Whether the boat, sails and CSV rows name files of the photograph's
// folder.
std::array<bool, 3> RowsInImageFolder(const std::string& p_photograph, const PanelChoices& p_panel) {
    return {IsFileInImageFolder(p_photograph, TrimBlanks(p_panel.boatFile)),
            IsFileInImageFolder(p_photograph, TrimBlanks(p_panel.sailsFile)),
            IsFileInImageFolder(p_photograph, TrimBlanks(p_panel.csvFile))};
}

fs::path DocumentsFolder(t_TervaneSoftware& p_software) {
    const auto& documents = p_software.f_configuration.environment().documentsFolder;
    return documents ? documents() : dossier_special(kFolderDocuments);
}

ModalResult Ask(Prompter& p_prompter, const std::string& p_text, const std::vector<MessageButton>& p_buttons,
                const std::vector<std::string>& p_captions = {}, const std::vector<int>& p_widths = {}) {
    return message_dialogue_boutons(p_prompter, p_text, MessageType::Confirmation, p_buttons, p_captions,
                                    p_widths, ModalResult::None, "");
}

// One workflow over the document and the panel: its messages, and the
// setters that keep the panel's choices and the study together as the
// window's controls do.
class Workflow {
public:
    Workflow(PickingDocument& p_document, PanelChoices& p_panel, const WorkflowContext& p_context)
        : doc_(p_document), panel_(p_panel), ctx_(p_context) {}

    WorkflowOutcome outcome;

    void LoadImageOrAddLayer(LoadSource p_source) {
        // The picture is decoded before anything changes.
        std::string name;
        Bitmap32 picture;
        // A picture chosen in the open dialog (the menu) that does not load
        // is told by the reader's message; a dropped one by the fixed text,
        // with the file and the reason below it.
        const bool fromDialog = !p_source.fromClipboard && p_source.fileName.empty();
        const auto notLoaded = [fromDialog](const std::string& p_file, const std::exception& p_error) {
            return fromDialog ? PictureLoadingMessage(p_file, p_error)
                              : FileLoadingErrorMessage(p_file, p_error);
        };
        if (p_source.fromClipboard) {
            picture = std::move(p_source.clipboardPicture);
            if (picture.Empty()) {
                Say(kClipboardError);
                return;
            }
            name = std::string(kClipboardName) + std::to_string(doc_.f_idClipboardImport);
        } else {
            name = p_source.fileName;
            if (name.empty()) {
                PreparedFileDialog prepared(ctx_.software);
                FileRequest request;
                request.title = "Load sail picture";
                request.filter = "Image (*.bmp *.jpg *.jpeg *.png)";
                request.folder = ctx_.software.f_configuration.ExtractLastTWPickingFilePath();
                const std::optional<std::string> chosen = ctx_.prompter.AskFileName(request);
                if (!chosen || !FileExists(*chosen)) return;
                name = *chosen;
            }
            if (!FileExists(name)) return;
            try {
                picture = ReadPictureFile(name);
            } catch (const std::exception& e) {
                Say(notLoaded(name, e));
                return;
            }
        }

        bool replace = true;
        if (!doc_.f_imageFileName.empty()) {
            replace = Ask(ctx_.prompter, kReplaceOrAddQuestion, {MessageButton::Yes, MessageButton::No},
                          {"Replace", "Add"}, {100, 80}) == ModalResult::Yes;
        }
        if (p_source.fromClipboard) ++doc_.f_idClipboardImport;

        if (replace) {
            // The picture is remembered as the last one picked only once the
            // load goes on: backed out of, the next dialog (the study's
            // Save among them) starts in the photograph's own folder.
            if (!AskToSaveStudy()) return;
            if (!p_source.fromClipboard) ctx_.software.f_configuration.SaveLastTWPickingFileName(name);
            LoadDecodedImage(name, std::move(picture), true, p_source.fromClipboard);
            return;
        }

        std::unique_ptr<t_LayerBitmap> layer;
        if (p_source.fromClipboard) {
            layer = CreateLayerFromPicture(std::move(picture), name);
        } else {
            try {
                layer = CreateLayerFromFile(name);
            } catch (const std::exception& e) {
                Say(notLoaded(name, e));
                return;
            }
        }
        doc_.Study().f_LayerBitmapList.ajouter(std::move(layer));
        outcome.changed = true;
    }

    void DropFiles(const std::vector<std::string>& p_paths) {
        const std::vector<fs::path> paths(p_paths.begin(), p_paths.end());
        for (const fs::path& file : DroppedPictureFiles(paths)) {
            // The user backed out of the unsaved-changes question: the rest
            // of the drop is neither asked about, loaded nor added.
            if (backedOut_) return;
            try {
                LoadSource source;
                source.fileName = file.string();
                LoadImageOrAddLayer(std::move(source));
            } catch (const std::exception& e) {
                Say(FileLoadingErrorMessage(file.string(), e));
            }
        }
    }

    void LoadImage(const std::string& p_filename, bool p_loadStudy, bool p_fromClipboard,
                   Bitmap32 p_clipboardPicture) {
        if (p_fromClipboard) {
            if (p_clipboardPicture.Empty()) {
                Say(kClipboardError);
                return;
            }
            LoadDecodedImage(p_filename, std::move(p_clipboardPicture), p_loadStudy, true);
            return;
        }
        if (!FileExists(p_filename)) {
            outcome.rowsInImageFolder = CheckFilesInImageFolder({});
            return;
        }
        // The picture is read whole before anything changes; a picture that
        // does not decode raises its error.
        LoadDecodedImage(p_filename, ReadPictureFile(p_filename), p_loadStudy, false);
    }

    void LoadStudyCommand() {
        PreparedFileDialog prepared(ctx_.software);
        FileRequest request;
        request.title = "Select study file";
        request.filter = "*.twvk (*.twvk)";
        request.folder = ctx_.software.f_configuration.ExtractLastTWPickingFilePath();
        const std::optional<std::string> chosen = ctx_.prompter.AskFileName(request);
        if (!chosen || !FileExists(*chosen)) return;
        if (!AskToSaveStudy()) return;
        ctx_.software.f_configuration.SaveLastTWPickingFileName(*chosen);
        ReadStudy read = ReadStudyFiles(*chosen, ctx_.colours);
        if (NothingKept(read.failure)) {
            // A refused or unreadable study changes nothing: the document
            // keeps its study and the file that study is saved to.
            Say(read.error);
            return;
        }
        doc_.f_TWVProject = std::move(read.working);
        doc_.f_TWVProjectIni = std::move(read.pristine);
        doc_.studyFileBase = WithoutExtension(*chosen);
        if (read.endedEarly) Say(StudyEndedEarlyMessage(*chosen, doc_.Study().f_liste_profil.Count()));
        TellLayerFilesMissing(fs::path(*chosen).parent_path());

        const fs::path picture = PictureForStudyFile(*chosen);
        if (!picture.empty() &&
            Ask(ctx_.prompter, kLoadPictureQuestion,
                {MessageButton::Yes, MessageButton::No, MessageButton::Cancel}) == ModalResult::Yes) {
            try {
                LoadImage(picture.string(), false, false, {});
            } catch (const std::exception& e) {
                Say(FileLoadingErrorMessage(picture.string(), e));
            }
            doc_.studyFileBase = WithoutExtension(*chosen);
        }
        ProjectToInterface(false);
        outcome.changed = true;
        outcome.autoscale = true;
    }

    void SaveStudyCommand() {
        PreparedFileDialog prepared(ctx_.software);
        FileRequest request;
        request.save = true;
        request.title = "Save study";
        request.filter = "*.twv;*.twvk (*.twv *.twvk)";
        request.folder = ctx_.software.f_configuration.ExtractLastTWPickingFilePath();
        const std::string base =
            doc_.studyFileBase.empty() ? WithoutExtension(doc_.f_imageFileName) : doc_.studyFileBase;
        request.fileName = fs::path(base + ".twv").filename().string();
        // The dialog would ask about the ".twv" it shows, which may not be
        // the file written: each file that will be replaced is asked about
        // below.
        request.confirmOverwrite = false;
        const std::optional<std::string> chosen = ctx_.prompter.AskFileName(request);
        if (!chosen) return;
        const std::string twv = fs::path(*chosen).replace_extension(".twv").string();
        const std::vector<fs::path> written =
            StudyFilesWritten(twv, doc_.f_SaveTextFile, doc_.f_SaveCompressedFile);
        const std::vector<KeptStudyFileMet> met = EffectsOnKeptStudyFiles(written);
        std::vector<std::string> questions;
        if (!met.empty()) {
            // One question names every file at stake and why a kept one
            // is kept.
            questions.push_back(KeptStudyFilesQuestion(written, met));
        } else {
            for (const fs::path& file : written)
                if (FileExists(file.string())) questions.push_back(ReplaceStudyFileQuestion(file));
        }
        for (const std::string& question : questions)
            if (Ask(ctx_.prompter, question, {MessageButton::Yes, MessageButton::No}) != ModalResult::Yes)
                return;
        ctx_.software.f_configuration.SaveLastTWPickingFileName(twv);
        try {
            SaveStudy(twv, true, doc_.f_SaveTextFile, doc_.f_SaveCompressedFile);
            doc_.studyFileBase = WithoutExtension(twv);
        } catch (const std::exception& e) {
            Say(e.what());
        }
    }

    void SaveStudy(const std::string& p_twv, bool p_reloadPristine, bool p_plain, bool p_scrambled) {
        // The study files take the time of their photograph, when it has a
        // file.
        std::string photograph;
        if (FileExists(doc_.f_imageFileName) &&
            WithoutExtension(doc_.f_imageFileName) == WithoutExtension(p_twv)) {
            photograph = doc_.f_imageFileName;
        } else {
            photograph = PictureForStudyFile(p_twv).string();
        }
        t_TWVProject& study = doc_.Study();
        study.f_PrivacyTag = doc_.f_PrivacyTag;
        const std::string text =
            SaveStudyFiles(study, p_twv, ctx_.genColor, p_plain, p_scrambled, photograph);
        if (p_reloadPristine) {
            auto pristine = std::make_unique<t_TWVProject>();
            ApplyColorsToProject(ctx_.colours, *pristine);
            pristine->f_LayerBitmapList.f_photoFolder = study.f_LayerBitmapList.f_photoFolder;
            std::int32_t genColor = 0;
            std::string error;
            try {
                pristine->LoadStudyFromText(text, genColor, error);
                doc_.f_TWVProjectIni = std::move(pristine);
            } catch (const std::exception&) {
                // A layer picture gone since: the pristine copy stays as it
                // was.
            }
        }
        doc_.f_TWVFileSaved = true;
        const std::string withoutFile =
            LayersSavedWithoutFileMessage(study.f_LayerBitmapList, fs::path(p_twv).parent_path());
        if (!withoutFile.empty()) Say(withoutFile);
    }

    // False when the user backed out of the question (Escape, its close
    // box) or chose to save and the save failed (told): the study must then
    // stay where it is, nothing replaces or closes it.
    bool AskToSaveStudy() {
        // A study belongs to its own file: a pasted picture has none. A
        // photograph whose folder has gone since is still asked about: the
        // failed save then says why and keeps the study.
        const std::string& base = doc_.studyFileBase;
        if (base.empty()) return true;
        if (doc_.Study().IsSimilar(doc_.PristineStudy(), false)) return true;
        const ModalResult answer =
            Ask(ctx_.prompter, kSaveOnCloseQuestion, {MessageButton::Yes, MessageButton::No},
                {"Save", "Close without saving"}, {80, 150});
        // Only "Close without saving" lets the changes go; a question closed
        // unanswered cancels what asked it.
        if (answer == ModalResult::No) return true;
        if (answer != ModalResult::Yes) {
            backedOut_ = true;
            return false;
        }
        const std::string twv = base + ".twv";
        // Decided from the study files as they are now: one changed, added
        // or removed since the load counts as it is.
        const std::vector<KeptStudyFileMet> met =
            EffectsOnKeptStudyFiles(StudyFilesWritten(twv, doc_.f_SaveTextFile, doc_.f_SaveCompressedFile));
        if (!met.empty()) {
            Say(ProtectedStudyFileMessage(met));
            return false;
        }
        try {
            SaveStudy(twv, true, doc_.f_SaveTextFile, doc_.f_SaveCompressedFile);
        } catch (const std::exception& e) {
            Say(e.what());
            return false;
        }
        return true;
    }

    void LoadDataFilesCommand() {
        std::string comment;
        Load3DSettingsAndDataFiles(comment);
        if (!comment.empty()) {
            doc_.Study().f_Comments = SplitCommentLines(comment);
            panel_.comments = comment;
        }
        ApplySailStripeHeights();
        outcome.changed = true;
        outcome.rowsInImageFolder = CheckFilesInImageFolder(doc_.f_imageFileName);
    }

    std::array<bool, 3> CheckFilesInImageFolder(const std::string& p_photograph) {
        const std::array<bool, 3> ok = RowsInImageFolder(p_photograph, panel_);
        if (panel_.Mode3d()) {
            const std::string message = InvalidFilesMessage(ok[0], ok[1], ok[2]);
            if (!message.empty()) Say(message);
        }
        return ok;
    }

    void MergeProjectParameters() {
        if (!MergeParameterNames(doc_.Study(), doc_.f_listeGlobaleParameters)) return;
        // A file that could not be read is not replaced by a list that lacks
        // its names, nor one not read in its declared encoding by names that
        // may have been misread.
        if (!doc_.globalParametersReadError.empty() || !doc_.globalParametersReadAsDeclared) return;
        try {
            SaveGlobalParameters(DocumentsFolder(ctx_.software), doc_.f_applicationFolder,
                                 doc_.f_listeGlobaleParameters);
        } catch (const std::exception& e) {
            Say(e.what());
        }
    }

private:
    // While a photograph loads, empty boat and sails rows empty their data
    // silently ("Load files" reports them), and each message is told once
    // (the data files are read twice for a photograph without a study).
    class LoadingPhotograph {
    public:
        explicit LoadingPhotograph(Workflow& p_workflow) : workflow_(p_workflow) {
            workflow_.loadingPhotograph_ = true;
            workflow_.told_.clear();
        }
        ~LoadingPhotograph() {
            workflow_.loadingPhotograph_ = false;
            workflow_.told_.clear();
        }
        LoadingPhotograph(const LoadingPhotograph&) = delete;
        LoadingPhotograph& operator=(const LoadingPhotograph&) = delete;

    private:
        Workflow& workflow_;
    };

    // The layers of the study just read whose picture files are missing.
    void TellLayerFilesMissing(const fs::path& p_studyFolder) {
        const std::string message = LayerFilesMissingMessage(doc_.Study().f_LayerBitmapList, p_studyFolder);
        if (!message.empty()) Say(message);
    }

    void Say(const std::string& p_text) {
        if (loadingPhotograph_) {
            if (std::find(told_.begin(), told_.end(), p_text) != told_.end()) return;
            told_.push_back(p_text);
        }
        ShowMessage(ctx_.prompter, p_text);
    }

    // The photograph, decoded: the files beside it, its study when asked,
    // then the picture turned as the study or its EXIF says.
    void LoadDecodedImage(const std::string& p_filename, Bitmap32 p_picture, bool p_loadStudy,
                          bool p_fromClipboard) {
        outcome.changed = true;
        outcome.photographLoaded = true;
        outcome.autoscale = true;
        doc_.f_imageFileName = p_filename;
        doc_.studyFileBase = p_fromClipboard ? std::string() : WithoutExtension(p_filename);

        LoadingPhotograph loading(*this);
        std::string comment;
        if (!p_fromClipboard) ApplyAssociatedFiles(p_filename, comment);

        const fs::path studyFile = p_fromClipboard ? fs::path() : StudyFileForPhotograph(p_filename);
        if (p_loadStudy) {
            if (!studyFile.empty()) {
                // Read into fresh objects and taken as one: a damaged file
                // never leaves half of itself over the previous study.
                ReadStudy read = ReadStudyFiles(studyFile, ctx_.colours);
                doc_.f_TWVProject = std::move(read.working);
                doc_.f_TWVProjectIni = std::move(read.pristine);
                if (NothingKept(read.failure)) {
                    Say(read.error);
                    // Nothing of the file is kept: the cleared study takes
                    // what the data files give a photograph without one.
                    Load3DSettingsAndDataFiles(comment);
                } else if (read.failure == StudyReadFailure::CutShort) {
                    Say(StudyEndedEarlyMessage(studyFile, doc_.Study().f_liste_profil.Count()));
                    ApplyDataFilesBeyond(read.lastPartRead);
                }
                if (!NothingKept(read.failure)) TellLayerFilesMissing(studyFile.parent_path());
                if (read.failure != StudyReadFailure::None) {
                    // What this load made of the failed file, with the data
                    // files, is the study as loaded: closing asks nothing
                    // until the user changes it.
                    if (!comment.empty()) doc_.Study().f_Comments = SplitCommentLines(comment);
                    doc_.PristineStudy().TransfererFrom(doc_.Study());
                }
                t_outilMesureList& profiles = doc_.Study().f_liste_profil;
                if (profiles.Count() > 0 && profiles[0]->f_splineMode != doc_.f_SplineMode) {
                    const std::int32_t profileMode = profiles[0]->f_splineMode;
                    const ModalResult answer =
                        Ask(ctx_.prompter, SplineModeQuestion(profileMode, doc_.f_SplineMode),
                            {MessageButton::Yes, MessageButton::No, MessageButton::Cancel},
                            {"Update software settings", "Update project profiles", "Do not change anything"},
                            {150, 150, 150});
                    if (answer == ModalResult::Yes) {
                        SetSplineMode(profileMode);
                    } else if (answer == ModalResult::No) {
                        ApplySplineModeToProject();
                    }
                }
                if (!comment.empty()) doc_.Study().f_Comments = SplitCommentLines(comment);
                ProjectToInterface(false);
            } else {
                bool clear = doc_.Study().IsEmpty();
                if (!clear)
                    clear = Ask(ctx_.prompter, kDeleteProfilesQuestion,
                                {MessageButton::Yes, MessageButton::No}) == ModalResult::Yes;
                if (clear) {
                    doc_.Study().vider();
                    doc_.PristineStudy().vider();
                }
                if (!p_fromClipboard) {
                    comment.clear();
                    Load3DSettingsAndDataFiles(comment);
                }
                if (!comment.empty()) doc_.Study().f_Comments = SplitCommentLines(comment);
                // The 3D boxes keep what they show, and the view measures
                // with it: the study saves the same. A cleared study, with
                // the data files, is the study as loaded: closing asks
                // nothing until the user changes it.
                PanelToStudy(doc_.Study());
                if (clear) {
                    doc_.PristineStudy().TransfererFrom(doc_.Study());
                } else {
                    PanelToStudy(doc_.PristineStudy());
                }
                ProjectToInterface(true);
            }
        }
        const fs::path folder = p_fromClipboard ? fs::path() : fs::path(p_filename).parent_path();
        doc_.Study().f_LayerBitmapList.f_photoFolder = folder;
        doc_.PristineStudy().f_LayerBitmapList.f_photoFolder = folder;
        if (!p_fromClipboard) ctx_.software.f_configuration.SaveLastTWPickingFileName(p_filename);

        std::int32_t orientation = doc_.Study().f_BackgroundImageOrientation;
        if (!p_fromClipboard && orientation < 0 && IsJPEGFileName(p_filename))
            orientation = ReadExifOrientation(p_filename);
        OrientPhotograph(p_picture, orientation, doc_.Study().f_BackgroundImageFlipVsX,
                         doc_.Study().f_BackgroundImageFlipVsY);
        doc_.Study().f_BackgroundImageOrientation = orientation;
        doc_.PristineStudy().f_BackgroundImageOrientation = orientation;

        // One picture shared by the view, the loaded copy and the history's
        // first entry until one of them is changed.
        doc_.f_Bitmap = std::make_shared<Bitmap32>(std::move(p_picture));
        doc_.f_LoadedBitmap = std::make_shared<Bitmap32>(doc_.f_Bitmap->SharePixels());
        doc_.bitmapHistory.PushBitmapHistoryAt(*doc_.f_Bitmap, 0, LoadImageActionName(p_filename));
        outcome.rowsInImageFolder = CheckFilesInImageFolder(doc_.f_imageFileName);
    }

    // The boat and sails files found beside the photograph (when the user
    // takes them), its CSV file, and the data files read.
    void ApplyAssociatedFiles(const std::string& p_photograph, std::string& pv_comment) {
        const fs::path folder = fs::path(p_photograph).parent_path();
        try {
            ConvertTextBoatFile(folder);
        } catch (const Error& e) {
            Say(ErrorTextForUser("ConvertTextBoatFile", e));
        } catch (const std::exception& e) {
            Say(FileReadFailureText("ConvertTextBoatFile", (folder / kBoatFileTxt).string(), e));
        }
        const fs::path boat = folder / kBoatFileXml;
        const fs::path sails = folder / kSailsFileXml;
        const std::string question = AssociatedFilesQuestion(boat, sails);
        if (!question.empty() &&
            Ask(ctx_.prompter, question, {MessageButton::Yes, MessageButton::No}) == ModalResult::Yes) {
            panel_.boatFile = FileExists(boat.string()) ? boat.string() : std::string();
            panel_.sailsFile = FileExists(sails.string()) ? sails.string() : std::string();
        }
        panel_.csvFile = FindSituationCSVFile(folder.string());
        Load3DSettingsAndDataFiles(pv_comment);
    }

    // The boat and sails files of the panel's rows and the situation files
    // beside the photograph: the camera named in its file name, the mast
    // rotation, the tack, the global parameters' values and the comment.
    void Load3DSettingsAndDataFiles(std::string& pv_comment) {
        pv_comment.clear();
        if (const std::optional<int> camera = CameraFromPhotographName(doc_.f_imageFileName))
            SetCamera(*camera);
        t_TWPicking3DSettings& settings = *doc_.f_TWPicking3DSettings;
        settings.f_MastRotationRad = 0.0f;
        const bool quiet = loadingPhotograph_;
        const std::string boatFile = TrimBlanks(panel_.boatFile);
        const std::string sailsFile = TrimBlanks(panel_.sailsFile);
        try {
            if (quiet && boatFile.empty()) {
                settings.Vider();
            } else {
                settings.LoadFromBoatFile(boatFile);
            }
        } catch (const std::exception& e) {
            Say(FileReadFailureText("LoadFromBoatFile", boatFile, e));
        }

        const bool photograph =
            !doc_.f_imageFileName.empty() && std::filesystem::is_regular_file(doc_.f_imageFileName);
        t_TWVProject& study = doc_.Study();
        StudyParameters parameters{study.f_GlobalParameters, study.f_GlobalParametersValues};
        dataFiles_ = LoadPhotographDataFiles(photograph ? doc_.f_imageFileName : std::string(),
                                             doc_.f_listeGlobaleParameters, parameters);
        const PhotographDataFiles& files = dataFiles_;
        for (const std::string& message : files.messages) Say(message);
        settings.f_MastRotationRad = files.mastRotationRad;
        if (files.starboardTack) SetTack(*files.starboardTack);
        study.f_GlobalParameters = parameters.names;
        study.f_GlobalParametersValues = parameters.values;

        FillSailCategoryCombo();
        try {
            if (quiet && sailsFile.empty()) {
                doc_.f_SailConfigLibrary->vider();
            } else {
                doc_.f_SailConfigLibrary->LoadFromXMLFile(sailsFile);
            }
        } catch (const std::exception& e) {
            Say(FileReadFailureText("LoadFromXMLFile", sailsFile, e));
        }
        FillSailIDCombo();
        pv_comment = files.comment;
        if (!pv_comment.empty()) ShowComments(pv_comment);
    }

    // A study file cut short: what it gave stays, and the data files give
    // what its lines did not reach (the parameters it lacks, the tack, the
    // camera) as they give a study without a file.
    void ApplyDataFilesBeyond(StudyPart p_lastPartRead) {
        t_TWVProject& study = doc_.Study();
        if (p_lastPartRead < StudyPart::Parameters) {
            StudyParameters given{study.f_GlobalParameters, study.f_GlobalParametersValues};
            StudyParameters fromFiles;
            PhotographDataFiles unused;
            ApplyRecordedValues(dataFiles_.recorded, doc_.f_listeGlobaleParameters, fromFiles, unused);
            given.values.resize(given.names.size());
            for (std::size_t i = 0; i < fromFiles.names.size(); ++i) {
                if (FindNameIgnoringCase(given.names, fromFiles.names[i]) >= 0) continue;
                given.names.push_back(fromFiles.names[i]);
                given.values.push_back(fromFiles.values[i]);
            }
            study.f_GlobalParameters = std::move(given.names);
            study.f_GlobalParametersValues = std::move(given.values);
        }
        if (p_lastPartRead < StudyPart::Tack && dataFiles_.starboardTack)
            study.f_Tack = TackOf(*dataFiles_.starboardTack);
        if (p_lastPartRead < StudyPart::Camera && dataFiles_.camera) study.f_IdCam = *dataFiles_.camera;
    }

    // The comments shown; while the controls are connected the memo copies
    // what it shows into the study.
    void ShowComments(const std::string& p_text) {
        panel_.comments = p_text;
        if (ctx_.controlsConnected) doc_.Study().f_Comments = SplitCommentLines(p_text);
    }

    // The study's choices into the panel: all of them, or only its comments.
    // The study's export and parameter names join the global lists.
    void ProjectToInterface(bool p_onlyComments) {
        t_TWVProject& study = doc_.Study();
        if (!p_onlyComments) {
            MergeProjectExportNames(study, doc_.f_listeGlobaleNomsExport);
            MergeProjectParameters();
            SetTack(study.f_Tack == 0);
            SetViewPoint(study.f_ViewPointMode == 0);
            if (study.f_IdCam >= 0 && study.f_IdCam < panel_.cameraCount) SetCamera(study.f_IdCam);
            if (study.f_Profiles3DMode >= 0 && study.f_Profiles3DMode < panel_.profilesModeCount)
                panel_.profilesMode = study.f_Profiles3DMode;
            const double tiltDeg = static_cast<double>(study.f_Profiles3DModeDefaultTiltRd) * 180.0 / M_PI;
            panel_.defaultTilt = std::fabs(study.f_Profiles3DModeDefaultTiltRd) <= 1e-6f
                                     ? std::string()
                                     : formater_reel(tiltDeg, 2, true, 0, 0.0f, 0.0f, false, false);
            panel_.sailCategory = ChosenAmong(panel_.sailCategories, study.f_SailCategory);
            FillSailIDCombo();
            panel_.sailID = ChosenAmong(panel_.sailIDs, study.f_SailID);
        }
        std::string comments;
        for (std::size_t i = 0; i < study.f_Comments.size(); ++i) {
            if (i > 0) comments += "\n";
            comments += study.f_Comments[i];
        }
        // The window fills its own controls here: nothing is copied back.
        panel_.comments = comments;
    }

    void FillSailCategoryCombo() {
        panel_.sailCategories = doc_.f_TWPicking3DSettings->f_listeSailCat;
        panel_.sailCategory = ChosenAmong(panel_.sailCategories, panel_.sailCategory);
    }

    void FillSailIDCombo() {
        panel_.sailIDs = SailIDsOfCategory(*doc_.f_SailConfigLibrary, panel_.sailCategory);
        panel_.sailID = ChosenAmong(panel_.sailIDs, panel_.sailID);
    }

    void ApplySailStripeHeights() {
        if (!panel_.Mode3d()) return;
        const std::vector<std::string> skipped =
            ApplySelectedSailStripeHeights(*doc_.f_SailConfigLibrary, *doc_.f_TWPicking3DSettings,
                                           panel_.sailID, panel_.sailCategory, doc_.Study().f_liste_profil);
        for (const std::string& id : skipped)
            Say("The height of stripe \"" + id +
                "\" cannot be computed: the sail's margins leave no luff between its anchors.");
    }

    void SetTack(bool p_starboard) {
        doc_.Study().f_Tack = TackOf(p_starboard);
        panel_.starboardTack = p_starboard;
    }

    // The 3D panel's choices as the study keeps them.
    void PanelToStudy(t_TWVProject& pv_study) const {
        pv_study.f_Tack = TackOf(panel_.starboardTack);
        pv_study.f_ViewPointMode = panel_.viewPointFromDeck ? 0 : 1;
        pv_study.f_IdCam = panel_.camera;
        pv_study.f_Profiles3DMode = panel_.profilesMode;
        pv_study.f_Profiles3DModeDefaultTiltRd = GetDefaultTiltRd(panel_.defaultTilt);
        pv_study.f_SailCategory = panel_.sailCategory;
        pv_study.f_SailID = panel_.sailID;
    }

    void SetViewPoint(bool p_fromDeck) {
        doc_.Study().f_ViewPointMode = p_fromDeck ? 0 : 1;
        panel_.viewPointFromDeck = p_fromDeck;
    }

    void SetCamera(std::int32_t p_index) {
        doc_.Study().f_IdCam = p_index;
        panel_.camera = p_index;
    }

    void SetSplineMode(std::int32_t p_mode) {
        doc_.f_SplineMode = p_mode;
        ApplySplineModeToProject();
    }

    void ApplySplineModeToProject() {
        t_TWVProject& study = doc_.Study();
        for (t_outilMesureList* list : {&study.f_liste_outils, &study.f_liste_profil}) {
            for (std::int32_t i = 0; i < list->Count(); ++i) (*list)[i]->SetSplineMode(doc_.f_SplineMode);
        }
    }

    PickingDocument& doc_;
    PanelChoices& panel_;
    const WorkflowContext& ctx_;
    bool loadingPhotograph_ = false;
    // The unsaved-changes question was closed unanswered (Escape, its close
    // box): the user backed out of the whole command.
    bool backedOut_ = false;
    std::vector<std::string> told_;
    // What the data files gave at their last reading.
    PhotographDataFiles dataFiles_;
};

}  // namespace

WorkflowOutcome LoadImageOrAddLayer(PickingDocument& pv_document, PanelChoices& pv_panel,
                                    const WorkflowContext& p_context, LoadSource p_source) {
    Workflow workflow(pv_document, pv_panel, p_context);
    workflow.LoadImageOrAddLayer(std::move(p_source));
    return workflow.outcome;
}

WorkflowOutcome DropFiles(PickingDocument& pv_document, PanelChoices& pv_panel,
                          const WorkflowContext& p_context, const std::vector<std::string>& p_paths) {
    Workflow workflow(pv_document, pv_panel, p_context);
    workflow.DropFiles(p_paths);
    return workflow.outcome;
}

WorkflowOutcome LoadImage(PickingDocument& pv_document, PanelChoices& pv_panel,
                          const WorkflowContext& p_context, const std::string& p_filename, bool p_loadStudy,
                          bool p_fromClipboard, Bitmap32 p_clipboardPicture) {
    Workflow workflow(pv_document, pv_panel, p_context);
    workflow.LoadImage(p_filename, p_loadStudy, p_fromClipboard, std::move(p_clipboardPicture));
    return workflow.outcome;
}

WorkflowOutcome LoadStudyCommand(PickingDocument& pv_document, PanelChoices& pv_panel,
                                 const WorkflowContext& p_context) {
    Workflow workflow(pv_document, pv_panel, p_context);
    workflow.LoadStudyCommand();
    return workflow.outcome;
}

void SaveStudyCommand(PickingDocument& pv_document, const WorkflowContext& p_context) {
    PanelChoices unused;
    Workflow(pv_document, unused, p_context).SaveStudyCommand();
}

bool AskToSaveStudy(PickingDocument& pv_document, const WorkflowContext& p_context) {
    PanelChoices unused;
    return Workflow(pv_document, unused, p_context).AskToSaveStudy();
}

void SaveStudy(PickingDocument& pv_document, const WorkflowContext& p_context, const std::string& p_twv,
               bool p_reloadPristine, bool p_plain, bool p_scrambled) {
    PanelChoices unused;
    Workflow(pv_document, unused, p_context).SaveStudy(p_twv, p_reloadPristine, p_plain, p_scrambled);
}

WorkflowOutcome LoadDataFilesCommand(PickingDocument& pv_document, PanelChoices& pv_panel,
                                     const WorkflowContext& p_context) {
    Workflow workflow(pv_document, pv_panel, p_context);
    workflow.LoadDataFilesCommand();
    return workflow.outcome;
}

std::array<bool, 3> CheckFilesInImageFolder(const std::string& p_photograph, const PanelChoices& p_panel,
                                            Prompter& p_prompter) {
    const std::array<bool, 3> ok = RowsInImageFolder(p_photograph, p_panel);
    if (p_panel.Mode3d()) {
        const std::string message = InvalidFilesMessage(ok[0], ok[1], ok[2]);
        if (!message.empty()) ShowMessage(p_prompter, message);
    }
    return ok;
}

void MergeProjectParameters(PickingDocument& pv_document, const WorkflowContext& p_context) {
    PanelChoices unused;
    Workflow(pv_document, unused, p_context).MergeProjectParameters();
}

std::vector<std::string> SailIDsOfCategory(const t_SailConfigLibrary& p_library,
                                           const std::string& p_category) {
    const std::string category = CategoryKey(p_category);
    std::vector<std::string> ids;
    for (std::int32_t i = 0; i < p_library.Count(); ++i) {
        const t_SailConfigData& sail = p_library[i];
        if (!category.empty() && CategoryKey(sail.f_SailCategory) != category) continue;
        ids.push_back(sail.f_Identificateur);
    }
    return ids;
}

}  // namespace tv
