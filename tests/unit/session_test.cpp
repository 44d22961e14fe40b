// The program's life around the form: one clock per session, the order of the run, and
// one save for whichever orderly end comes first, wherever it comes from.
#include "app/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

// Declared ahead because the callback in End takes the fixture, while the fixture in turn returns
// a list of End.
class SessionTest;

// One way the run can end. The callback is handed the fixture instead of capturing it, so the same
// list serves every test.
struct End {
    const char* name;
    std::function<void(SessionTest&)> run;
    bool endsLoop = true;  // false: the process ends under the loop
};

class SessionTest : public FormFixture {
  protected:
    // The session over the fixture's fakes, with the pictures of `assets`.
    Session& session(const std::string& assets = DORVANE_ASSETS_DIR) {
        // Built on the first call, so a test can prepare the fakes before it. `assets` counts only
        // for the call that builds the session; later calls return the same one whatever they
        // pass.
        if (!session_) {
            session_ = std::make_unique<Session>(ports, loop, timer, assets);
            // The text records whether the form had finished its start-up when the views were
            // attached. The tests expect plain "attached", so attaching after start-up fails them.
            session_->attachViews = [this](TForm1& f) {
                attached.push_back(f.Created() ? "attached after start-up" : "attached");
            };
            session_->detachViews = [this] { attached.push_back("detached"); };
        }
        return *session_;
    }
    // Only for use during the run: form() is null once Run has returned.
    TForm1& running() { return *session().form(); }
    // Saves of the whole set so far ("Heure" is written by them alone).
    long saves() const {
        return std::count_if(settings.writes.begin(), settings.writes.end(),
                             [](const auto& w) { return w.first == "Heure"; });
    }
    // The user arms the alarm and the change is written; then the writes are forgotten.
    void armAndForget() {
        // The click only posts its save; runPosted carries it out. Clearing afterwards means
        // saves() counts from zero while the alarm stays armed.
        running().Image2.onClick();
        loop.runPosted();
        settings.writes.clear();
    }

    // Every way the run can end in order. The close picture's own SaveAndQuit, which writes
    // each time it runs, comes first only.
    static std::vector<End> Ends(bool withClosePicture);

    // The session works on these fakes and its callbacks push into `attached`. Members are
    // destroyed in reverse order, so session_ stays last and goes first.
    FakeEventLoop loop;
    FakeSecondTimer timer;
    std::vector<std::string> attached;
    std::unique_ptr<Session> session_;
};

// A static member rather than a free function, so the lambdas may reach the protected members of
// the fixture.
std::vector<End> SessionTest::Ends(bool withClosePicture) {
    std::vector<End> ends = {
        {"a close of AlphaForm", [](SessionTest& t) { t.alphaForm.closeByDesktop(); }},
        {"a close of the main window", [](SessionTest& t) { t.mainWindow.closeByDesktop(); }},
        {"a signal", [](SessionTest& t) { t.session().End(); }},
        {"the session's question",
         [](SessionTest& t) { EXPECT_TRUE(t.session().QueryEndSession()); }},
        {"the session's end", [](SessionTest& t) { t.session().EndSession(true); }},
        {"the display lost", [](SessionTest& t) { t.loop.loseDisplay(); }, false},
    };
    // Besides writing at each click, this way goes through running(), which needs a live form. The
    // tests that also end outside the run must leave it out.
    if (withClosePicture)
        ends.push_back({"the close picture", [](SessionTest& t) { t.running().Image1.onClick(); }});
    return ends;
}

TEST_F(SessionTest, RunsTheStartUpShowsTheWindowTicksAndEndsInOrder) {
    // Run returns only after the end, so whatever has to happen while the clock runs is given to
    // the fake loop beforehand.
    loop.whileRunning = [this] {
        EXPECT_TRUE(running().Created());
        EXPECT_TRUE(running().Form.visible()) << "the loop shows the main window";
        EXPECT_TRUE(alphaForm.visible);
        EXPECT_TRUE(timer.running);
        const int presented = alphaForm.presentCount;
        // No minute ends in a digit 99, so the next tick takes the minute as changed and must
        // compose the face, whatever the time is.
        running().SetLastMinuteDigit(99);
        timer.fire();
        EXPECT_EQ(alphaForm.presentCount, presented + 1) << "a tick composed the face";
        session().End();
    };
    EXPECT_EQ(session().Run(), 0);
    EXPECT_EQ(process.markers, std::vector<std::string>{"DORVANE"});
    EXPECT_EQ(loop.runs, 1);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(attached, (std::vector<std::string>{"attached", "detached"}));
    // After the run the form is gone and the close and lost-display handlers are taken off, so a
    // late event of the desktop cannot reach a form that no longer exists.
    EXPECT_EQ(session().form(), nullptr);
    EXPECT_FALSE(alphaForm.hasCloseHandler());
    EXPECT_FALSE(mainWindow.hasCloseHandler());
    EXPECT_FALSE(loop.hasLostHandler());
}

