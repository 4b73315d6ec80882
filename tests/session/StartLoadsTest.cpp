// When the start asks for the server list, the notices and the ads: once, after the automatic
// sign-in has answered and no account dialog is open; a reconnection asks for the list alone.
#include <gtest/gtest.h>

#include <vector>

#include "session/StartLoads.h"

namespace {

using session::StartLoads;
using Due = StartLoads::Due;

enum class Step { Settled, DialogOpens, DialogCloses };

struct Story {
    const char* name;
    std::vector<Step> steps;
    std::vector<Due> due;  // one per step
};

TEST(StartLoadsTest, TheStartContentComesOnceWhenTheSignInHasSettled) {
    const Story stories[] = {
        {"settled, then a reconnection settles again",
         {Step::Settled, Step::Settled, Step::DialogOpens, Step::DialogCloses},
         {Due::StartContent, Due::ServerList, Due::Nothing, Due::Nothing}},
        {"the answer comes while the player's dialog is open",
         {Step::DialogOpens, Step::Settled, Step::DialogCloses, Step::DialogOpens,
          Step::DialogCloses},
         {Due::Nothing, Due::Nothing, Due::StartContent, Due::Nothing, Due::Nothing}},
        {"the player's dialog closed before the answer",
         {Step::DialogOpens, Step::DialogCloses, Step::Settled},
         {Due::Nothing, Due::Nothing, Due::StartContent}},
        {"a reconnection while the start still waits for the dialog",
         {Step::DialogOpens, Step::Settled, Step::Settled, Step::DialogCloses},
         {Due::Nothing, Due::Nothing, Due::Nothing, Due::StartContent}},
    };
    for (const Story& story : stories) {
        StartLoads loads;
        std::vector<Due> due;
        for (Step step : story.steps) {
            due.push_back(step == Step::Settled ? loads.SignInSettled()
                                                : loads.DialogOpen(step == Step::DialogOpens));
        }
        EXPECT_EQ(due, story.due) << story.name;
    }
}

}  // namespace
