#include "foundation/logger.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// The shared slot and its count are guarded so that taking and giving back
// references is safe from any thread; logging itself is not locked.
std::mutex g_slotMutex;
TSingletonLogger* g_instance = nullptr;
int g_refCount = 0;

std::recursive_mutex g_logLock;
std::atomic<bool> g_silenced{false};

}  // namespace

TSingletonLogger* TSingletonLogger::Create() {
    std::lock_guard guard(g_slotMutex);
    if (!g_instance) g_instance = new TSingletonLogger();
    ++g_refCount;
    return g_instance;
}

void TSingletonLogger::Free() {
    TSingletonLogger* release = nullptr;
    {
        std::lock_guard guard(g_slotMutex);
        if (g_instance != this || g_refCount <= 0) return;
        if (--g_refCount == 0) {
            release = g_instance;
            g_instance = nullptr;
        }
    }
    // Appenders are destroyed outside the slot lock: their destructors may log.
    delete release;
}

int TSingletonLogger::RefCount() {
    std::lock_guard guard(g_slotMutex);
    return g_refCount;
}

void TSingletonLogger::AddAppender(const std::shared_ptr<IAppender>& p_appender) {
    if (!f_appenders) f_appenders = std::make_unique<std::vector<std::shared_ptr<IAppender>>>();
    if (!p_appender) return;
    if (std::find(f_appenders->begin(), f_appenders->end(), p_appender) == f_appenders->end())
        f_appenders->push_back(p_appender);
}

void TSingletonLogger::RemoveAppender(const std::shared_ptr<IAppender>& p_appender) {
    if (!f_appenders) return;
    const auto it = std::find(f_appenders->begin(), f_appenders->end(), p_appender);
    if (it != f_appenders->end()) f_appenders->erase(it);
}

void TSingletonLogger::LogToAppenders(tv::LogLevel level, std::string_view text,
                                      std::string_view sender) noexcept {
    if (g_silenced.load(std::memory_order_relaxed) || !f_appenders) return;
    try {
        const std::string textCopy(text);
        const std::string senderCopy(sender);
        // By index against the current count: an appender may add or remove
        // appenders while it receives a message.
        for (std::size_t i = 0; i < f_appenders->size();) {
            // Held by a local reference so that removal during delivery is safe.
            const std::shared_ptr<IAppender> appender = (*f_appenders)[i];
            if (!appender) {
                f_appenders->erase(f_appenders->begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (level >= appender->GetMinLevel()) appender->Append(level, senderCopy, textCopy);
            ++i;
        }
    } catch (...) {
        // Logging must never raise: the remaining appenders miss this message.
    }
}

void TSingletonLogger::Lock() {
    g_logLock.lock();
}

void TSingletonLogger::Unlock() {
    g_logLock.unlock();
}

void TSingletonLogger::SetSilenced(bool silenced) {
    g_silenced.store(silenced);
}

tv::LoggerReference Logger() {
    return tv::LoggerReference();
}

namespace tv {

void LogFileFormatError(std::string_view sender, const FileFormatError& error) {
    const std::string place = error.Place();
    Logger()->Error(sender, place.empty() ? std::string(error.what()) : place + ": " + error.what());
}

}  // namespace tv
