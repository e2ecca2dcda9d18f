// The end of a session's playback arrives as a signal on the owner's thread.

#include "front/PlaybackEvents.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "session/GameSession.h"
#include "session/SessionInternals.h"
#include "support/EventLoopWait.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"

namespace jibeloom {
namespace {

TEST(PlaybackEventsTest, EndOfAPlaybackIsSignalledOnceOnTheOwnersThread) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const test::TempDir dir;
    CSampleGame game;
    game.m_aVoiceIds = {10000};
    game.m_bSubtitleModule = false;
    std::string error;
    ASSERT_TRUE(game.Write(dir.str(), error)) << error;

    CGameSession::Options options;
    options.audioSink = "fakesink sync=true";
    CGameSession session(std::move(options));
    session.Open(dir.str() + "/");
    CPlaybackEvents events(session);
    std::vector<VoiceEnded> ends;
    QObject::connect(&events, &CPlaybackEvents::playbackEnded, [&](const VoiceEnded& ended) {
        EXPECT_EQ(QThread::currentThread(), application.thread());
        // The session is done with the voice by then.
        EXPECT_FALSE(session.PlayingVoice());
        ends.push_back(ended);
    });

    ASSERT_TRUE(session.Play(10000));
    ASSERT_TRUE(test::WaitUntil([&] { return !ends.empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(ends[0].voiceId, 10000);
    EXPECT_EQ(ends[0].reason, PlaybackEnd::Finished);
    EXPECT_TRUE(CGameSessionInternals::Catalog(session).TempFiles().empty());
    // No second notice of the same end.
    QCoreApplication::processEvents();
    EXPECT_EQ(ends.size(), 1u);
}

}  // namespace
}  // namespace jibeloom
