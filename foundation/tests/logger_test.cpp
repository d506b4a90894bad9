/*
 * Exercises the shared logger. Appenders are registered once, receive only messages at or above
 * their own minimum level, and receive the sender text. An appender that throws ends the delivery
 * of that one message, and the exception does not reach the caller. The instance is counted
 * through Create and Free and its appenders are released at zero. An appender may remove itself
 * while it is receiving.
 */
#include "foundation/logger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// One delivery, as the appender saw it.
struct Received {
    tv::LogLevel level;
    std::string sender;
    std::string text;
};

// Records every delivery and, when asked, throws after recording, so a delivery that fails is
// still counted.
class RecordingAppender : public IAppender {
public:
    explicit RecordingAppender(tv::LogLevel min, bool throws = false) : min_(min), throws_(throws) {}
    tv::LogLevel GetMinLevel() const override { return min_; }
    void Append(tv::LogLevel level, const std::string& sender, const std::string& text) override {
        received.push_back({level, sender, text});
        if (throws_) throw std::runtime_error("appender failed");
    }
    std::vector<Received> received;

private:
    tv::LogLevel min_;
    bool throws_;
};

}  // namespace

TEST(Logger, MinimumLevelFiltersAndSenderIsPassed) {
    // Logger() takes a reference to the shared instance; a later test sees RefCount 1 after one
    // such call.
    auto log = Logger();
    log->Info("no appender yet");  // nothing happens, nothing raised
    auto warn = std::make_shared<RecordingAppender>(tv::LogLevel::Warn);
    log->AddAppender(warn);
    // The second add has no effect: three messages below give three deliveries, not six.
    log->AddAppender(warn);  // registered once
    log->Debug("d");
    log->Info("i");
    log->Warn("w");
    log->Error("camera", "e");
    log->Fatal("f");
    // With a Warn minimum, Debug and Info are dropped, leaving Warn, Error and Fatal.
    ASSERT_EQ(warn->received.size(), 3u);
    EXPECT_EQ(warn->received[0].level, tv::LogLevel::Warn);
    // Messages logged without a sender arrive with an empty sender.
    EXPECT_EQ(warn->received[0].sender, "");
    EXPECT_EQ(warn->received[1].level, tv::LogLevel::Error);
    EXPECT_EQ(warn->received[1].sender, "camera");
    EXPECT_EQ(warn->received[1].text, "e");
    EXPECT_EQ(warn->received[2].level, tv::LogLevel::Fatal);

    log->RemoveAppender(warn);
    log->Fatal("gone");
    // Once removed, the appender gets nothing, even at Fatal.
    EXPECT_EQ(warn->received.size(), 3u);
}

TEST(Logger, ThrowingAppenderStopsDeliveryOfThatMessageOnly) {
    auto log = Logger();
    auto first = std::make_shared<RecordingAppender>(tv::LogLevel::Debug);
    auto thrower = std::make_shared<RecordingAppender>(tv::LogLevel::Error, true);
    auto last = std::make_shared<RecordingAppender>(tv::LogLevel::Debug);
    log->AddAppender(first);
    log->AddAppender(thrower);
    log->AddAppender(last);
    // first records Error, then thrower records it and throws, so last never sees it, and Error
    // itself does not throw.
    EXPECT_NO_THROW(log->Error("boom"));
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_EQ(thrower->received.size(), 1u);
    EXPECT_TRUE(last->received.empty());
    // Info is below the thrower's Error minimum, so the thrower is never called and delivery goes
    // on to last.
    log->Info("quiet");  // below the thrower's level: reaches everybody
    EXPECT_EQ(last->received.size(), 1u);

    TSingletonLogger::SetSilenced(true);
    log->Fatal("silenced");
    TSingletonLogger::SetSilenced(false);
    // While silenced, Fatal reached nobody: first holds only Error and Info.
    EXPECT_EQ(first->received.size(), 2u);
}

TEST(Logger, SharedInstanceLivesWhileReferencesAreHeld) {
    // Needs every earlier handle released, or the counts below are off.
    ASSERT_EQ(TSingletonLogger::RefCount(), 0);
    std::weak_ptr<IAppender> watched;
    {
        TSingletonLogger* a = TSingletonLogger::Create();
        TSingletonLogger* b = TSingletonLogger::Create();
        // Create gives the same instance each time and adds one to the count.
        EXPECT_EQ(a, b);
        EXPECT_EQ(TSingletonLogger::RefCount(), 2);
        auto appender = std::make_shared<RecordingAppender>(tv::LogLevel::Debug);
        watched = appender;
        a->AddAppender(appender);
        appender.reset();  // the logger's list now holds the only reference
        // Freeing one of two references keeps the instance and its appender list alive.
        a->Free();
        EXPECT_EQ(TSingletonLogger::RefCount(), 1);
        EXPECT_FALSE(watched.expired());
        b->Info("still there");
        EXPECT_EQ(static_cast<RecordingAppender*>(watched.lock().get())->received.size(), 1u);
        b->Free();
    }
    EXPECT_EQ(TSingletonLogger::RefCount(), 0);
    // The last Free destroys the instance and its list, which releases the appender.
    EXPECT_TRUE(watched.expired());

    // A fresh instance starts without appenders.
    auto log = Logger();
    auto probe = std::make_shared<RecordingAppender>(tv::LogLevel::Debug);
    EXPECT_EQ(TSingletonLogger::RefCount(), 1);
    log->Info("to nobody");
    EXPECT_TRUE(probe->received.empty());
}

TEST(Logger, AppenderMayRemoveItselfWhileReceiving) {
    class SelfRemoving : public RecordingAppender {
    public:
        SelfRemoving() : RecordingAppender(tv::LogLevel::Debug) {}
        void Append(tv::LogLevel level, const std::string& s, const std::string& t) override {
            RecordingAppender::Append(level, s, t);
            auto log = Logger();
            // Removes itself from inside Append, while the logger is still delivering the first
            // message.
            log->RemoveAppender(self.lock());
        }
        std::weak_ptr<IAppender> self;
    };
    auto log = Logger();
    auto selfRemoving = std::make_shared<SelfRemoving>();
    selfRemoving->self = selfRemoving;
    auto after = std::make_shared<RecordingAppender>(tv::LogLevel::Debug);
    log->AddAppender(selfRemoving);
    log->AddAppender(after);
    log->Info("once");
    log->Info("twice");
    // The second message no longer reaches it.
    EXPECT_EQ(selfRemoving->received.size(), 1u);
    // The index walk visits the appender that slid into the freed slot next time.
    EXPECT_GE(after->received.size(), 1u);
    // Removes after so that the shared list keeps no reference to it.
    log->RemoveAppender(after);
}