TEST_F(SessionTest, EveryEndSavesOnceWhateverEndsFollow) {
    for (const End& first : Ends(true)) {
        SCOPED_TRACE(first.name);
        // The round before has saved its own values, so the first ones are put back and each round
        // starts alike.
        storeFirstValues();
        loop.whileRunning = [&] {
            armAndForget();
            first.run(*this);
            // Saved within the end itself, before the loop serves anything posted.
            EXPECT_EQ(saves(), 1);
            EXPECT_EQ(settings["Alarme"], std::string("Activée"));
            // The six other ends include the first one again, unless that was the close picture.
            // The posted work is run after them, so a save still waiting in the queue would be
            // counted too.
            for (const End& then : Ends(false)) then.run(*this);
            loop.runPosted();
        };
        loop.runs = loop.ends = 0;
        // Dropping the session makes the next session() call build a new one over the same fakes.
        session_.reset();
        EXPECT_EQ(session().Run(), 0);
        EXPECT_EQ(saves(), 1);
        // Reads as "if this way ends the loop, the loop was told so"; the lost display is exempt.
        EXPECT_TRUE(!first.endsLoop || loop.ends >= 1) << "the loop was told to end";
    }
    EXPECT_EQ(process.terminates, 0) << "the form's end reaches the session, not the desktop";
}

// The ends are tried before Run and again after it. The session's question is still answered yes
// both times, though there is nothing to save.
TEST_F(SessionTest, EndsOutsideTheRunAndACancelledSessionEndDoNothing) {
    const auto endAll = [this] {
        for (const End& end : Ends(false)) end.run(*this);
    };
    endAll();
    loop.whileRunning = [this] {
        session().EndSession(false);
        // These two counts cover the ends tried before the run as well as the cancelled one.
        EXPECT_EQ(loop.ends, 0);
        EXPECT_EQ(saves(), 0);
        session().End();
    };
    session().Run();
    settings.writes.clear();
    loop.ends = 0;
    endAll();
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(loop.ends, 0);
}

TEST_F(SessionTest, AnEndFromABoxOfTheStartUpSavesOnceAndNothingRuns) {
    // Without pictures the start-up tells its picture error in a modal box at its end.
    TempDir noPictures;
    // The first call fixes the folder for the whole test; the later session() call returns this
    // same session.
    session(noPictures.path().string());
    // The close arrives while the start-up is still inside its box. Run must then save once, leave
    // out the loop and the timer, and still detach the views it attached.
    dialogs.whileBoxOpen = [this](const ShownBox&) { mainWindow.closeByDesktop(); };
    EXPECT_EQ(session().Run(), 0);
    ASSERT_FALSE(dialogs.boxes.empty());
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(loop.runs, 0);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(attached, (std::vector<std::string>{"attached", "detached"}));
}

TEST_F(SessionTest, AnEndFromAWarningBoxSavesWhatWasThereAndNothingAfter) {
    startupEntry.writeFails = true;
    loop.whileRunning = [this] {
        armAndForget();
        // Set only after arming, so the close comes from the warning box, in the middle of the
        // click handler. The handler goes on after the box, and the posted work is run too, yet
        // the count stays at one save.
        dialogs.whileBoxOpen = [this](const ShownBox&) { alphaForm.closeByDesktop(); };
        running().Actifaudmarrage1.onClick();  // the Run key warning
        loop.runPosted();
    };
    session().Run();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(settings["Démarrage"], std::string("Manuel")) << "saved while the box was open";
}

TEST_F(SessionTest, ChangesOfOneBurstAreWrittenOnceTheLoopComesBack) {
    loop.whileRunning = [this] {
        running().Image2.onClick();
        running().Grenadine1.onClick();
        // Two changes share one posted save. It reads the state when it runs, so it holds both the
        // arming and the new colour.
        EXPECT_EQ(loop.posted.size(), 1u);
        EXPECT_EQ(saves(), 0) << "not before the loop has served what is queued";
        loop.runPosted();
        EXPECT_EQ(saves(), 1);
        EXPECT_EQ(settings["Couleur"], std::string("Grenadine"));
        session().End();
    };
    session().Run();
}

TEST_F(SessionTest, ASecondStartShowsNothingAndSavesNothing) {
    struct Case {
        InstanceMarker answer;
        int status;
        std::vector<std::string> errors;
    };
    // A clock already running is a normal outcome, with status 0 and no error; a marker that could
    // not be made gives status 1 and one logged line. Neither gets as far as a form.
    for (const Case& c :
         {Case{InstanceMarker::AlreadyExists, 0, {}},
          Case{InstanceMarker::Failed, 1, {"cannot make the single-instance lock file"}}}) {
        process.markerAnswer = c.answer;
        process.errors.clear();
        session_.reset();
        EXPECT_EQ(session().Run(), c.status);
        EXPECT_EQ(process.errors, c.errors);
        EXPECT_TRUE(attached.empty());
        EXPECT_FALSE(alphaForm.created);
        EXPECT_TRUE(settings.writes.empty());
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(loop.runs, 0);
        EXPECT_FALSE(timer.running);
    }
}

TEST_F(SessionTest, ADesktopThatClaimedTheMarkerItselfIsNotRefusedByItsOwnMarker) {
    // An empty result means the claim succeeded and the start may go on.
    EXPECT_EQ(ClaimSingleInstance(process), std::nullopt);
    // The marker is the process's now: another claim would be refused.
    process.markerAnswer = InstanceMarker::AlreadyExists;
    // Tells Run to skip its own claim, which the fake would now refuse.
    session().instanceClaimed = true;
    loop.whileRunning = [this] { session().End(); };
    EXPECT_EQ(session().Run(), 0);
    // One entry, from the claim made by hand above; a second claim by Run would add another.
    EXPECT_EQ(process.markers, std::vector<std::string>{"DORVANE"});
    // The status alone proves nothing here, since a refused second start returns 0 too. Only the
    // loop count shows that the clock ran.
    EXPECT_EQ(loop.runs, 1) << "the clock ran";
}

}  // namespace
}  // namespace dorvane::testing
