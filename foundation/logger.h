#pragma once
// The process-wide logger: one reference-counted shared instance that
// forwards messages with a level and an optional sender to its appenders.
// Code anywhere takes a reference (Logger()), logs and lets it go; the
// instance and its appenders are released with the last reference.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace tv {

enum class LogLevel : std::uint8_t { Debug = 0, Info = 1, Warn = 2, Error = 3, Fatal = 4 };

}  // namespace tv

// What an appender implements: its minimum level and the delivery of one message.
class IAppender {
public:
    virtual ~IAppender() = default;
    virtual tv::LogLevel GetMinLevel() const = 0;
    virtual void Append(tv::LogLevel level, const std::string& sender, const std::string& text) = 0;
};

class TSingletonLogger {
public:
    // The shared instance, created on first use; each call adds one
    // reference that the caller gives back with Free.
    static TSingletonLogger* Create();
    // Gives back one reference; the last one releases the instance.
    void Free();
    // Number of references currently held (0 when there is no instance).
    static int RefCount();

    // Adds the appender unless it is already registered (null is ignored).
    void AddAppender(const std::shared_ptr<IAppender>& p_appender);
    void RemoveAppender(const std::shared_ptr<IAppender>& p_appender);

    void Debug(std::string_view p_log) { LogToAppenders(tv::LogLevel::Debug, p_log, {}); }
    void Info(std::string_view p_log) { LogToAppenders(tv::LogLevel::Info, p_log, {}); }
    void Warn(std::string_view p_log) { LogToAppenders(tv::LogLevel::Warn, p_log, {}); }
    void Error(std::string_view p_log) { LogToAppenders(tv::LogLevel::Error, p_log, {}); }
    void Fatal(std::string_view p_log) { LogToAppenders(tv::LogLevel::Fatal, p_log, {}); }
    void Debug(std::string_view p_sender, std::string_view p_log) {
        LogToAppenders(tv::LogLevel::Debug, p_log, p_sender);
    }
    void Info(std::string_view p_sender, std::string_view p_log) {
        LogToAppenders(tv::LogLevel::Info, p_log, p_sender);
    }
    void Warn(std::string_view p_sender, std::string_view p_log) {
        LogToAppenders(tv::LogLevel::Warn, p_log, p_sender);
    }
    void Error(std::string_view p_sender, std::string_view p_log) {
        LogToAppenders(tv::LogLevel::Error, p_log, p_sender);
    }
    void Fatal(std::string_view p_sender, std::string_view p_log) {
        LogToAppenders(tv::LogLevel::Fatal, p_log, p_sender);
    }

    // Delivers the message to every appender whose minimum level it reaches.
    // An exception from an appender ends the delivery of this message
    // silently: logging never raises.
    void LogToAppenders(tv::LogLevel level, std::string_view text, std::string_view sender) noexcept;

    // The process-wide lock for callers that log from several threads; the
    // logging operations themselves do not take it.
    static void Lock();
    static void Unlock();

    // Silences all logging while set (nothing in the program sets it).
    static void SetSilenced(bool silenced);

    TSingletonLogger(const TSingletonLogger&) = delete;
    TSingletonLogger& operator=(const TSingletonLogger&) = delete;

private:
    TSingletonLogger() = default;
    ~TSingletonLogger() = default;

    std::unique_ptr<std::vector<std::shared_ptr<IAppender>>> f_appenders;
};

namespace tv {

// A held reference to the shared logger, given back when it goes.
class LoggerReference {
public:
    LoggerReference() : logger_(TSingletonLogger::Create()) {}
    ~LoggerReference() {
        if (logger_) logger_->Free();
    }
    LoggerReference(LoggerReference&& other) noexcept : logger_(other.logger_) { other.logger_ = nullptr; }
    LoggerReference(const LoggerReference&) = delete;
    LoggerReference& operator=(const LoggerReference&) = delete;
    LoggerReference& operator=(LoggerReference&&) = delete;

    TSingletonLogger* operator->() const { return logger_; }
    TSingletonLogger& operator*() const { return *logger_; }
    TSingletonLogger* get() const { return logger_; }

private:
    TSingletonLogger* logger_;
};

}  // namespace tv

// The global accessor: a reference to the shared logger, freed when the
// returned object goes.
tv::LoggerReference Logger();

namespace tv {

// Logs a file a reader could not take, as an error from `sender`: its place
// (file, line or byte) and its message. For callers whose own message to
// the user is a fixed text that names neither.
void LogFileFormatError(std::string_view sender, const FileFormatError& error);

}  // namespace tv
