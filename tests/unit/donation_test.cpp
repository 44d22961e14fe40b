// The donation reminder: the launch counter's schedule and the two panels.
#include "desktop/donation.h"

#include <gtest/gtest.h>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

// Checks the launch counter twice: as a plain function from the number read to a panel flag and a
// list of writes, and through the form, where the stored number decides what start-up shows. The
// last write is the number the next start reads, so the schedule tests feed it back in to play
// many starts. The panel tests must store the counter before the form starts, since it is read
// then. They go on to press the panels' buttons and look at visibility, settings and opened sites.
TEST(DonationStep, FollowsTheSchedule) {
    struct Case {
        int read;
        bool panel;
        std::vector<int> writes;
    };
    // Above 57 the panel shows and the counter ends at 57 after a first write of three less, as
    // 100 gives 97 then 57. From 57 down to 6 it drops by three, and 6 also shows the panel. 3
    // goes back to 57; 5, 4 and anything below 3 write nothing.
    const Case cases[] = {
        {100, true, {97, 57}}, {58, true, {55, 57}}, {57, false, {54}}, {7, false, {4}},
        {6, true, {3}},        {5, false, {}},       {4, false, {}},    {3, false, {57}},
        {2, false, {}},        {0, false, {}},       {-1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        EXPECT_EQ(DonationStep(c.read), (DonationDecision{c.panel, c.writes}));
    }
}

TEST(DonationStep, From57ThePanelComesAtTheEighteenthStartThenTheCounterStartsOver) {
    int counter = 57;
    std::vector<int> panelStarts;
    for (int start = 1; start <= 40; ++start) {
        DonationDecision d = DonationStep(counter);
        if (d.showPanel) panelStarts.push_back(start);
        // No write leaves the stored number as it was.
        if (!d.writes.empty()) counter = d.writes.back();
    }
    // Start 18 reads 57 - 17 * 3 = 6 and shows the panel. Start 19 reads 3 and stores 57, start 20
    // reads 57, and 17 starts later comes 37.
    EXPECT_EQ(panelStarts, (std::vector<int>{18, 37}));
}

TEST(DonationStep, ACounterOffTheThreesStopsAtFourOrFiveForEver) {
    // 7 drops to 4 and 8 to 5, stepping over both 6 and 3, so neither the panel nor the restart is
    // reached.
    for (int first : {7, 8}) {
        int counter = first;
        for (int start = 0; start < 10; ++start) {
            DonationDecision d = DonationStep(counter);
            EXPECT_FALSE(d.showPanel);
            if (!d.writes.empty()) counter = d.writes.back();
        }
        EXPECT_EQ(counter, first - 3);
    }
}

class DonationPanelTest : public FormFixture {};

TEST_F(DonationPanelTest, CounterSixShowsTheAskingPanelAndStoresThree) {
    settings["Décalage"] = "6";
    start();
    EXPECT_TRUE(form->Don.visible());
    EXPECT_TRUE(form->DonNon.visible() && form->DonNon.enabled());
    EXPECT_TRUE(form->DonOui.visible() && form->DonOui.enabled());
    EXPECT_FALSE(form->Don2.visible());
    EXPECT_EQ(settings.text("Décalage"), "3");
}

TEST_F(DonationPanelTest, CounterHundredWritesTwiceAndEndsAt57) {
    settings["Décalage"] = "100";
    start();
    // The log holds the writes of every setting in order, so the counter's are picked out first.
    std::vector<std::string> counterWrites;
    for (const auto& [name, text] : settings.writes)
        if (name == "Décalage") counterWrites.push_back(text);
    EXPECT_EQ(counterWrites, (std::vector<std::string>{"97", "57"}));
    EXPECT_TRUE(form->Don.visible());
}

TEST_F(DonationPanelTest, ACounterThatCannotBeWrittenWarnsOnceWithoutWaitingAndThePanelStillComes) {
    settings["Décalage"] = "100";  // two writes, 97 then 57: still one warning
    settings.failWrite = {"Décalage"};
    start();
    EXPECT_TRUE(form->Don.visible());
    // Both writes failed, so the old number stays and the next start would read 100 again.
    EXPECT_EQ(settings.text("Décalage"), "100");
    ASSERT_EQ(desktop.beeps, std::vector<Beep>{Beep::Default});
    EXPECT_TRUE(dialogs.boxes.empty()) << "no box waits during start-up";
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_EQ(dialogs.notices[0].caption, "Warning");
    EXPECT_NE(dialogs.notices[0].text.find("Erreur d'écriture"), std::string::npos);
}

TEST_F(DonationPanelTest, NoThenOkClosesBothPanelsAndWritesNothing) {
    settings["Décalage"] = "6";
    start();
    // Taken after start-up, which has already stored the 3.
    const auto writesBefore = settings.writes.size();
    form->DonNon.onClick();
    EXPECT_FALSE(form->Don.visible());
    // A button must be both hidden and disabled; either one left on fails the check.
    EXPECT_FALSE(form->DonNon.visible() || form->DonNon.enabled());
    EXPECT_FALSE(form->DonOui.visible() || form->DonOui.enabled());
    EXPECT_TRUE(form->Don2.visible());
    EXPECT_TRUE(form->DonOk.visible());
    form->DonOk.onClick();
    EXPECT_FALSE(form->Don2.visible());
    EXPECT_FALSE(form->DonOk.visible());
    EXPECT_EQ(settings.writes.size(), writesBefore);
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(DonationPanelTest, YesOpensTheProductSiteAndClosesThePanel) {
    // 58 is above 57, so the panel shows at this start.
    settings["Décalage"] = "58";
    create();
    form->DonOui.onClick();
    EXPECT_EQ(shell.opened, std::vector<std::string>{sites.product});
    EXPECT_FALSE(form->Don.visible());
    EXPECT_FALSE(form->DonOui.visible() || form->DonOui.enabled());
    EXPECT_FALSE(form->Don2.visible());
}

TEST_F(DonationPanelTest, TheDonationLineStaysDisabledAndCannotBeChosen) {
    create();
    EXPECT_FALSE(form->trait.enabled());
    // The menu is made to answer with the disabled line, as if it had been picked.
    popupMenu.choose = "trait";
    form->Image17.onMouseDown(MouseButton::Left);
    EXPECT_FALSE(form->trait.enabled());
    EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace dorvane::testing
