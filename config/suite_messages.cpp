/*
 * Hands out message identifiers from one process-wide name table guarded by a mutex. SuiteMessages
 * registers the suite's fixed names once, in list order, the first time it is called, and returns
 * that same list on every later call.
 */
#include "config/suite_messages.h"

#include <map>
#include <mutex>

#include "foundation/text_helpers.h"

namespace tv {

namespace {

constexpr const char* kSuiteNames[] = {
    // Acquisition and vision programs.
    "WM_VISU_GRAB", "WM_TRAITEMENT", "WM_LOADCONFIG", "WM_LOADCALIB", "WM_QUITVISU", "WM_SETGAIN", "WM_BBOX",
    "WM_CODE_BAR", "WM_QUERYSTRIPE", "WM_SIMUL_AQUISITION", "WM_QUERYSTRIPE_LENGTH_INFO_EXISTS",
    "WM_ST_IN_SIMUL_AQUISITION", "WM_RM_NEW_SITUATION_READY", "WM_TXOB_NEW_SITUATION_READY", "WM_ST_READY",
    "WM_UPDATE_TW_WITH_TX", "WM_CHANGE_SAILS_REQUEST", "WM_TXOB_ASK_SERVERONBOARD_SHUTDOWN",
    "WM_TXOB_ASK_GRAB", "WM_IMGGRAB_READY", "WM_IMGTREATMENT_READY", "WM_UPDATE_TW_WITH_TX_PICTURE",
    // Synchronisation with an outside navigation program.
    "SynchroAdrena", "SynchroAdrenaOut", "SynchroAdrenaIn",
    // Fluid-structure software.
    "FSISoftwareResultsAvailable", "MessageFSISoftwareRemoteControlAction",
    // Outside solvers and custom batches.
    "RuvuridaResultsAvailable", "RuvuridaResultsAvailableV2", "RuvuridaLaunchRequest", "RUDAResultsAvailable",
    "LoadCustomBatch"};

}  // namespace

unsigned int RegisterWindowMessage(std::string_view p_name) {
    static std::mutex lock;
    static std::map<std::string, unsigned int> ids;
    const std::lock_guard<std::mutex> guard(lock);
    // Names are lowered before lookup, so "WM_BBOX" and "wm_bbox" share one entry. A new name
    // takes 0xC000 plus the number of names registered before it (the first gets 0xC000, the
    // second 0xC001), and a repeated name keeps its first identifier.
    const auto [it, added] =
        ids.try_emplace(LowerAscii(p_name), 0xC000u + static_cast<unsigned int>(ids.size()));
    return it->second;
}

const std::vector<SuiteMessage>& SuiteMessages() {
    // A function-local static is initialised only once, even when the first calls come at the same
    // time, so each suite name is registered a single time.
    static const std::vector<SuiteMessage> messages = [] {
        std::vector<SuiteMessage> list;
        for (const char* name : kSuiteNames) list.push_back({name, RegisterWindowMessage(name)});
        return list;
    }();
    return messages;
}

}  // namespace tv
